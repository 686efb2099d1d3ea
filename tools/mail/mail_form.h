#pragma once

#include "tools/mail/smtp_sender.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTextEdit;
class QThread;
class QToolBar;

// Quick Mail: writes a plain-text message with attachments and sends it,
// over SMTP when the user has set up an account, otherwise through the
// desktop's mail program (xdg-email). A failed send keeps the window open
// with everything typed.
class TfrmMail : public QDialog
{
    Q_OBJECT

public:
    static const QString Caption;

    explicit TfrmMail(QWidget *parent = nullptr);
    ~TfrmMail() override;

    // Document menu "Quick Email...": a new window, shown modally.
    static void execute(QWidget *parent);
    // Help "Comments...": a new window, not modal, To preset to the feedback
    // address; it frees itself when closed.
    static TfrmMail *showComments(QWidget *parent);

    void setRecipients(const QString &to);
    bool isSending() const { return m_sending; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void send();
    void sendThroughServer(const MailMessage &message, const SmtpAccount &account);
    void sendWithMailProgram(const MailMessage &message);
    void finishSending(bool sent, const QString &failure, const MailMessage &message);
    void setSending(bool sending, const QString &status = {});
    bool askPassword(const SmtpAccount &account, QString *password, bool *fromKeyring);

    void attachFiles();
    void deleteAttachments();
    void checkNames();
    void openAddressBook();
    void editAccount();
    void updateAccountState();
    void updateAttachmentList();
    void showBodyMenu(const QPoint &pos);
    void chooseBodyFont();

    QToolBar *m_toolBar = nullptr;
    QAction *m_send = nullptr;
    QAction *m_attach = nullptr;
    QAction *m_deleteAttach = nullptr;
    QAction *m_checkNames = nullptr;
    QAction *m_account = nullptr;
    QWidget *m_fields = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_cc = nullptr;
    QLineEdit *m_subject = nullptr;
    QCheckBox *m_receipt = nullptr;
    QSplitter *m_splitter = nullptr;
    QTextEdit *m_body = nullptr;
    QListWidget *m_attachments = nullptr;
    QLabel *m_status = nullptr;
    QString m_attachFolder;

    bool m_sending = false;
    bool m_shownOnce = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QThread *m_worker = nullptr;
};
