// The FTP client and session against a real FTP server (pyftpdlib) on
// 127.0.0.1, plain and over TLS, with MLSD and with LIST only.
#include "ftp_test_server.h"
#include "tools/ftp/ftp_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void setTime(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Folders, files of odd sizes, and dates in odd years.
void makeFixtureTree(const QString &root)
{
    for (const char *dir : {"Alpha", "beta", "2000s", "Alpha/Deeper"})
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(dir)));
    ASSERT_TRUE(writeFile(root + "/index.htm", QByteArray(1234, 'h')));
    ASSERT_TRUE(writeFile(root + "/big.bin", QByteArray(100003, 'b')));
    ASSERT_TRUE(writeFile(root + "/a.txt", QByteArray()));
    ASSERT_TRUE(writeFile(root + "/Zed.css", "p{}\n"));
    ASSERT_TRUE(writeFile(root + "/Alpha/inner.txt", "inner"));
    setTime(root + "/index.htm", QDateTime(QDate(2019, 7, 4), QTime(10, 20, 31), Qt::UTC));
    setTime(root + "/big.bin", QDateTime(QDate(1999, 3, 1), QTime(8, 0), Qt::UTC));
}

// Files a failed or cancelled upload could have left behind: hidden ones.
QStringList hiddenFiles(const QString &dir)
{
    QStringList names;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(QLatin1Char('.')))
            names << name;
    return names;
}

const FtpEntry *find(const QList<FtpEntry> &entries, const QString &name)
{
    for (const FtpEntry &e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

struct ServerKind
{
    const char *name;
    FtpTestServer::Options options;
};

void PrintTo(const ServerKind &k, std::ostream *os)
{
    *os << k.name;
}

class FtpServerListing : public testing::TestWithParam<ServerKind>
{
};

TEST_P(FtpServerListing, ListsAndWalksTheFixtureTree)
{
    FtpTestServer server(GetParam().options);
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    makeFixtureTree(server.root());

    FtpClient client;
    ASSERT_TRUE(client.open(server.settings())) << client.errorString().toStdString();
    EXPECT_EQ(client.usesMlsd(), !GetParam().options.listOnly);
    EXPECT_EQ(client.currentDir(), QStringLiteral("/"));

    QList<FtpEntry> entries;
    auto list = [&] {
        FtpEntryTable table;
        const bool listed = client.list(table);
        entries = table.toList();
        return listed;
    };
    ASSERT_TRUE(list()) << client.errorString().toStdString();
    QStringList names;
    for (const FtpEntry &e : entries)
        names << e.name;
    names.sort();
    EXPECT_EQ(names.join(' '), QStringLiteral("2000s Alpha Zed.css a.txt beta big.bin index.htm"));
    const FtpEntry *index = find(entries, QStringLiteral("index.htm"));
    ASSERT_NE(index, nullptr);
    EXPECT_FALSE(index->isDir);
    EXPECT_EQ(index->size, 1234);
    EXPECT_EQ(index->modified.date(), QDate(2019, 7, 4));
    EXPECT_EQ(find(entries, QStringLiteral("big.bin"))->size, 100003);
    EXPECT_EQ(find(entries, QStringLiteral("big.bin"))->modified.date().year(), 1999);
    EXPECT_EQ(find(entries, QStringLiteral("a.txt"))->size, 0);
    EXPECT_TRUE(find(entries, QStringLiteral("Alpha"))->isDir);

    ASSERT_TRUE(client.changeDir(QStringLiteral("Alpha")));
    EXPECT_EQ(client.currentDir(), QStringLiteral("/Alpha"));
    ASSERT_TRUE(list());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_NE(find(entries, QStringLiteral("inner.txt")), nullptr);
    EXPECT_NE(find(entries, QStringLiteral("Deeper")), nullptr);

    EXPECT_FALSE(client.changeDir(QStringLiteral("missing")));
    EXPECT_TRUE(client.errorString().startsWith(QStringLiteral("550")))
        << client.errorString().toStdString();
    EXPECT_EQ(client.currentDir(), QStringLiteral("/Alpha"));

    ASSERT_TRUE(client.changeDir(QStringLiteral("..")));
    EXPECT_EQ(client.currentDir(), QStringLiteral("/"));
    ASSERT_TRUE(client.changeDir(QStringLiteral("/Alpha/Deeper")));
    ASSERT_TRUE(list());
    EXPECT_TRUE(entries.isEmpty());
    // Everything above ran over the one connection made by open().
    EXPECT_EQ(client.connectionsMade(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpServerListing,
                         testing::Values(ServerKind{"Mlsd", {}},
                                         ServerKind{"ListOnly", {false, true, 0}},
                                         ServerKind{"Tls", {true, false, 0}}),
                         [](const testing::TestParamInfo<ServerKind> &info) {
                             return std::string(info.param.name);
                         });

TEST(FtpConnect, RequiredFieldsAreNamedInOrder)
{
    struct Case
    {
        const char *host, *login, *password, *expected;
    } cases[] = {
        {"", "", "", "HostName must be specified"},
        {"", "user", "pw", "HostName must be specified"},
        {"h", "", "", "LoginName must be specified"},
        {"h", "anonymous", "", "Password must be specified"},
        {"h", "anonymous", "x", ""},
    };
    for (const Case &c : cases) {
        FtpSettings s;
        s.host = QString::fromLatin1(c.host);
        s.login = QString::fromLatin1(c.login);
        s.password = QString::fromLatin1(c.password);
        EXPECT_EQ(s.missingField(), QString::fromLatin1(c.expected)) << c.host << c.login;
        FtpClient client;
        if (*c.expected) {
            EXPECT_FALSE(client.open(s));
            EXPECT_EQ(client.errorString(), QString::fromLatin1(c.expected));
        }
    }
}

TEST(FtpConnect, FailuresSayWhy)
{
    FtpTestServer plain;
    FtpTestServer secure({true, false, 0});
    QString why;
    ASSERT_TRUE(plain.start(&why)) << why.toStdString();
    ASSERT_TRUE(secure.start(&why)) << why.toStdString();

    FtpClient client;
    FtpSettings wrongPassword = plain.settings();
    wrongPassword.password = QStringLiteral("wrong");
    EXPECT_FALSE(client.open(wrongPassword));
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("530")))
        << client.errorString().toStdString();

    FtpSettings injected = plain.settings();
    injected.login = QStringLiteral("tester\r\nDELE index.htm");
    EXPECT_FALSE(client.open(injected));
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("line break")));

    FtpSettings badHost = plain.settings();
    badHost.host = QStringLiteral("127.0.0.1/../x");
    EXPECT_FALSE(client.open(badHost));

    // The certificate is self-signed: without the test's authority it is refused.
    FtpSettings untrusted = secure.settings();
    untrusted.caFile.clear();
    EXPECT_FALSE(client.open(untrusted));
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << client.errorString().toStdString();

    // The TLS server takes no plain-text login.
    FtpSettings cleartext = secure.settings();
    cleartext.protocol = FtpProtocol::Ftp;
    EXPECT_FALSE(client.open(cleartext));

    // A missing start folder is reported, the connection stays.
    FtpSettings startDir = plain.settings();
    startDir.remoteDir = QStringLiteral("/no/such/folder");
    EXPECT_FALSE(client.open(startDir));
    EXPECT_TRUE(client.isOpen());
    EXPECT_TRUE(client.errorString().startsWith(QStringLiteral("550")));
}

TEST(FtpCommands, UploadRenameDeleteAndNewFolder)
{
    FtpTestServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    makeFixtureTree(server.root());
    const QString local = server.workDir();
    ASSERT_TRUE(writeFile(local + "/one.htm", "<P>one</P>\r\n"));
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7));
    ASSERT_TRUE(writeFile(local + "/two.bin", binary));
    ASSERT_TRUE(writeFile(local + "/caf\u00e9 three.txt", "three"));

    FtpClient client;
    ASSERT_TRUE(client.open(server.settings())) << client.errorString().toStdString();
    ASSERT_TRUE(client.changeDir(QStringLiteral("beta")));
    qint64 maxProgress = -1;
    for (const QString &name : {QStringLiteral("one.htm"), QStringLiteral("two.bin"),
                                QStringLiteral("caf\u00e9 three.txt")})
        ASSERT_TRUE(client.upload(local + '/' + name, name, [&](qint64 done, qint64) {
            maxProgress = qMax(maxProgress, done);
        })) << client.errorString().toStdString();
    EXPECT_EQ(readAll(server.root() + "/beta/one.htm"), QByteArray("<P>one</P>\r\n"));
    EXPECT_EQ(readAll(server.root() + "/beta/two.bin"), binary);
    EXPECT_EQ(readAll(server.root() + "/beta/caf\u00e9 three.txt"), QByteArray("three"));
    EXPECT_EQ(maxProgress, binary.size());
    // The batch went over the connection open() made.
    EXPECT_EQ(client.connectionsMade(), 1);

    // Files that cannot be read fail with a reason, and nothing arrives.
    EXPECT_FALSE(client.upload(local + "/not-there.txt", QStringLiteral("not-there.txt")));
    EXPECT_FALSE(client.errorString().isEmpty());
    EXPECT_FALSE(client.upload(local, QStringLiteral("folder")));
    EXPECT_EQ(client.errorString(), QStringLiteral("it is a folder"));
    EXPECT_FALSE(QFile::exists(server.root() + "/beta/not-there.txt"));
    EXPECT_FALSE(QFile::exists(server.root() + "/beta/folder"));

    ASSERT_TRUE(client.rename(QStringLiteral("one.htm"), QStringLiteral("renamed page.htm")))
        << client.errorString().toStdString();
    EXPECT_TRUE(QFile::exists(server.root() + "/beta/renamed page.htm"));
    EXPECT_FALSE(client.rename(QStringLiteral("gone.htm"), QStringLiteral("x.htm")));
    EXPECT_TRUE(client.errorString().startsWith(QStringLiteral("550")))
        << client.errorString().toStdString();

    ASSERT_TRUE(client.makeDir(QStringLiteral("New Folder")));
    EXPECT_TRUE(QFileInfo(server.root() + "/beta/New Folder").isDir());
    EXPECT_FALSE(client.makeDir(QStringLiteral("New Folder")));
    EXPECT_FALSE(client.errorString().isEmpty());

    ASSERT_TRUE(client.removeFile(QStringLiteral("two.bin")));
    EXPECT_FALSE(QFile::exists(server.root() + "/beta/two.bin"));
    EXPECT_FALSE(client.removeFile(QStringLiteral("two.bin")));
    EXPECT_TRUE(client.errorString().startsWith(QStringLiteral("550")));

    ASSERT_TRUE(client.changeDir(QStringLiteral("/")));
    EXPECT_FALSE(client.removeDir(QStringLiteral("Alpha"))); // not empty
    EXPECT_TRUE(QFileInfo(server.root() + "/Alpha").isDir());
    ASSERT_TRUE(client.removeDir(QStringLiteral("2000s")));
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/2000s"));

    // Fetching replaces the local file only once the whole file has arrived.
    const QString fetched = local + "/fetched.htm";
    ASSERT_TRUE(writeFile(fetched, "keep me"));
    EXPECT_FALSE(client.download(QStringLiteral("missing.htm"), fetched));
    EXPECT_EQ(readAll(fetched), QByteArray("keep me"));
    ASSERT_TRUE(client.download(QStringLiteral("index.htm"), fetched));
    EXPECT_EQ(readAll(fetched), QByteArray(1234, 'h'));
}

TEST(FtpCommands, NamesWithLineBreaksNeverReachTheServer)
{
    FtpTestServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    makeFixtureTree(server.root());
    const QString evilName = QStringLiteral("x\r\nDELE index.htm");
    ASSERT_TRUE(writeFile(server.workDir() + "/line\nbreak.txt", "data"));

    FtpClient client;
    ASSERT_TRUE(client.open(server.settings()));
    EXPECT_FALSE(client.makeDir(evilName));
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("line break")));
    EXPECT_FALSE(client.rename(QStringLiteral("Zed.css"), evilName));
    EXPECT_FALSE(client.removeFile(evilName));
    EXPECT_FALSE(client.changeDir(evilName));
    EXPECT_FALSE(
        client.upload(server.workDir() + "/line\nbreak.txt", QStringLiteral("line\nbreak.txt")));
    EXPECT_TRUE(client.errorString().contains(QStringLiteral("line break")));
    EXPECT_FALSE(client.rename(QStringLiteral("Zed.css"), QStringLiteral("../escape.css")));

    EXPECT_TRUE(QFile::exists(server.root() + "/index.htm"));
    EXPECT_TRUE(QFile::exists(server.root() + "/Zed.css"));
    EXPECT_EQ(QDir(server.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7);
}

TEST(FtpCommands, UploadReplacesAFileOnlyWithAWholeCopy)
{
    struct Case
    {
        const char *what;
        FtpTestServer::Options options;
        bool replaced;
    } cases[] = {
        {"rename allowed", {}, true},
        {"server refuses the rename", {false, false, 0, true}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer server(c.options);
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        ASSERT_TRUE(writeFile(server.root() + "/plain.txt", "published v1"));
        ASSERT_TRUE(writeFile(server.workDir() + "/plain.txt", "published v2, longer"));

        FtpClient client;
        ASSERT_TRUE(client.open(server.settings())) << client.errorString().toStdString();
        const bool uploaded =
            client.upload(server.workDir() + "/plain.txt", QStringLiteral("plain.txt"));
        EXPECT_EQ(uploaded, c.replaced) << client.errorString().toStdString();
        EXPECT_EQ(readAll(server.root() + "/plain.txt"),
                  c.replaced ? QByteArray("published v2, longer") : QByteArray("published v1"));
        if (!c.replaced) {
            EXPECT_TRUE(client.errorString().contains(QStringLiteral("550")))
                << client.errorString().toStdString();
            EXPECT_TRUE(
                client.errorString().contains(QStringLiteral("nothing on the server was changed")));
        }
        EXPECT_EQ(hiddenFiles(server.root()), QStringList());
    }
}

// The session runs the same operations on its worker and reports back.
class FtpSessionTest : public testing::Test
{
protected:
    explicit FtpSessionTest(int throttle = 0)
        : server(FtpTestServer::Options{false, false, throttle})
    {
    }

    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        makeFixtureTree(server.root());
        QObject::connect(&session, &FtpSession::message, [this](const QString &text, bool isError) {
            messages << (isError ? QStringLiteral("error: ") : QString()) + text;
        });
        QObject::connect(
            &session, &FtpSession::listingReady,
            [this](const QString &dir, const std::shared_ptr<const FtpEntryTable> &entries) {
                listedDir = dir;
                listed = entries->toList();
                ++listings;
            });
        QObject::connect(&session, &FtpSession::uploadFinished, [this](const FtpUploadReport &r) {
            report = r;
            finished = true;
        });
        QObject::connect(&session, &FtpSession::uploadProgress,
                         [this](int, int count, qint64 done, qint64 total) {
                             progress << done;
                             progressTotal = total;
                             progressFiles = count;
                         });
    }

    FtpTestServer server;
    FtpSession session;
    QStringList messages;
    QString listedDir;
    QList<FtpEntry> listed;
    int listings = 0;
    FtpUploadReport report;
    bool finished = false;
    QList<qint64> progress;
    qint64 progressTotal = 0;
    int progressFiles = 0;
};

TEST_F(FtpSessionTest, ConnectsReportsAndUploadsABatch)
{
    FtpSettings settings = server.settings();
    settings.remoteDir = QStringLiteral("Alpha");
    session.connectToHost(settings);
    ASSERT_TRUE(waitUntil([&] { return listings == 1 || messages.join('|').contains("error"); }))
        << messages.join('|').toStdString();
    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(listedDir, QStringLiteral("/Alpha"));
    ASSERT_TRUE(waitUntil([&] { return !session.isBusy(); }));
    EXPECT_EQ(messages, QStringList({"Connecting to 127.0.0.1", "Connected to 127.0.0.1",
                                     "Transferring data for /Alpha",
                                     "Transfer completed (5 bytes in 1 files)"}));

    const QString local = server.workDir();
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << local + QStringLiteral("/file%1.txt").arg(i);
        ASSERT_TRUE(writeFile(paths.last(), QByteArray(1000 * (i + 1), char('a' + i))));
    }
    paths.insert(2, local + "/vanished.txt");
    messages.clear();
    ASSERT_TRUE(session.upload(paths));
    // A second batch while the first runs is refused at once.
    EXPECT_FALSE(session.upload({local + "/file0.txt"}));
    EXPECT_EQ(messages.value(0), QStringLiteral("File upload in progress!"));

    ASSERT_TRUE(waitUntil([&] { return finished && listings == 2; }));
    EXPECT_FALSE(session.isUploading());
    EXPECT_EQ(report.uploaded, 5);
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures[0].path, local + "/vanished.txt");
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(progressFiles, 6);
    EXPECT_EQ(progressTotal, 15000);
    EXPECT_EQ(progress.last(), 15000);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readAll(server.root() + QStringLiteral("/Alpha/file%1.txt").arg(i)),
                  QByteArray(1000 * (i + 1), char('a' + i)));
    EXPECT_EQ(listed.size(), 7); // inner.txt, Deeper and the five files
    const QString log = messages.join('|');
    EXPECT_TRUE(log.contains(QStringLiteral("Uploading \"file4.txt\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("error: Could not upload ") + local + "/vanished.txt"))
        << log.toStdString();
    // The password is in no report.
    EXPECT_FALSE(log.contains(QLatin1String(FtpTestServer::kPassword)));

    session.disconnectFromHost();
    EXPECT_FALSE(session.isConnected());
    EXPECT_EQ(messages.last(), QStringLiteral("Not connected"));
}

// Dropped pipes and devices would block the worker or send for ever (so that
// Cancel and Exit wait on it): each is refused at once with the reason, and
// the rest of the batch goes up.
TEST_F(FtpSessionTest, DroppedPipesAndDevicesAreRefusedAtOnce)
{
    session.connectToHost(server.settings());
    ASSERT_TRUE(waitUntil([&] { return listings == 1; })) << messages.join('|').toStdString();
    const QString local = server.workDir();
    const QString pipe = local + "/pipe.htm";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(writeFile(local + "/page.htm", "<P>"));
    messages.clear();
    ::alarm(30); // a hang ends the test instead of holding it
    ASSERT_TRUE(session.upload({pipe, QStringLiteral("/dev/zero"), local + "/page.htm"}));
    ASSERT_TRUE(waitUntil([&] { return finished; }, 15000)) << messages.join('|').toStdString();
    ::alarm(0);
    EXPECT_EQ(report.uploaded, 1);
    ASSERT_EQ(report.failures.size(), 2);
    EXPECT_EQ(report.failures[0].path, pipe);
    EXPECT_EQ(report.failures[1].path, QStringLiteral("/dev/zero"));
    for (const auto &failure : report.failures)
        EXPECT_TRUE(failure.reason.contains(QStringLiteral("not a regular file")))
            << failure.reason.toStdString();
    EXPECT_EQ(readAll(server.root() + "/page.htm"), QByteArray("<P>"));
    EXPECT_FALSE(QFile::exists(server.root() + "/pipe.htm"));
    EXPECT_FALSE(QFile::exists(server.root() + "/zero"));
}

// The server sends and takes 64 KiB a second, so a cancel lands mid-file.
class FtpSlowSessionTest : public FtpSessionTest
{
protected:
    FtpSlowSessionTest() : FtpSessionTest(64 * 1024) {}
};

TEST_F(FtpSessionTest, FailedOperationsAreReportedInTheirWords)
{
    session.connectToHost(server.settings());
    ASSERT_TRUE(waitUntil([&] { return listings == 1; })) << messages.join('|').toStdString();
    messages.clear();
    session.changeDir(QStringLiteral("nowhere"));
    session.removeEntry(QStringLiteral("ghost.txt"), false);
    session.removeEntry(QStringLiteral("Alpha"), true);
    session.makeDir(QStringLiteral("beta"));
    session.renameEntry(QStringLiteral("ghost.txt"), QStringLiteral("x.txt"));
    ASSERT_TRUE(waitUntil([&] { return !session.isBusy(); }));
    const QStringList errors = messages.filter(QStringLiteral("error: "));
    ASSERT_EQ(errors.size(), 5) << messages.join('|').toStdString();
    EXPECT_TRUE(errors[0].startsWith("error: Could not change to directory nowhere (550"));
    EXPECT_TRUE(errors[1].startsWith("error: Could not delete ghost.txt (550"));
    EXPECT_TRUE(errors[2].startsWith("error: Could not delete folder Alpha (550"));
    EXPECT_TRUE(errors[3].startsWith("error: Could not create new folder (550"));
    EXPECT_TRUE(errors[4].startsWith("error: Could not rename ghost.txt (550"));
}

TEST_F(FtpSlowSessionTest, CancelKeepsThePublishedFileAndListsAgain)
{
    session.connectToHost(server.settings());
    ASSERT_TRUE(waitUntil([&] { return listings == 1; }));
    ASSERT_TRUE(writeFile(server.root() + "/slow.bin", "published v1"));
    const QString first = server.workDir() + "/slow.bin";
    const QString second = server.workDir() + "/after.txt";
    ASSERT_TRUE(writeFile(first, QByteArray(4 * 1024 * 1024, 's')));
    ASSERT_TRUE(writeFile(second, "after"));
    ASSERT_TRUE(session.upload({first, second}));
    ASSERT_TRUE(waitUntil([&] { return !progress.isEmpty() && progress.last() > 0; }));
    session.cancel();
    ASSERT_TRUE(waitUntil([&] { return finished; }, 20000));
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.uploaded, 0);
    EXPECT_FALSE(QFile::exists(server.root() + "/after.txt"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Upload cancelled")));
    // The file on the server is the one it had, and no partial copy is left.
    EXPECT_EQ(readAll(server.root() + "/slow.bin"), QByteArray("published v1"));
    EXPECT_EQ(hiddenFiles(server.root()), QStringList());

    // The list is read again by itself, and shows what the server holds.
    ASSERT_TRUE(waitUntil([&] { return listings == 2 && !session.isBusy(); }));
    const FtpEntry *published = find(listed, QStringLiteral("slow.bin"));
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->size, 12);

    // The session goes on working after a cancelled transfer.
    session.refresh();
    ASSERT_TRUE(waitUntil([&] { return listings == 3; }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
