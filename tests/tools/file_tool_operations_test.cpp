#include "tools/file_tool/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A source and a target folder in a temporary tree, with the trash (and the
// home folder the trash is chosen by) inside the same tree.
class FileOperations : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_home = qgetenv("HOME");
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", m_root.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(path("data")));
        ASSERT_TRUE(QDir().mkpath(path("src")));
        ASSERT_TRUE(QDir().mkpath(path("dst")));
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    FileOperationRequest request(FileOperation operation, const QString &name,
                                 const QString &target = QString()) const
    {
        return {operation, path("src"), name, target.isNull() ? path("dst") : target};
    }
    // Everything in a folder, hidden files included, so leftovers show.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QTemporaryDir m_root;
    QByteArray m_home;
    QByteArray m_dataHome;
};

TEST_F(FileOperations, CopyAndMoveWriteTheTarget)
{
    write(path("src/a.htm"), "page a");
    write(path("src/b.htm"), "page b");

    const FileOperationResult copied = runFileOperation(request(FileOperation::Copy, "a.htm"));
    EXPECT_TRUE(copied.ok) << copied.reason.toStdString();
    EXPECT_EQ(read(path("dst/a.htm")), "page a");
    EXPECT_EQ(read(path("src/a.htm")), "page a");

    const FileOperationResult moved = runFileOperation(request(FileOperation::Move, "b.htm"));
    EXPECT_TRUE(moved.ok) << moved.reason.toStdString();
    EXPECT_EQ(read(path("dst/b.htm")), "page b");
    EXPECT_FALSE(QFile::exists(path("src/b.htm")));
    EXPECT_EQ(entries(path("dst")), QStringList({"a.htm", "b.htm"}));
}

// An existing target is replaced only when the caller says so; otherwise both
// files stay as they were.
TEST_F(FileOperations, ExistingTargetIsReplacedOnlyWhenAllowed)
{
    for (FileOperation operation : {FileOperation::Copy, FileOperation::Move}) {
        SCOPED_TRACE(fileOperationMessage(operation, true).toStdString());
        write(path("src/a.htm"), "new");
        write(path("dst/a.htm"), "old");
        const FileOperationRequest r = request(operation, "a.htm");
        EXPECT_TRUE(fileOperationWouldReplace(r));

        const FileOperationResult refused = runFileOperation(r, false);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.reason.isEmpty());
        EXPECT_EQ(read(path("dst/a.htm")), "old");
        EXPECT_EQ(read(path("src/a.htm")), "new");

        const FileOperationResult replaced = runFileOperation(r, true);
        EXPECT_TRUE(replaced.ok) << replaced.reason.toStdString();
        EXPECT_EQ(read(path("dst/a.htm")), "new");
        EXPECT_EQ(QFile::exists(path("src/a.htm")), operation == FileOperation::Copy);
        // The copy went through a temporary file; none may be left behind.
        EXPECT_EQ(entries(path("dst")), QStringList({"a.htm"}));
    }
}

// With the same folder as source and target, "replacing" the target would
// destroy the only copy.
TEST_F(FileOperations, SourceIsNeverReplacedByItself)
{
    write(path("src/a.htm"), "only copy");
    for (FileOperation operation : {FileOperation::Copy, FileOperation::Move}) {
        SCOPED_TRACE(fileOperationMessage(operation, true).toStdString());
        const FileOperationRequest r = request(operation, "a.htm", path("src"));
        EXPECT_FALSE(fileOperationWouldReplace(r));
        const FileOperationResult result = runFileOperation(r, true);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.reason.isEmpty());
        EXPECT_EQ(read(path("src/a.htm")), "only copy");
        EXPECT_EQ(entries(path("src")), QStringList({"a.htm"}));
    }
}

TEST_F(FileOperations, DeleteMovesTheFileToTheTrash)
{
    write(path("src/a.htm"), "kept in the trash");
    const FileOperationResult result = runFileOperation(request(FileOperation::Delete, "a.htm"));
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path("src/a.htm")));
    EXPECT_EQ(read(path("data/Trash/files/a.htm")), "kept in the trash");
    EXPECT_TRUE(QFile::exists(path("data/Trash/info/a.htm.trashinfo")));
}

TEST_F(FileOperations, RenameTakesANameOrAFullPath)
{
    write(path("src/a.htm"), "a");
    FileOperationResult result = runFileOperation(request(FileOperation::Rename, "a.htm", "b.htm"));
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(entries(path("src")), QStringList({"b.htm"}));

    result = runFileOperation(request(FileOperation::Rename, "b.htm", path("dst/c.htm")));
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(entries(path("src")), QStringList());
    EXPECT_EQ(read(path("dst/c.htm")), "a");

    // Confirming the proposed name unchanged is not an error.
    write(path("src/d.htm"), "d");
    result = runFileOperation(request(FileOperation::Rename, "d.htm", path("src/d.htm")));
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(read(path("src/d.htm")), "d");
}

// Each failure reports a reason and leaves every file where it was.
TEST_F(FileOperations, FailuresGiveAReasonAndKeepTheFiles)
{
    struct Case
    {
        const char *name;
        std::function<void(FileOperations &)> prepare;
        FileOperation operation;
        const char *file;
        QString target; // relative to the tree; empty: the dst folder
        const char *reason;
    };
    const Case cases[] = {
        {"copy of a missing file",
         [](FileOperations &) {},
         FileOperation::Copy,
         "none.htm",
         {},
         "No such file"},
        {"move of a missing file",
         [](FileOperations &) {},
         FileOperation::Move,
         "none.htm",
         {},
         "No such file"},
        {"delete of a missing file",
         [](FileOperations &) {},
         FileOperation::Delete,
         "none.htm",
         {},
         "No such file"},
        {"rename of a missing file", [](FileOperations &) {}, FileOperation::Rename, "none.htm",
         "x.htm", "No such file"},
        {"copy into a missing folder", [](FileOperations &t) { write(t.path("src/a.htm"), "a"); },
         FileOperation::Copy, "a.htm", "gone", "does not exist"},
        {"move into a missing folder", [](FileOperations &t) { write(t.path("src/a.htm"), "a"); },
         FileOperation::Move, "a.htm", "gone", "does not exist"},
        {"move onto a folder",
         [](FileOperations &t) {
             write(t.path("src/a.htm"), "a");
             QDir().mkpath(t.path("dst/a.htm/inner"));
         },
         FileOperation::Move,
         "a.htm",
         {},
         "folder"},
        {"move of a folder",
         [](FileOperations &t) { QDir().mkpath(t.path("src/sub.htm")); },
         FileOperation::Move,
         "sub.htm",
         {},
         "not a file"},
        {"copy of a named pipe",
         [](FileOperations &t) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.path("src/pipe.htm")).constData(), 0600), 0);
         },
         FileOperation::Copy,
         "pipe.htm",
         {},
         "not a regular file"},
        {"rename onto an existing file",
         [](FileOperations &t) {
             write(t.path("src/a.htm"), "a");
             write(t.path("src/b.htm"), "b");
         },
         FileOperation::Rename, "a.htm", "src/b.htm", "already exists"},
        {"rename to nothing", [](FileOperations &t) { write(t.path("src/a.htm"), "a"); },
         FileOperation::Rename, "a.htm", "  ", "empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("src")).removeRecursively();
        QDir(path("dst")).removeRecursively();
        QDir().mkpath(path("src"));
        QDir().mkpath(path("dst"));
        c.prepare(*this);
        const QStringList sourceBefore = entries(path("src"));
        const QStringList targetBefore = entries(path("dst"));

        QString target = path("dst");
        if (c.operation == FileOperation::Rename)
            target = c.target.trimmed().isEmpty() ? c.target : path(c.target);
        else if (!c.target.isEmpty())
            target = path(c.target);
        const FileOperationRequest r = request(c.operation, c.file, target);
        EXPECT_FALSE(fileOperationWouldReplace(r));
        const FileOperationResult result = runFileOperation(r, true);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.reason.contains(QLatin1String(c.reason))) << result.reason.toStdString();
        EXPECT_EQ(entries(path("src")), sourceBefore);
        EXPECT_EQ(entries(path("dst")), targetBefore);
        if (sourceBefore.contains("a.htm")) {
            EXPECT_EQ(read(path("src/a.htm")), "a");
        }
    }
}

// Between file systems a move is a copy followed by removing the original.
TEST_F(FileOperations, MoveAcrossFileSystems)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/pagelorn-file-tool-XXXXXX"));
    if (!other.isValid() ||
        QStorageInfo(other.path()).rootPath() == QStorageInfo(m_root.path()).rootPath())
        GTEST_SKIP() << "no second file system to move to";

    write(path("src/a.htm"), "travels");
    write(path("src/b.htm"), "replaces");
    write(other.filePath("b.htm"), "old");

    FileOperationResult result =
        runFileOperation(request(FileOperation::Move, "a.htm", other.path()));
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path("src/a.htm")));
    EXPECT_EQ(read(other.filePath("a.htm")), "travels");

    result = runFileOperation(request(FileOperation::Move, "b.htm", other.path()), true);
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path("src/b.htm")));
    EXPECT_EQ(read(other.filePath("b.htm")), "replaces");
    EXPECT_EQ(entries(other.path()), QStringList({"a.htm", "b.htm"}));
}

// A move to another file system keeps what a rename would: the times and mode
// of a file, and a link stays a link (even one pointing nowhere).
TEST_F(FileOperations, MoveAcrossFileSystemsKeepsTimesModesAndLinks)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/pagelorn-file-tool-XXXXXX"));
    struct stat here = {}, there = {};
    if (!other.isValid() || ::stat(QFile::encodeName(m_root.path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to (/dev/shm is on the same one)";

    write(path("src/page.htm"), "dated");
    write(path("elsewhere.htm"), "pointed at");
    const QByteArray page = QFile::encodeName(path("src/page.htm"));
    ASSERT_EQ(::chmod(page.constData(), 0640), 0);
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, page.constData(), times, 0), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("elsewhere.htm")).constData(),
                        QFile::encodeName(path("src/link.htm")).constData()),
              0);
    ASSERT_EQ(::symlink("nowhere.htm", QFile::encodeName(path("src/dangling.htm")).constData()), 0);

    for (const char *name : {"page.htm", "link.htm", "dangling.htm"}) {
        SCOPED_TRACE(name);
        const FileOperationResult result =
            runFileOperation(request(FileOperation::Move, name, other.path()));
        EXPECT_TRUE(result.ok) << result.reason.toStdString();
        EXPECT_FALSE(QFileInfo(path("src/") + name).exists() ||
                     QFileInfo(path("src/") + name).isSymLink());
    }

    struct stat moved = {};
    ASSERT_EQ(::lstat(QFile::encodeName(other.filePath("page.htm")).constData(), &moved), 0);
    EXPECT_EQ(moved.st_mode & 07777, 0640u);
    EXPECT_EQ(moved.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(moved.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(read(other.filePath("page.htm")), "dated");

    EXPECT_TRUE(QFileInfo(other.filePath("link.htm")).isSymLink());
    EXPECT_EQ(QFileInfo(other.filePath("link.htm")).symLinkTarget(), path("elsewhere.htm"));
    EXPECT_EQ(read(path("elsewhere.htm")), "pointed at");
    EXPECT_TRUE(QFileInfo(other.filePath("dangling.htm")).isSymLink());
    char target[64] = {};
    EXPECT_EQ(::readlink(QFile::encodeName(other.filePath("dangling.htm")).constData(), target,
                         sizeof target - 1),
              ssize_t(strlen("nowhere.htm")));
    EXPECT_STREQ(target, "nowhere.htm");
    // Nothing else arrived (a dangling link is listed as a system entry).
    EXPECT_EQ(QDir(other.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name),
              QStringList({"dangling.htm", "link.htm", "page.htm"}));
}

// A small file system of its own, mounted for the test (which needs root).
class FullDisk : public FileOperations
{
public:
    void SetUp() override
    {
        FileOperations::SetUp();
        m_mount = QFile::encodeName(path("full"));
        ASSERT_TRUE(QDir().mkpath(path("full")));
        if (::mount("tmpfs", m_mount.constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno)
                         << "); the full-disk case needs root";
        m_mounted = true;
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(m_mount.constData(), MNT_DETACH);
        FileOperations::TearDown();
    }

    QByteArray m_mount;
    bool m_mounted = false;
};

TEST_F(FullDisk, CopyAndMoveReportNoSpaceAndKeepTheFiles)
{
    // One to add, one to replace an existing file there.
    write(path("src/big.htm"), QByteArray(512 * 1024, 'x'));
    write(path("src/old.htm"), QByteArray(512 * 1024, 'x'));
    write(path("full/old.htm"), "old");
    for (FileOperation operation : {FileOperation::Copy, FileOperation::Move}) {
        SCOPED_TRACE(fileOperationMessage(operation, false).toStdString());
        for (const char *name : {"big.htm", "old.htm"}) {
            const FileOperationResult result =
                runFileOperation(request(operation, name, path("full")), true);
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.reason.contains(QStringLiteral("No space left on device")))
                << result.reason.toStdString();
            EXPECT_EQ(read(path("src/") + name), QByteArray(512 * 1024, 'x'));
        }
        EXPECT_EQ(entries(path("full")), QStringList{"old.htm"});
        EXPECT_EQ(read(path("full/old.htm")), "old");
    }
}

} // namespace
