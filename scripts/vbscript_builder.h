#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// "VB Script": a list of ready-made VBScript samples. "&Insert" puts the
// chosen one into the active document and the window stays open beside it.
class TVBScript : public QDialog
{
    Q_OBJECT
public:
    explicit TVBScript(QWidget *parent = nullptr);
    ~TVBScript() override;

    // The most recently opened instance; null once it is closed.
    static TVBScript *current();

    // The chosen sample's text; empty while nothing is chosen.
    QString build() const;

    QTreeWidget *list() const { return m_list; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void insertRequested();

private:
    QTreeWidget *m_list = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_close = nullptr;
};
