// The FTP client and session speaking SFTP to a real OpenSSH server on
// 127.0.0.1: uploads, host keys, log-ins, cancelling.
#include "ssh_test_server.h"
#include "tools/ftp/ftp_session.h"
#include "tools/ftp/remote_edit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <unistd.h>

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

// Every file under root, as paths relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

class Sftp : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_server.start(&error)) << error.toStdString();
    }
    SshTestServer m_server;
};

TEST_F(Sftp, NestedFolderArrivesByteIdentical)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir local;
    const QString site = local.filePath(QStringLiteral("site"));
    QByteArray binary;
    for (int i = 0; i < 300000; ++i)
        binary.append(char(QRandomGenerator::global()->bounded(256)));
    ASSERT_TRUE(writeFile(site + "/index.html", "<HTML>\r\n</HTML>\r\n"));
    ASSERT_TRUE(writeFile(site + "/img/logo.bin", binary));
    ASSERT_TRUE(writeFile(site + "/img/deeper/caf\u00e9 \"x\".css", "p{}"));
    ASSERT_TRUE(writeFile(site + "/empty.txt", QByteArray()));
    ASSERT_TRUE(QDir(site).mkpath(QStringLiteral("no files")));
    // An older page of the same name is replaced whole.
    ASSERT_TRUE(writeFile(m_server.root() + "/site/index.html", "old page"));

    FtpSession session;
    QList<FtpUploadReport> reports;
    QObject::connect(&session, &FtpSession::uploadFinished,
                     [&](const FtpUploadReport &r) { reports << r; });
    session.connectToHost(m_server.settings());
    ASSERT_TRUE(waitUntil([&] { return session.isConnected() && !session.isBusy(); }));
    ASSERT_EQ(session.currentDir(), m_server.root());
    ASSERT_TRUE(session.upload({site}));
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty() && !session.isBusy(); }));

    EXPECT_EQ(reports[0].uploaded, 4);
    EXPECT_TRUE(reports[0].failures.isEmpty()) << reports[0].failures.value(0).reason.toStdString();
    const QString remote = m_server.root() + "/site";
    EXPECT_EQ(filesUnder(remote), filesUnder(site));
    for (const QString &file : filesUnder(site))
        EXPECT_EQ(readAll(remote + "/" + file), readAll(site + "/" + file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo(remote + "/no files").isDir());
}

TEST_F(Sftp, ClientCommandsAndBadNames)
{
    FtpClient client;
    ASSERT_TRUE(client.open(m_server.settings())) << client.errorString().toStdString();
    EXPECT_EQ(client.currentDir(), m_server.root());
    const QString root = m_server.root();

    ASSERT_TRUE(client.makeDir(QStringLiteral("new folder")));
    ASSERT_TRUE(client.changeDir(QStringLiteral("new folder")));
    const QString page = m_server.workDir() + "/page.htm";
    ASSERT_TRUE(writeFile(page, "<P>page</P>"));
    ASSERT_TRUE(client.upload(page, QStringLiteral("page.htm")));
    ASSERT_TRUE(client.rename(QStringLiteral("page.htm"), QStringLiteral("moved.htm")));
    EXPECT_EQ(readAll(root + "/new folder/moved.htm"), QByteArray("<P>page</P>"));
    qint64 size = -1;
    QDateTime modified;
    ASSERT_TRUE(client.stat(QStringLiteral("moved.htm"), size, modified));
    EXPECT_EQ(size, 11);
    EXPECT_EQ(modified.toSecsSinceEpoch(),
              QFileInfo(root + "/new folder/moved.htm").lastModified().toSecsSinceEpoch());

    FtpEntryTable table;
    ASSERT_TRUE(client.list(table));
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table.name(0), QStringLiteral("moved.htm"));
    EXPECT_EQ(table.fileSize(0), 11);
    // Everything so far went over the connection open() made.
    EXPECT_EQ(client.connectionsMade(), 1);

    EXPECT_FALSE(client.changeDir(QStringLiteral("not here")));
    EXPECT_EQ(client.currentDir(), root + "/new folder");

    // Names that would leave the folder or end a command never reach the server.
    const QString outside = root + "/outside.htm";
    for (const QString &bad :
         {QStringLiteral("../outside.htm"), QStringLiteral("a/b"), QStringLiteral("x\nrm y"),
          QStringLiteral("bad\uFFFDname"), QStringLiteral("..")}) {
        EXPECT_FALSE(client.upload(page, bad)) << bad.toStdString();
        EXPECT_FALSE(client.errorString().isEmpty());
        EXPECT_FALSE(client.removeFile(bad));
        EXPECT_FALSE(client.makeDir(bad));
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(filesUnder(root), QStringList{QStringLiteral("new folder/moved.htm")});

    ASSERT_TRUE(client.removeFile(QStringLiteral("moved.htm")));
    ASSERT_TRUE(client.changeDir(QStringLiteral("..")));
    ASSERT_TRUE(client.removeDir(QStringLiteral("new folder")));
    EXPECT_TRUE(QDir(root).isEmpty());
    EXPECT_FALSE(client.removeDir(QStringLiteral("new folder")));
    EXPECT_FALSE(client.errorString().isEmpty());
}

TEST_F(Sftp, HostKeysAreCheckedAgainstKnownHosts)
{
    FtpSettings settings = m_server.settings();
    // The user's own lines, the last without its line end, must survive.
    const QByteArray own = "# my servers\n"
                           "other.example ssh-ed25519 "
                           "AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl";
    ASSERT_TRUE(writeFile(settings.knownHostsFile, own));
    const QString fingerprint = m_server.fingerprint();
    ASSERT_TRUE(fingerprint.startsWith(QStringLiteral("SHA256:")));

    // An unknown key, without consent: refused, naming the key.
    FtpClient client;
    QList<SshHostKeys::Question> asked;
    client.setHostKeyHandler([&](const SshHostKeys::Question &q) {
        asked << q;
        return SshHostKeys::Verdict::Reject;
    });
    EXPECT_FALSE(client.open(settings));
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(client.errorString().contains(fingerprint)) << client.errorString().toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].fingerprint, fingerprint);
    EXPECT_EQ(asked[0].keyType, QStringLiteral("ssh-ed25519"));
    EXPECT_EQ(asked[0].port, m_server.port());

    // No handler at all: refused too.
    FtpClient silent;
    EXPECT_FALSE(silent.open(settings));

    // Accepted once: in, and nothing remembered.
    client.setHostKeyHandler(
        [](const SshHostKeys::Question &) { return SshHostKeys::Verdict::AcceptOnce; });
    EXPECT_TRUE(client.open(settings)) << client.errorString().toStdString();
    client.close();
    EXPECT_FALSE(silent.open(settings));

    // Accepted and remembered: the next log-in asks nothing.
    client.setHostKeyHandler(
        [](const SshHostKeys::Question &) { return SshHostKeys::Verdict::AcceptAndRemember; });
    EXPECT_TRUE(client.open(settings)) << client.errorString().toStdString();
    EXPECT_TRUE(client.notice().isEmpty()) << client.notice().toStdString();
    client.close();
    EXPECT_TRUE(silent.open(settings)) << silent.errorString().toStdString();
    silent.close();
    const QByteArray known = readAll(settings.knownHostsFile);
    const QByteArray added =
        "\n[127.0.0.1]:" + QByteArray::number(m_server.port()) + " ssh-ed25519 ";
    EXPECT_TRUE(known.startsWith(own + added)) << known.toStdString();
    EXPECT_EQ(known.count('\n'), 3);

    // A changed key is refused, even by a handler that would take anything.
    m_server.trustHostKey(m_server.otherHostKey());
    int askedAboutChange = 0;
    client.setHostKeyHandler([&](const SshHostKeys::Question &) {
        ++askedAboutChange;
        return SshHostKeys::Verdict::AcceptAndRemember;
    });
    EXPECT_FALSE(client.open(settings));
    EXPECT_EQ(askedAboutChange, 0);
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("CHANGED")))
        << client.errorString().toStdString();
    EXPECT_TRUE(client.errorString().contains(fingerprint));
}

TEST_F(Sftp, KeyLogInAndItsFailures)
{
    struct Case
    {
        const char *name;
        std::function<void(FtpSettings &)> change;
        bool works;
    };
    const Case cases[] = {
        {"key and passphrase", [](FtpSettings &) {}, true},
        {"wrong passphrase", [](FtpSettings &s) { s.passphrase = QStringLiteral("wrong"); }, false},
        {"key the server does not know",
         [this](FtpSettings &s) {
             s.keyFile = m_server.strangerKey();
             s.passphrase.clear();
         },
         false},
        {"missing key file",
         [this](FtpSettings &s) { s.keyFile = m_server.workDir() + "/no-such-key"; }, false},
        {"agent without one running",
         [](FtpSettings &s) {
             s.sshAuth = SshAuth::Agent;
             qunsetenv("SSH_AUTH_SOCK");
         },
         false},
    };
    for (const Case &c : cases) {
        FtpSettings settings = m_server.settings();
        c.change(settings);
        FtpClient client;
        EXPECT_EQ(client.open(settings), c.works) << c.name;
        if (!c.works) {
            EXPECT_FALSE(client.errorString().isEmpty()) << c.name;
        }
    }
}

// Password log-in needs an account whose password is known: the test makes a
// throw-away one, which only root can.
TEST_F(Sftp, PasswordLogIn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "password log-in needs a throw-away account, which only root can make";
    const QString user = QStringLiteral("plsftp%1").arg(getpid());
    const QString password = QStringLiteral("Pw-%1-x").arg(QRandomGenerator::global()->generate());
    QProcess add;
    add.start(QStringLiteral("useradd"), {"-M", "-d", m_server.root(), "-s", "/bin/sh", user});
    ASSERT_TRUE(add.waitForFinished(20000) && add.exitCode() == 0)
        << add.readAllStandardError().toStdString();
    struct Remove
    {
        QString user;
        ~Remove() { QProcess::execute(QStringLiteral("userdel"), {QStringLiteral("-f"), user}); }
    } remove{user};
    QProcess setPassword;
    setPassword.start(QStringLiteral("chpasswd"));
    setPassword.write((user + ':' + password + '\n').toUtf8());
    setPassword.closeWriteChannel();
    ASSERT_TRUE(setPassword.waitForFinished(20000) && setPassword.exitCode() == 0);

    FtpSettings settings = m_server.settings();
    settings.login = user;
    settings.sshAuth = SshAuth::Password;
    settings.password = password;
    settings.remoteDir = QStringLiteral("/"); // its home is the tests' folder, closed to it
    FtpClient client;
    EXPECT_TRUE(client.open(settings)) << client.errorString().toStdString();
    FtpEntryTable table;
    EXPECT_TRUE(client.list(table)) << client.errorString().toStdString();

    settings.password = QStringLiteral("wrong");
    FtpClient wrong;
    EXPECT_FALSE(wrong.open(settings));
    EXPECT_TRUE(wrong.errorString().contains(QStringLiteral("refused the log-in")))
        << wrong.errorString().toStdString();
}

TEST_F(Sftp, EditOnServerRoundTripDetectsAConcurrentChange)
{
    const QString page = m_server.root() + "/page.html";
    ASSERT_TRUE(writeFile(page, "<P>first</P>"));
    FtpSettings settings = m_server.settings();
    QTemporaryDir cache;
    const QString copy = RemoteEdit::localCopyPath(cache.path(), settings, m_server.root(),
                                                   QStringLiteral("page.html"));
    ASSERT_TRUE(copy.startsWith(cache.path() + "/remote/"));
    FtpClient client;
    ASSERT_TRUE(client.open(settings));
    ASSERT_TRUE(client.changeDir(QStringLiteral("/")));

    RemoteEdit::Result opened =
        RemoteEdit::fetch(client, m_server.root(), QStringLiteral("page.html"), copy);
    ASSERT_EQ(opened.outcome, RemoteEdit::Outcome::Stored) << opened.error.toStdString();
    EXPECT_EQ(readAll(copy), QByteArray("<P>first</P>"));
    EXPECT_EQ(opened.stamp.size, 12);

    // Saved back over the copy it was opened from.
    ASSERT_TRUE(writeFile(copy, "<P>second</P>"));
    RemoteEdit::Result saved = RemoteEdit::store(client, copy, m_server.root(),
                                                 QStringLiteral("page.html"), opened.stamp, false);
    ASSERT_EQ(saved.outcome, RemoteEdit::Outcome::Stored) << saved.error.toStdString();
    EXPECT_EQ(readAll(page), QByteArray("<P>second</P>"));

    // Someone changes the page on the server: saving asks first and writes
    // nothing; forced, it replaces the page.
    ASSERT_TRUE(writeFile(page, "<P>theirs, longer</P>"));
    ASSERT_TRUE(writeFile(copy, "<P>third</P>"));
    RemoteEdit::Result clash = RemoteEdit::store(client, copy, m_server.root(),
                                                 QStringLiteral("page.html"), saved.stamp, false);
    EXPECT_EQ(clash.outcome, RemoteEdit::Outcome::ChangedOnServer);
    EXPECT_EQ(readAll(page), QByteArray("<P>theirs, longer</P>"));
    RemoteEdit::Result forced = RemoteEdit::store(client, copy, m_server.root(),
                                                  QStringLiteral("page.html"), saved.stamp, true);
    EXPECT_EQ(forced.outcome, RemoteEdit::Outcome::Stored);
    EXPECT_EQ(readAll(page), QByteArray("<P>third</P>"));
    EXPECT_EQ(filesUnder(m_server.root()), QStringList{QStringLiteral("page.html")});

    // Opened again over a local copy holding text the server never got: that
    // copy is kept aside.
    ASSERT_TRUE(writeFile(copy, "<P>unsent</P>"));
    RemoteEdit::Result again =
        RemoteEdit::fetch(client, m_server.root(), QStringLiteral("page.html"), copy);
    ASSERT_EQ(again.outcome, RemoteEdit::Outcome::Stored) << again.error.toStdString();
    EXPECT_EQ(readAll(copy), QByteArray("<P>third</P>"));
    EXPECT_EQ(readAll(again.keptCopy), QByteArray("<P>unsent</P>"));

    // A deleted page counts as changed; the local copy stays.
    QFile::remove(page);
    EXPECT_EQ(RemoteEdit::store(client, copy, m_server.root(), QStringLiteral("page.html"),
                                forced.stamp, false)
                  .outcome,
              RemoteEdit::Outcome::ChangedOnServer);
    // A lost connection fails with a reason, and the local copy stays.
    m_server.stop();
    client.close();
    RemoteEdit::Result lost = RemoteEdit::store(client, copy, m_server.root(),
                                                QStringLiteral("page.html"), forced.stamp, true);
    EXPECT_EQ(lost.outcome, RemoteEdit::Outcome::Failed);
    EXPECT_FALSE(lost.error.isEmpty());
    EXPECT_EQ(readAll(copy), QByteArray("<P>third</P>"));
}

TEST(RemoteEditPaths, LocalCopiesStayUnderTheCache)
{
    FtpSettings settings;
    settings.protocol = FtpProtocol::Sftp;
    settings.host = QStringLiteral("example.org");
    settings.port = 22;
    settings.login = QStringLiteral("me");
    EXPECT_EQ(RemoteEdit::address(settings, QStringLiteral("/var/www"), QStringLiteral("a b.html")),
              QStringLiteral("sftp://me@example.org:22/var/www/a b.html"));
    EXPECT_EQ(RemoteEdit::localCopyPath(QStringLiteral("/c"), settings, QStringLiteral("/../x/./y"),
                                        QStringLiteral("..")),
              QStringLiteral("/c/remote/sftp@example.org_22/_/x/_/y/_"));
    for (const char *name : {"a.htm", "B.HTML", "s.css", "j.js"})
        EXPECT_TRUE(RemoteEdit::isEditable(QLatin1String(name))) << name;
    for (const char *name : {"a.php", "img.png", "html", "x.htm.bak"})
        EXPECT_FALSE(RemoteEdit::isEditable(QLatin1String(name))) << name;
}

TEST_F(Sftp, AServerClosingMidTransferLeavesTheOldPage)
{
    const QString big = m_server.workDir() + "/big.bin";
    ASSERT_TRUE(writeFile(big, QByteArray(64 * 1024 * 1024, 'b')));
    ASSERT_TRUE(writeFile(m_server.root() + "/page.htm", "the old page"));
    FtpClient client;
    ASSERT_TRUE(client.open(m_server.settings()));
    bool dropped = false;
    EXPECT_FALSE(client.upload(big, QStringLiteral("page.htm"), [&](qint64 done, qint64) {
        if (done > 0 && !dropped) {
            dropped = true;
            m_server.dropSessions();
        }
    }));
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(client.wasAborted());
    EXPECT_FALSE(client.errorString().isEmpty());
    EXPECT_EQ(readAll(m_server.root() + "/page.htm"), QByteArray("the old page"));
    // The partial copy was cleared away over a fresh connection.
    EXPECT_EQ(filesUnder(m_server.root()), QStringList{QStringLiteral("page.htm")})
        << client.errorString().toStdString();
}

TEST_F(Sftp, AHugeFolderIsListedUpToTheLimit)
{
    const QString huge = m_server.root() + "/huge";
    ASSERT_TRUE(QDir().mkpath(huge));
    const int count = int(FtpSession::kListLimit) + 5;
    for (int i = 0; i < count; ++i) {
        QFile f(huge + QStringLiteral("/p%1.htm").arg(i, 6, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FtpClient client;
    ASSERT_TRUE(client.open(m_server.settings()));
    ASSERT_TRUE(client.changeDir(QStringLiteral("huge")));
    FtpEntryTable table(FtpSession::kListLimit);
    ASSERT_TRUE(client.list(table)) << client.errorString().toStdString();
    // "." and ".." are no entries.
    EXPECT_EQ(table.seen(), count);
    EXPECT_EQ(table.size(), FtpSession::kListLimit);
    EXPECT_TRUE(table.isCapped());
}

TEST_F(Sftp, CancelLeavesNeitherTheFileNorAPartialCopy)
{
    const QString big = m_server.workDir() + "/big.bin";
    ASSERT_TRUE(writeFile(big, QByteArray(64 * 1024 * 1024, 'b')));
    ASSERT_TRUE(writeFile(m_server.root() + "/page.htm", "the old page"));
    FtpClient client;
    ASSERT_TRUE(client.open(m_server.settings()));
    bool started = false;
    client.setAbortCheck([&] { return started; });
    EXPECT_FALSE(client.upload(big, QStringLiteral("page.htm"),
                               [&](qint64 done, qint64) { started = started || done > 0; }));
    EXPECT_TRUE(client.wasAborted());
    EXPECT_EQ(filesUnder(m_server.root()), QStringList{QStringLiteral("page.htm")});
    EXPECT_EQ(readAll(m_server.root() + "/page.htm"), QByteArray("the old page"));
}

} // namespace
