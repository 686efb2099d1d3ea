#include "shell/errors.h"
#include "shell/user_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Every way of reading a file the user named, each with the same refusals.
struct Reader
{
    const char *name;
    std::function<QByteArray(const QString &)> read;
};

const Reader readers[] = {
    {"stat only",
     [](const QString &path) {
         UserFiles::checkReadable(path);
         return QByteArray("checked");
     }},
    {"descriptor",
     [](const QString &path) {
         const int fd = UserFiles::openForReading(path);
         char buffer[64] = {};
         const ssize_t n = ::read(fd, buffer, sizeof buffer);
         ::close(fd);
         return QByteArray(buffer, int(qMax<ssize_t>(n, 0)));
     }},
    {"QFile",
     [](const QString &path) {
         QFile file;
         UserFiles::openForReading(file, path);
         return file.readAll();
     }},
    {"whole file", [](const QString &path) { return UserFiles::readAll(path); }},
};

class UserFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(path("folder")));
        QFile page(path("page.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<P>");
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(UserFilesTest, RefusesAllButRegularFilesAtOnceWithTheReason)
{
    // A listening socket is a file-system entry too.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    const struct
    {
        const char *name;
        QString path;
        QString message;
        QString reason;
    } cases[] = {
        {"named pipe", path("pipe"), "\"" + path("pipe") + "\" is not a regular file",
         "It is not a regular file (it is a device, pipe or socket)."},
        {"device", "/dev/zero", "\"/dev/zero\" is not a regular file",
         "It is not a regular file (it is a device, pipe or socket)."},
        {"socket", path("socket"), "\"" + path("socket") + "\" is not a regular file",
         "It is not a regular file (it is a device, pipe or socket)."},
        {"folder", path("folder"), "\"" + path("folder") + "\" is a folder, not a file.",
         "It is a folder, not a file."},
        {"missing", path("none.htm"), "Cannot open file \"" + path("none.htm") + "\".",
         "No such file or directory"},
    };
    // A pipe nobody writes to or an endless device must not hold the test.
    ::alarm(20);
    for (const Reader &reader : readers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
            try {
                reader.read(c.path);
                ADD_FAILURE() << "read " << c.path.toStdString();
            } catch (const FileError &e) {
                EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
                EXPECT_TRUE(e.reason().startsWith(c.reason)) << e.reason().toStdString();
            }
        }
    }
    ::alarm(0);
    ::close(sock);
}

TEST_F(UserFilesTest, ReadsRegularFilesAndLinksToThem)
{
    ASSERT_EQ(::symlink("page.htm", QFile::encodeName(path("link.htm")).constData()), 0);
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        for (const char *name : {"page.htm", "link.htm"}) {
            const QByteArray got = reader.read(path(name));
            EXPECT_TRUE(got == "<P>" || got == "checked") << got.toStdString();
        }
    }
    // What is handed out reads in blocking mode, as any file would.
    const int fd = UserFiles::openForReading(path("page.htm"));
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

} // namespace
