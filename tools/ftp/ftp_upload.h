#pragma once

#include "tools/ftp/ftp_sites.h"
#include "tools/ftp/ssh_host_keys.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TBTDragDropFTP;
struct FtpUploadReport;
class FtpSecrets;

// The FTP window: login fields over the FTP panel, which takes files dragged
// from a file manager. Reports go to a status line and a log in the window.
class TFtpUpload : public QDialog
{
    Q_OBJECT

public:
    explicit TFtpUpload(QWidget *parent = nullptr);
    ~TFtpUpload() override;

    // Creates the window, shows it modally and frees it when it closes.
    static void execute(QWidget *parent = nullptr);

    TBTDragDropFTP *panel() const { return m_ftp; }
    QString statusText() const;
    QString logText() const;
    // Where site passwords and passphrases are kept: the desktop keyring
    // unless a test puts its own keeper here.
    void setSecrets(std::unique_ptr<FtpSecrets> secrets);

private:
    void connectClicked();
    void disconnectClicked();
    void startExplorer();
    void exitClicked();
    void showMessage(const QString &text, bool isError);
    void showProgress(int fileIndex, int fileCount, qint64 doneBytes, qint64 totalBytes);
    void uploadFinished(const FtpUploadReport &report);
    void setBusy(bool busy);
    void done(int result) override;
    void protocolChosen();
    void chooseKeyFile();
    void editRemote(const QString &name);
    void loadSites();
    void siteChosen(int index);
    void saveSite();
    void deleteSite();
    // The site the fields describe now, named as the chosen one.
    FtpSite currentSite(const QString &name) const;
    SshHostKeys::Verdict askAboutHostKey(const SshHostKeys::Question &question);

    QLineEdit *m_login = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_directory = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QCheckBox *m_passive = nullptr;
    QComboBox *m_protocol = nullptr;
    QComboBox *m_auth = nullptr;
    QLineEdit *m_keyFile = nullptr;
    QPushButton *m_browseKey = nullptr;
    bool m_portChosen = false; // the user set the port; the protocol leaves it
    bool m_settingPort = false;
    QString m_acceptedKey; // the host key accepted once in this window
    QComboBox *m_site = nullptr;
    QLineEdit *m_localDir = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *m_saveSite = nullptr;
    QPushButton *m_deleteSite = nullptr;
    std::unique_ptr<FtpSecrets> m_secrets;
    QString m_keptPassphrase; // read from the keyring for the chosen site
    QPushButton *m_connect = nullptr;
    QPushButton *m_disconnect = nullptr;
    TBTDragDropFTP *m_ftp = nullptr;
    QPushButton *m_explorer = nullptr;
    QPushButton *m_exit = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_cancel = nullptr;
    QPlainTextEdit *m_log = nullptr;
};
