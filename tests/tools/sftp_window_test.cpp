// The FTP window over SFTP against a throw-away OpenSSH server: the protocol
// choice, the host-key question, a folder upload, a page edited on the
// server, and named sites with their secrets in a keeper of the test's own.
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "frame_fixture.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/frame_form.h"
#include "ssh_test_server.h"
#include "tools/ftp/ftp_panel.h"
#include "tools/ftp/ftp_upload.h"

#include <QComboBox>
#include <QDirIterator>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <map>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

class MapSecrets : public FtpSecrets
{
public:
    explicit MapSecrets(std::map<QString, QString> *map) : m_map(map) {}
    std::optional<QString> read(const QString &key) override
    {
        const auto it = m_map->find(key);
        return it == m_map->end() ? std::nullopt : std::optional<QString>(it->second);
    }
    bool store(const QString &key, const QString &secret) override
    {
        (*m_map)[key] = secret;
        return true;
    }
    void forget(const QString &key) override { m_map->erase(key); }

private:
    std::map<QString, QString> *m_map;
};

} // namespace

using namespace pagelorn_test;

class SftpWindowTest : public QObject, public pagelorn_test::FrameFixture
{
    Q_OBJECT

private:
    std::unique_ptr<SshTestServer> m_server;
    std::unique_ptr<TFtpUpload> m_window;

    TBTDragDropFTP *panel() const { return m_window->panel(); }
    template <typename W> W *field(const char *name) const
    {
        return m_window->findChild<W *>(QLatin1String(name));
    }
    void choose(const char *combo, const QString &text)
    {
        auto *box = field<QComboBox>(combo);
        box->setCurrentIndex(box->findText(text));
        QVERIFY(box->currentIndex() >= 0);
    }
    void fillKeyLogIn()
    {
        const FtpSettings s = m_server->settings();
        field<QLineEdit>("Host")->setText(s.host);
        field<QLineEdit>("loginName")->setText(s.login);
        field<QLineEdit>("Directory")->setText(s.remoteDir);
        choose("Protocol", QStringLiteral("SFTP"));
        choose("LogIn", QStringLiteral("Key File"));
        field<QLineEdit>("KeyFile")->setText(s.keyFile);
        field<QSpinBox>("Port")->setValue(s.port);
    }
    // Answers the passphrase question as the user would.
    void typePassphrase()
    {
        onNextModal<QInputDialog>([](QInputDialog *dialog) {
            dialog->setTextValue(QLatin1String(SshTestServer::kPassphrase));
            dialog->accept();
        });
    }

private Q_SLOTS:
    void init()
    {
        openFrame({pagelorn_test::Document::None});
        m_server = std::make_unique<SshTestServer>();
        QString why;
        QVERIFY2(m_server->start(&why), qPrintable(why));
        m_window = std::make_unique<TFtpUpload>(m_frame);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        closeFrame();
    }

    void portFollowsTheProtocolUntilTheUserSetsOne()
    {
        auto *port = field<QSpinBox>("Port");
        QCOMPARE(port->value(), 21);
        choose("Protocol", QStringLiteral("SFTP"));
        QCOMPARE(port->value(), 22);
        QVERIFY(!field<QCheckBox>("Passive")->isEnabled());
        choose("Protocol", QStringLiteral("FTP over TLS"));
        QCOMPARE(port->value(), 21);
        port->setValue(2121);
        choose("Protocol", QStringLiteral("SFTP"));
        QCOMPARE(port->value(), 2121);
    }

    void unknownKeyAskedUploadAndEditOnServer()
    {
        panel()->settings().knownHostsFile = m_server->workDir() + "/fresh_known_hosts";
        QVERIFY(writeFile(m_server->root() + "/page.html", "<P>server</P>"));
        fillKeyLogIn();
        typePassphrase();
        QString question;
        onNextModal<QMessageBox>([&question](QMessageBox *box) {
            question = box->text();
            box->findChild<QPushButton *>(QStringLiteral("AcceptAndRemember"))->click();
        });
        QTest::mouseClick(field<QPushButton>("Button1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(panel()->shownNames().contains(QStringLiteral("page.html")),
                                 30000);
        QVERIFY2(question.contains(m_server->fingerprint()), qPrintable(question));
        QVERIFY(readAll(panel()->settings().knownHostsFile).contains("ssh-ed25519"));

        // A dropped folder arrives whole.
        QTemporaryDir local;
        QVERIFY(writeFile(local.filePath("site/a.htm"), "a"));
        QVERIFY(writeFile(local.filePath("site/sub/b.css"), QByteArray(70000, 'b')));
        QVERIFY(panel()->UploadFiles({local.filePath("site")}));
        QTRY_VERIFY_WITH_TIMEOUT(panel()->shownNames().contains(QStringLiteral("site")) &&
                                     !panel()->session()->isBusy(),
                                 30000);
        QCOMPARE(readAll(m_server->root() + "/site/sub/b.css"), QByteArray(70000, 'b'));
        QVERIFY2(m_window->logText().contains(QStringLiteral("Uploaded 2 of 2 files")),
                 qPrintable(m_window->logText()));

        // Edit offers itself on pages only.
        QVERIFY(panel()->selectName(QStringLiteral("site")));
        panel()->updateMenu();
        QAction *edit = nullptr;
        for (QAction *a : panel()->contextMenu()->actions())
            if (a->text() == QStringLiteral("Edit"))
                edit = a;
        QVERIFY(edit);
        QVERIFY(!edit->isEnabled());
        QVERIFY(panel()->selectName(QStringLiteral("page.html")));
        panel()->updateMenu();
        QVERIFY(edit->isEnabled());
        edit->trigger();
        TEditForm *doc = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((doc = m_frame->activeDocument()) != nullptr, 30000);
        QVERIFY2(doc->windowTitle().startsWith(QStringLiteral("sftp://")) &&
                     doc->windowTitle().endsWith(m_server->root() + "/page.html"),
                 qPrintable(doc->windowTitle()));
        QCOMPARE(doc->editor()->bytes(), QByteArray("<P>server</P>"));

        // File > Save stores the page on the server.
        doc->editor()->insertAtCaret(QStringLiteral("<B>mine</B>"));
        doc->menuAction(QStringLiteral("Save"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_server->root() + "/page.html"),
                                  QByteArray("<B>mine</B><P>server</P>"), 30000);
        QCOMPARE(doc->windowTitle().left(7), QStringLiteral("sftp://"));

        // Changed on the server meanwhile: asked, and No leaves theirs.
        QVERIFY(writeFile(m_server->root() + "/page.html", "<P>theirs, longer</P>"));
        doc->editor()->insertAtCaret(QStringLiteral("<I>2</I>"));
        QString warning;
        answerMessageBox(QMessageBox::No, &warning);
        doc->menuAction(QStringLiteral("Save"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!warning.isEmpty(), 30000);
        QVERIFY2(warning.contains(QStringLiteral("changed on the server")), qPrintable(warning));
        // The local copy has the text; the server keeps the other change.
        QVERIFY(warning.contains(doc->fileName()));
        QVERIFY(readAll(doc->fileName()).contains("<I>2</I>"));
        QCOMPARE(readAll(m_server->root() + "/page.html"), QByteArray("<P>theirs, longer</P>"));
        // Yes overwrites it.
        answerMessageBox(QMessageBox::Yes);
        doc->menuAction(QStringLiteral("Save"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(readAll(m_server->root() + "/page.html").contains("<I>2</I>"),
                                 30000);
    }

    void changedKeyIsRefusedWithoutAQuestion()
    {
        m_server->trustHostKey(m_server->otherHostKey());
        panel()->settings().knownHostsFile = m_server->knownHosts();
        fillKeyLogIn();
        typePassphrase();
        bool asked = false;
        onNextModal<QMessageBox>(
            [&asked](QMessageBox *box) {
                asked = true;
                box->reject();
            },
            5000);
        QTest::mouseClick(field<QPushButton>("Button1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->logText().contains(QStringLiteral("has CHANGED")),
                                 30000);
        QTest::qWait(0);
        QVERIFY(!asked);
        QVERIFY(!panel()->isConnected());
    }

    void sitesKeepFieldsAndSecretsApart()
    {
        std::map<QString, QString> keyring;
        m_window->setSecrets(std::make_unique<MapSecrets>(&keyring));
        field<QLineEdit>("Host")->setText(QStringLiteral("example.org"));
        field<QLineEdit>("loginName")->setText(QStringLiteral("me"));
        field<QLineEdit>("Password")->setText(QStringLiteral("pw-in-keyring"));
        field<QLineEdit>("Directory")->setText(QStringLiteral("/var/www"));
        field<QLineEdit>("LocalFolder")->setText(QStringLiteral("/home/me/site"));
        choose("Protocol", QStringLiteral("SFTP"));
        field<QCheckBox>("RememberPassword")->setChecked(true);
        onNextModal<QInputDialog>([](QInputDialog *dialog) {
            dialog->setTextValue(QStringLiteral("My Site"));
            dialog->accept();
        });
        QTest::mouseClick(field<QPushButton>("SaveSite"), Qt::LeftButton);
        QCOMPARE(field<QComboBox>("Site")->currentText(), QStringLiteral("My Site"));
        QCOMPARE(keyring.size(), size_t(1));
        QCOMPARE(keyring.begin()->second, QStringLiteral("pw-in-keyring"));

        // A fresh window finds the site and fills every field from it.
        m_window = std::make_unique<TFtpUpload>(m_frame);
        m_window->setSecrets(std::make_unique<MapSecrets>(&keyring));
        auto *site = field<QComboBox>("Site");
        const int index = site->findText(QStringLiteral("My Site"));
        QVERIFY(index > 0);
        site->setCurrentIndex(index);
        Q_EMIT site->activated(index);
        QCOMPARE(field<QLineEdit>("Host")->text(), QStringLiteral("example.org"));
        QCOMPARE(field<QComboBox>("Protocol")->currentText(), QStringLiteral("SFTP"));
        QCOMPARE(field<QSpinBox>("Port")->value(), 22);
        QCOMPARE(field<QLineEdit>("LocalFolder")->text(), QStringLiteral("/home/me/site"));
        QCOMPARE(field<QLineEdit>("Password")->text(), QStringLiteral("pw-in-keyring"));

        // No settings file holds the password.
        QDirIterator it(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")), QDir::Files,
                        QDirIterator::Subdirectories);
        bool siteStored = false;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains("pw-in-keyring"), qPrintable(f.fileName()));
            siteStored = siteStored || text.contains("example.org");
        }
        QVERIFY(siteStored);

        QTest::mouseClick(field<QPushButton>("DeleteSite"), Qt::LeftButton);
        QCOMPARE(site->findText(QStringLiteral("My Site")), -1);
        QVERIFY(keyring.empty());
    }
};

PAGELORN_GUI_TEST_MAIN(SftpWindowTest)
#include "sftp_window_test.moc"
