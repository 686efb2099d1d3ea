#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// Picks recipients for To and Cc from the addresses mail was sent to before.
class TAddressBookDialog : public QDialog
{
    Q_OBJECT

public:
    TAddressBookDialog(const QStringList &known, const QStringList &to, const QStringList &cc,
                       QWidget *parent = nullptr);

    QStringList to() const;
    QStringList cc() const;

private:
    void add(QListWidget *target);

    QListWidget *m_known = nullptr;
    QListWidget *m_to = nullptr;
    QListWidget *m_cc = nullptr;
};
