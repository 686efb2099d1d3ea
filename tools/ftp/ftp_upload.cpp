#include "tools/ftp/ftp_upload.h"

#include "editor/edit_form.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "shell/frame_form.h"
#include "tools/ftp/ftp_panel.h"
#include "tools/ftp/remote_document.h"
#include "tools/mail/mail_password.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Site secrets in the desktop keyring, apart from Quick Mail's.
class KeyringSecrets : public FtpSecrets
{
public:
    std::optional<QString> read(const QString &key) override
    {
        const MailPassword::Answer answer = MailPassword::read(key, service());
        if (answer.state == MailPassword::State::Found)
            return answer.password;
        return std::nullopt;
    }
    bool store(const QString &key, const QString &secret) override
    {
        return MailPassword::store(key, secret, service());
    }
    void forget(const QString &key) override { MailPassword::forget(key, service()); }

private:
    static QString service() { return QStringLiteral("Pagelorn FTP"); }
};

} // namespace

TFtpUpload::TFtpUpload(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ftp"));
    setObjectName(QStringLiteral("FtpUpload"));

    auto field = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    m_login = field("loginName");
    m_password = field("Password");
    m_password->setEchoMode(QLineEdit::Password);
    m_directory = field("Directory");
    m_host = field("Host");
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("Port"));
    m_port->setRange(1, 65535);
    m_port->setValue(21);
    m_passive = new QCheckBox(tr("Passive transfers"), this);
    m_passive->setObjectName(QStringLiteral("Passive"));
    m_passive->setChecked(true);
    m_protocol = new QComboBox(this);
    m_protocol->setObjectName(QStringLiteral("Protocol"));
    m_protocol->addItem(tr("FTP"), int(FtpProtocol::Ftp));
    m_protocol->addItem(tr("FTP over TLS"), int(FtpProtocol::FtpTls));
    m_protocol->addItem(tr("SFTP"), int(FtpProtocol::Sftp));
    m_auth = new QComboBox(this);
    m_auth->setObjectName(QStringLiteral("LogIn"));
    m_auth->addItem(tr("Password"), int(SshAuth::Password));
    m_auth->addItem(tr("SSH Agent"), int(SshAuth::Agent));
    m_auth->addItem(tr("Key File"), int(SshAuth::KeyFile));
    m_keyFile = field("KeyFile");
    m_keyFile->setPlaceholderText(tr("Private key file"));
    m_keyFile->setAccessibleName(tr("Private key file"));
    m_browseKey = new QPushButton(tr("Browse..."), this);
    m_browseKey->setObjectName(QStringLiteral("BrowseKey"));

    m_site = new QComboBox(this);
    m_site->setObjectName(QStringLiteral("Site"));
    m_site->setMinimumContentsLength(20);
    m_saveSite = new QPushButton(tr("Save Site..."), this);
    m_saveSite->setObjectName(QStringLiteral("SaveSite"));
    m_deleteSite = new QPushButton(tr("Delete Site"), this);
    m_deleteSite->setObjectName(QStringLiteral("DeleteSite"));
    m_localDir = field("LocalFolder");
    m_remember = new QCheckBox(tr("Remember Password"), this);
    m_remember->setObjectName(QStringLiteral("RememberPassword"));
    m_remember->setToolTip(tr("Keep the password or key passphrase in the desktop keyring"));
    auto *siteRow = new QHBoxLayout;
    auto *siteLabel = new QLabel(tr("Site"), this);
    siteLabel->setBuddy(m_site);
    siteRow->addWidget(siteLabel);
    siteRow->addWidget(m_site, 1);
    siteRow->addWidget(m_saveSite);
    siteRow->addWidget(m_deleteSite);

    auto *fields = new QGridLayout;
    auto addField = [this, fields](const QString &caption, QWidget *control, int row, int col) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(control);
        fields->addWidget(label, row, col);
        fields->addWidget(control, row, col + 1);
    };
    addField(tr("Login Name"), m_login, 0, 0);
    addField(tr("Password"), m_password, 0, 2);
    addField(tr("Host"), m_host, 1, 0);
    addField(tr("Port"), m_port, 1, 2);
    addField(tr("Directory"), m_directory, 2, 0);
    addField(tr("Protocol"), m_protocol, 2, 2);
    addField(tr("Log In With"), m_auth, 3, 0);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyFile, 1);
    keyRow->addWidget(m_browseKey);
    fields->addLayout(keyRow, 3, 2, 1, 2);
    addField(tr("Local Folder"), m_localDir, 4, 0);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_passive);
    checks->addWidget(m_remember);
    fields->addLayout(checks, 4, 2, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    m_connect = new QPushButton(tr("Connect"), this);
    m_connect->setObjectName(QStringLiteral("Button1"));
    m_connect->setDefault(true);
    m_disconnect = new QPushButton(tr("Disconnect"), this);
    m_disconnect->setObjectName(QStringLiteral("Button2"));
    auto *connectRow = new QHBoxLayout;
    connectRow->addWidget(m_connect);
    connectRow->addWidget(m_disconnect);
    connectRow->addStretch();

    m_ftp = new TBTDragDropFTP(this);
    m_ftp->setObjectName(QStringLiteral("Ftp"));
    m_ftp->setActive(true);
    m_ftp->setMinimumSize(520, 240);

    auto *instruction = new QLabel(
        tr("Start a file manager and drag all the files you want to upload over the FTP area."),
        this);
    instruction->setWordWrap(true);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setAccessibleName(tr("Upload progress"));
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("ProgressText"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setEnabled(false);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_progressText);
    progressRow->addWidget(m_cancel);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long report (a path in the cache) must not widen the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Log"));
    m_log->setAccessibleName(tr("Log"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(1000);
    m_log->setFixedHeight(fontMetrics().lineSpacing() * 6);

    m_explorer = new QPushButton(tr("Start Explorer"), this);
    m_explorer->setObjectName(QStringLiteral("Button3"));
    m_exit = new QPushButton(tr("Exit"), this);
    m_exit->setObjectName(QStringLiteral("Button4"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_explorer);
    bottom->addStretch();
    bottom->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(siteRow);
    layout->addLayout(fields);
    layout->addLayout(connectRow);
    layout->addWidget(m_ftp, 1);
    layout->addWidget(instruction);
    layout->addLayout(progressRow);
    layout->addWidget(m_status);
    layout->addWidget(m_log);
    layout->addLayout(bottom);

    // Tab follows the grid, not the order the fields were made in.
    QWidget *order[] = {m_site,    m_saveSite,  m_deleteSite, m_login,    m_password,
                        m_host,    m_port,      m_directory,  m_protocol, m_auth,
                        m_keyFile, m_browseKey, m_passive,    m_connect,  m_disconnect,
                        m_ftp,     m_cancel,    m_explorer,   m_exit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_connect, &QPushButton::clicked, this, &TFtpUpload::connectClicked);
    connect(m_disconnect, &QPushButton::clicked, this, &TFtpUpload::disconnectClicked);
    connect(m_explorer, &QPushButton::clicked, this, &TFtpUpload::startExplorer);
    connect(m_exit, &QPushButton::clicked, this, &TFtpUpload::exitClicked);
    connect(m_cancel, &QPushButton::clicked, m_ftp->session(), &FtpSession::cancel);
    connect(m_ftp, &TBTDragDropFTP::displayMessage, this, &TFtpUpload::showMessage);
    connect(m_ftp->session(), &FtpSession::uploadProgress, this, &TFtpUpload::showProgress);
    connect(m_ftp->session(), &FtpSession::uploadFinished, this, &TFtpUpload::uploadFinished);
    connect(m_ftp->session(), &FtpSession::busyChanged, this, &TFtpUpload::setBusy);
    connect(m_protocol, &QComboBox::currentIndexChanged, this, &TFtpUpload::protocolChosen);
    connect(m_auth, &QComboBox::currentIndexChanged, this, &TFtpUpload::protocolChosen);
    connect(m_port, &QSpinBox::valueChanged, this, [this] {
        if (!m_settingPort)
            m_portChosen = true;
    });
    connect(m_browseKey, &QPushButton::clicked, this, &TFtpUpload::chooseKeyFile);
    m_ftp->session()->setHostKeyHandler(
        [this](const SshHostKeys::Question &question) { return askAboutHostKey(question); });
    protocolChosen();
    // Pages open in the program's document windows, when there are any.
    m_ftp->setEditable(qobject_cast<TFrameForm *>(parent) != nullptr);
    connect(m_ftp, &TBTDragDropFTP::editRequested, this, &TFtpUpload::editRemote);
    m_secrets = std::make_unique<KeyringSecrets>();
    loadSites();
    connect(m_site, &QComboBox::activated, this, &TFtpUpload::siteChosen);
    connect(m_saveSite, &QPushButton::clicked, this, &TFtpUpload::saveSite);
    connect(m_deleteSite, &QPushButton::clicked, this, &TFtpUpload::deleteSite);

    m_login->setFocus();
}

TFtpUpload::~TFtpUpload() = default;

void TFtpUpload::execute(QWidget *parent)
{
    TFtpUpload window(parent);
    window.exec();
}

QString TFtpUpload::statusText() const
{
    return m_status->text();
}

QString TFtpUpload::logText() const
{
    return m_log->toPlainText();
}

void TFtpUpload::connectClicked()
{
    FtpSettings &settings = m_ftp->settings();
    settings.login = m_login->text();
    settings.password = m_password->text();
    settings.host = m_host->text().trimmed();
    settings.remoteDir = m_directory->text();
    settings.port = quint16(m_port->value());
    settings.passive = m_passive->isChecked();
    settings.protocol = FtpProtocol(m_protocol->currentData().toInt());
    settings.sshAuth = SshAuth(m_auth->currentData().toInt());
    settings.keyFile = m_keyFile->text();
    settings.passphrase.clear();
    if (settings.protocol == FtpProtocol::Sftp && settings.sshAuth == SshAuth::KeyFile &&
        !settings.keyFile.isEmpty() && !m_keptPassphrase.isNull() && m_site->currentIndex() > 0) {
        settings.passphrase = m_keptPassphrase;
    } else if (settings.protocol == FtpProtocol::Sftp && settings.sshAuth == SshAuth::KeyFile &&
               !settings.keyFile.isEmpty()) {
        bool ok = false;
        settings.passphrase = QInputDialog::getText(
            this, tr("Key Passphrase"),
            tr("Passphrase for %1 (leave empty if the key has none):").arg(settings.keyFile),
            QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
        if (m_remember->isChecked() && m_site->currentIndex() > 0 && m_secrets)
            m_secrets->store(FtpSites::secretKey(currentSite(m_site->currentText())),
                             settings.passphrase);
    }
    try {
        m_ftp->Connect();
    } catch (const PagelornError &e) {
        showMessage(e.message(), true);
        TErrorDialog::report(
            {e.message(), QStringLiteral("Button1Click"), QString::fromLatin1(e.typeName())});
    }
}

void TFtpUpload::protocolChosen()
{
    const auto protocol = FtpProtocol(m_protocol->currentData().toInt());
    const bool sftp = protocol == FtpProtocol::Sftp;
    m_passive->setEnabled(!sftp);
    m_auth->setEnabled(sftp);
    const bool keyFile = sftp && SshAuth(m_auth->currentData().toInt()) == SshAuth::KeyFile;
    m_keyFile->setEnabled(keyFile);
    m_browseKey->setEnabled(keyFile);
    m_password->setEnabled(!sftp || SshAuth(m_auth->currentData().toInt()) == SshAuth::Password);
    if (!m_portChosen) {
        m_settingPort = true;
        m_port->setValue(FtpSettings::defaultPort(protocol));
        m_settingPort = false;
    }
}

void TFtpUpload::chooseKeyFile()
{
    const QString start = m_keyFile->text().isEmpty()
                              ? QDir::home().filePath(QStringLiteral(".ssh"))
                              : m_keyFile->text();
    const QString file = QFileDialog::getOpenFileName(this, tr("Private Key File"), start);
    if (!file.isEmpty())
        m_keyFile->setText(file);
}

SshHostKeys::Verdict TFtpUpload::askAboutHostKey(const SshHostKeys::Question &question)
{
    QMessageBox box(QMessageBox::Warning, tr("Unknown Server"), SshHostKeys::unknownText(question),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("HostKeyQuestion"));
    QPushButton *once = box.addButton(tr("Accept Once"), QMessageBox::AcceptRole);
    once->setObjectName(QStringLiteral("AcceptOnce"));
    QPushButton *remember = box.addButton(tr("Accept and Remember"), QMessageBox::AcceptRole);
    remember->setObjectName(QStringLiteral("AcceptAndRemember"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == once) {
        m_acceptedKey = question.fingerprint;
        return SshHostKeys::Verdict::AcceptOnce;
    }
    if (box.clickedButton() == remember)
        return SshHostKeys::Verdict::AcceptAndRemember;
    return SshHostKeys::Verdict::Reject;
}

void TFtpUpload::setSecrets(std::unique_ptr<FtpSecrets> secrets)
{
    m_secrets = std::move(secrets);
}

FtpSite TFtpUpload::currentSite(const QString &name) const
{
    FtpSettings settings;
    settings.host = m_host->text().trimmed();
    settings.protocol = FtpProtocol(m_protocol->currentData().toInt());
    settings.port = quint16(m_port->value());
    settings.login = m_login->text();
    settings.remoteDir = m_directory->text();
    settings.sshAuth = SshAuth(m_auth->currentData().toInt());
    settings.keyFile = m_keyFile->text();
    FtpSite site = FtpSites::fromSettings(name, settings, m_localDir->text().trimmed());
    site.rememberSecret = m_remember->isChecked();
    return site;
}

void TFtpUpload::loadSites()
{
    const QString chosen = m_site->currentText();
    m_site->clear();
    m_site->addItem(QString());
    for (const FtpSite &site : FtpSites::load(FtpSites::store()))
        m_site->addItem(site.name);
    m_site->setCurrentIndex(qMax(0, m_site->findText(chosen)));
    m_deleteSite->setEnabled(m_site->currentIndex() > 0);
}

void TFtpUpload::siteChosen(int index)
{
    m_deleteSite->setEnabled(index > 0);
    m_keptPassphrase = QString();
    if (index <= 0)
        return;
    const QString name = m_site->itemText(index);
    for (const FtpSite &site : FtpSites::load(FtpSites::store())) {
        if (site.name != name)
            continue;
        m_host->setText(site.host);
        m_protocol->setCurrentIndex(m_protocol->findData(int(site.protocol)));
        m_auth->setCurrentIndex(m_auth->findData(int(site.sshAuth)));
        m_settingPort = true;
        m_port->setValue(site.port);
        m_settingPort = false;
        m_portChosen = site.port != FtpSettings::defaultPort(site.protocol);
        m_login->setText(site.login);
        m_directory->setText(site.remoteDir);
        m_localDir->setText(site.localDir);
        m_keyFile->setText(site.keyFile);
        m_remember->setChecked(site.rememberSecret);
        m_password->clear();
        if (site.rememberSecret && m_secrets) {
            const std::optional<QString> secret = m_secrets->read(FtpSites::secretKey(site));
            if (secret) {
                if (site.protocol == FtpProtocol::Sftp && site.sshAuth == SshAuth::KeyFile)
                    m_keptPassphrase = secret->isNull() ? QStringLiteral("") : *secret;
                else
                    m_password->setText(*secret);
            }
        }
        protocolChosen();
        return;
    }
}

void TFtpUpload::saveSite()
{
    bool ok = false;
    const QString suggested =
        m_site->currentIndex() > 0 ? m_site->currentText() : m_host->text().trimmed();
    const QString name = QInputDialog::getText(this, tr("Save Site"), tr("Site name:"),
                                               QLineEdit::Normal, suggested, &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    const FtpSite site = currentSite(name);
    FtpSites::save(FtpSites::store(), FtpSites::put(FtpSites::load(FtpSites::store()), site));
    const bool usesPassword =
        site.protocol != FtpProtocol::Sftp || site.sshAuth == SshAuth::Password;
    if (m_secrets) {
        if (!site.rememberSecret)
            m_secrets->forget(FtpSites::secretKey(site));
        else if (usesPassword && !m_password->text().isEmpty() &&
                 !m_secrets->store(FtpSites::secretKey(site), m_password->text()))
            showMessage(tr("The desktop keyring did not take the password; it will be asked "
                           "for each time."),
                        true);
    }
    m_site->setCurrentText(name);
    loadSites();
    m_site->setCurrentIndex(m_site->findText(name));
    m_deleteSite->setEnabled(true);
}

void TFtpUpload::deleteSite()
{
    const int index = m_site->currentIndex();
    if (index <= 0)
        return;
    const QString name = m_site->itemText(index);
    QList<FtpSite> sites = FtpSites::load(FtpSites::store());
    for (const FtpSite &site : sites)
        if (site.name == name && m_secrets)
            m_secrets->forget(FtpSites::secretKey(site));
    sites.removeIf([&](const FtpSite &site) { return site.name == name; });
    FtpSites::save(FtpSites::store(), sites);
    m_site->setCurrentIndex(0);
    loadSites();
}

void TFtpUpload::editRemote(const QString &name)
{
    auto *frame = qobject_cast<TFrameForm *>(parentWidget());
    if (!frame)
        return;
    const FtpSettings settings = m_ftp->settings();
    const QString dir = m_ftp->session()->currentDir();
    const QString local = RemoteEdit::localCopyPath(AppPaths::cacheDir(), settings, dir, name);
    const QString acceptedKey = m_acceptedKey;
    showMessage(tr("Opening %1").arg(name), false);
    QPointer<TFtpUpload> self(this);
    m_ftp->session()->run<RemoteEdit::Result>(
        [dir, name, local](FtpClient &client) {
            return RemoteEdit::fetch(client, dir, name, local);
        },
        [self, frame, settings, dir, name, local, acceptedKey](RemoteEdit::Result result) {
            if (result.outcome != RemoteEdit::Outcome::Stored) {
                if (self)
                    self->showMessage(tr("Could not open %1 (%2)").arg(name, result.error), true);
                return;
            }
            TEditForm *doc = nullptr;
            try {
                doc = frame->openFile(local);
            } catch (const PagelornError &e) {
                if (self)
                    self->showMessage(e.message(), true);
                return;
            }
            new RemoteDocument(doc, settings, dir, name, result.stamp, acceptedKey);
            if (self) {
                self->showMessage(
                    tr("Opened %1 for editing; its local copy is %2").arg(name, local), false);
                if (!result.keptCopy.isEmpty())
                    self->showMessage(tr("An earlier local copy that differs from the server's "
                                         "was kept as %1")
                                          .arg(result.keptCopy),
                                      false);
            }
        });
}

void TFtpUpload::disconnectClicked()
{
    m_ftp->Disconnect();
}

void TFtpUpload::startExplorer()
{
    const QString local = m_localDir->text().trimmed();
    const QString folder = !local.isEmpty() && QFileInfo(local).isDir() ? local : QDir::homePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showMessage(tr("No file manager could be started."), true);
}

void TFtpUpload::exitClicked()
{
    m_ftp->Disconnect();
    accept();
}

void TFtpUpload::done(int result)
{
    // Closing the window by any way ends the connection and any upload.
    if (m_ftp->isConnected())
        m_ftp->Disconnect();
    QDialog::done(result);
}

void TFtpUpload::showMessage(const QString &text, bool isError)
{
    m_status->setText(isError ? tr("Error: %1").arg(text) : text);
    m_status->setStyleSheet(isError ? QStringLiteral("color: #b00020") : QString());
    if (text.isEmpty())
        return;
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    m_log->appendPlainText(isError ? QStringLiteral("%1  Error: %2").arg(stamp, text)
                                   : QStringLiteral("%1  %2").arg(stamp, text));
}

void TFtpUpload::showProgress(int fileIndex, int fileCount, qint64 doneBytes, qint64 totalBytes)
{
    const QLocale locale;
    m_progress->setValue(totalBytes > 0 ? int(doneBytes * 1000 / totalBytes)
                                        : (fileCount > 0 ? fileIndex * 1000 / fileCount : 0));
    m_progressText->setText(
        tr("File %1 of %2, %3 of %4")
            .arg(qMin(fileIndex + 1, fileCount))
            .arg(fileCount)
            .arg(locale.formattedDataSize(doneBytes), locale.formattedDataSize(totalBytes)));
}

void TFtpUpload::uploadFinished(const FtpUploadReport &report)
{
    QString summary = tr("Uploaded %1 of %2 files")
                          .arg(report.uploaded)
                          .arg(report.uploaded + report.failures.size());
    if (report.cancelled)
        summary += tr(" (cancelled)");
    m_progressText->setText(summary);
    m_log->appendPlainText(QStringLiteral("%1  %2").arg(
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), summary));
    for (const FtpUploadFailure &failure : report.failures)
        m_log->appendPlainText(tr("    not uploaded: %1 (%2)").arg(failure.path, failure.reason));
    if (!report.cancelled && report.failures.isEmpty())
        m_progress->setValue(m_progress->maximum());
}

void TFtpUpload::setBusy(bool busy)
{
    m_cancel->setEnabled(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}
