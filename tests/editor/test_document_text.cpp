#include "editor/document_text.h"
#include "shell/errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DocumentText;

struct EolCase
{
    const char *name;
    QByteArray text;
    Eol expected;
};

class DetectEol : public ::testing::TestWithParam<EolCase>
{
};

TEST_P(DetectEol, FindsTheFirstLineBreak)
{
    EXPECT_EQ(detectEol(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DetectEol,
    ::testing::Values(EolCase{"empty", "", Eol::CrLf}, EolCase{"no_break", "abc", Eol::CrLf},
                      EolCase{"crlf", "a\r\nb\nc", Eol::CrLf}, EolCase{"lf", "a\nb\r\n", Eol::Lf},
                      EolCase{"cr", "a\rb\r\n", Eol::Cr}, EolCase{"cr_at_end", "a\r", Eol::Cr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConvertEol, InsertedTextFollowsTheDocument)
{
    EXPECT_EQ(convertEol("a\r\nb\r\n", Eol::Lf), QByteArray("a\nb\n"));
    EXPECT_EQ(convertEol("a\r\nb", Eol::Cr), QByteArray("a\rb"));
    EXPECT_EQ(convertEol("a\r\nb", Eol::CrLf), QByteArray("a\r\nb"));
}

TEST(EncodeForDocument, EightBitDocumentsGetReferencesForWideCharacters)
{
    EXPECT_EQ(encodeForDocument(QStringLiteral("caf\u00e9"), false), QByteArray("caf\xe9"));
    EXPECT_EQ(encodeForDocument(QStringLiteral("\u20ac1"), false), QByteArray("&#8364;1"));
    EXPECT_EQ(encodeForDocument(QString::fromUtf8("\xF0\x9F\x98\x80"), false),
              QByteArray("&#128512;"));
    EXPECT_EQ(encodeForDocument(QStringLiteral("\u20ac"), true), QByteArray("\xe2\x82\xac"));
}

TEST(DeclaredCharset, ReadsTheMetaDeclarationsOfAPage)
{
    EXPECT_EQ(declaredCharset("<HTML><HEAD><META CHARSET=\"UTF-8\">"), QByteArray("utf-8"));
    EXPECT_EQ(declaredCharset("<meta http-equiv='Content-Type' content='text/html; "
                              "charset=ISO-8859-1'>"),
              QByteArray("iso-8859-1"));
    EXPECT_EQ(declaredCharset("<P>charset=utf-8 in the text</P>"), QByteArray());
    EXPECT_EQ(declaredCharset("<P>no declaration</P>"), QByteArray());
    EXPECT_TRUE(isLatin1Charset("windows-1252"));
    EXPECT_FALSE(isLatin1Charset("windows-1251"));
    EXPECT_EQ(encodeForDocument(QStringLiteral("\u00e9\u20ac"), false, true),
              QByteArray("&#233;&#8364;"));
}

TEST(IsValidUtf8, TellsUtf8FromOtherBytes)
{
    EXPECT_TRUE(isValidUtf8("plain ascii"));
    EXPECT_TRUE(isValidUtf8("caf\xc3\xa9"));
    EXPECT_FALSE(isValidUtf8("caf\xe9"));
    EXPECT_FALSE(isValidUtf8("\xc3"));
    EXPECT_FALSE(isValidUtf8("\xc0\xaf")) << "overlong";
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80")) << "surrogate";
    EXPECT_TRUE(isValidUtf8("\xf0\x9f\x98\x80"));
}

// ASCII is skipped eight bytes at a time: a character past ASCII is still
// seen wherever it falls against those blocks, including the last bytes.
TEST(IsValidUtf8, SeesEveryByteAroundAsciiRuns)
{
    for (int at = 0; at < 20; ++at) {
        QByteArray text(20, 'a');
        text[at] = '\xe9';
        EXPECT_FALSE(isValidUtf8(text)) << "lone Latin-1 byte at " << at;
        QByteArray utf8(20, 'a');
        utf8.insert(at, "\xc3\xa9");
        EXPECT_TRUE(isValidUtf8(utf8)) << "two-byte character at " << at;
        EXPECT_FALSE(isValidUtf8(utf8.left(at + 1))) << "cut after its first byte at " << at;
    }
}

TEST(DefaultPage, HasFifteenLinesWithTheCreditLink)
{
    const QString page = defaultPage();
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("<HTML>"));
    EXPECT_EQ(lines[2], QStringLiteral("<TITLE>Type_Document_Title_here </TITLE>"));
    EXPECT_EQ(lines[3], QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Pagelorn\">"));
    EXPECT_EQ(lines[7], QStringLiteral("<!-- Text here -->"));
    EXPECT_EQ(lines[10],
              QStringLiteral("<P ALIGN=\"center\"><FONT FACE=\"verdana\" SIZE=\"2;\"><A"));
    EXPECT_TRUE(lines[11].startsWith(QStringLiteral("HREF=\"https://")));
    EXPECT_TRUE(
        lines[11].endsWith(QStringLiteral("\" TARGET=\"_blank\">This site is made by Pagelorn 4")));
    EXPECT_EQ(lines[14], QStringLiteral("</HTML>"));
    EXPECT_EQ(page.count(QStringLiteral("\r\n")), 14);
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // The credit link is the same three lines, each followed by a line break.
    EXPECT_TRUE(page.contains(creditLink()));
    EXPECT_EQ(creditLink().count(QStringLiteral("\r\n")), 3);
}

TEST(Files, AtomicWriteReplacesAndReadGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.htm"));
    QByteArray bytes("x\0y\r\n\xff\xfe\rz\n", 11);
    writeFileAtomic(path, bytes);
    EXPECT_EQ(readFile(path), bytes);
    writeFileAtomic(path, "second");
    EXPECT_EQ(readFile(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

TEST(Files, FailuresNameTheFileAndLeaveTheOldOne)
{
    QTemporaryDir dir;
    EXPECT_THROW(readFile(dir.filePath(QStringLiteral("missing.htm"))), FileError);
    EXPECT_THROW(readFile(dir.path()), FileError);
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    const QString path = ro + QStringLiteral("/keep.htm");
    writeFileAtomic(path, "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(ro).isWritable())
        GTEST_SKIP() << "running as a user who can write anywhere";
    try {
        writeFileAtomic(path, "new");
        FAIL() << "write of a read-only file in a read-only folder succeeded";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path));
        EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(EACCES))));
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    // A file the user may write is saved even where no new file can be made.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFileAtomic(path, "new");
    EXPECT_EQ(readFile(path), QByteArray("new"));
    QFile::setPermissions(ro,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::lstat(local(path).constData(), &st);
    return st;
}

} // namespace

TEST(Files, SavingKeepsModeOwnerLinksAndIdentity)
{
    QTemporaryDir dir;
    // Mode with the set-group-id bit: replaced by a new file, it must come back.
    const QString moded = dir.filePath(QStringLiteral("moded.htm"));
    writeFileAtomic(moded, "old");
    ASSERT_EQ(::chmod(local(moded).constData(), 02640), 0);
    writeFileAtomic(moded, "new");
    EXPECT_EQ(statOf(moded).st_mode & 07777, 02640u);

    // A second hard link shows the new text too.
    const QString linked = dir.filePath(QStringLiteral("linked.htm"));
    const QString otherName = dir.filePath(QStringLiteral("other-name.htm"));
    writeFileAtomic(linked, "old");
    ASSERT_EQ(::link(local(linked).constData(), local(otherName).constData()), 0);
    writeFileAtomic(linked, "new text");
    EXPECT_EQ(readFile(otherName), QByteArray("new text"));
    EXPECT_EQ(statOf(linked).st_ino, statOf(otherName).st_ino);

    // Saving through a symbolic link writes the file it points at.
    const QString alias = dir.filePath(QStringLiteral("alias.htm"));
    ASSERT_EQ(::symlink("moded.htm", local(alias).constData()), 0);
    writeFileAtomic(alias, "through the link");
    EXPECT_TRUE(S_ISLNK(statOf(alias).st_mode));
    EXPECT_EQ(readFile(moded), QByteArray("through the link"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "no temporary or safety file left behind";

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    const QString owned = dir.filePath(QStringLiteral("owned.htm"));
    writeFileAtomic(owned, "old");
    ASSERT_EQ(::chown(local(owned).constData(), 4321, 4322), 0);
    writeFileAtomic(owned, "new");
    EXPECT_EQ(statOf(owned).st_uid, 4321u);
    EXPECT_EQ(statOf(owned).st_gid, 4322u);
    EXPECT_EQ(readFile(owned), QByteArray("new"));
}

TEST(Files, OnlyRegularFilesAreOpenedAndAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(local(fifo).constData(), 0600), 0);
    // Opening a pipe nobody writes to must not wait for a writer.
    ::alarm(20);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        try {
            readFile(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(path));
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a regular file")))
                << e.message().toStdString();
        }
    }
    ::alarm(0);
    EXPECT_THROW(writeFileAtomic(fifo, "x"), FileError);
}

TEST(Files, WriteFailuresGiveTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.htm"));
    writeFileAtomic(path, "old");
    // A file-size limit makes writes fail the way a full disk does.
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        writeFileAtomic(path, QByteArray(4096, 'x'));
    } catch (const FileError &e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(path));
    EXPECT_EQ(readFile(path), QByteArray("old"));
}
