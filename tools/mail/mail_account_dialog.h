#pragma once

#include "tools/mail/smtp_sender.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// The outgoing mail server Quick Mail sends through. With no server set,
// mail goes to the desktop's own mail program instead.
class TMailAccountDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TMailAccountDialog(const SmtpAccount &account, QWidget *parent = nullptr);

    SmtpAccount account() const;

    // Shows the dialog for the stored account and stores what the user
    // confirms. True when the account was changed.
    static bool edit(QWidget *parent);

    void accept() override;

private:
    QLineEdit *m_server = nullptr;
    QSpinBox *m_port = nullptr;
    QComboBox *m_security = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_from = nullptr;
    int m_timeoutSeconds = 30;
};
