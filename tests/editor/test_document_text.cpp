#include "editor/document_text.h"
#include "shell/errors.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(DefaultPage, HasFifteenLinesWithTheCreditLink)
{
    const QString page = defaultPage();
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("<HTML>"));
    EXPECT_EQ(lines[2], QStringLiteral("<TITLE>Type_Document_Title_here </TITLE>"));
    EXPECT_EQ(lines[3], QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Pagelorn\">"));
    EXPECT_EQ(lines[7], QStringLiteral("<!-- Text here -->"));
    EXPECT_EQ(lines[10], QStringLiteral("<P ALIGN=\"center\"><FONT FACE=\"verdana\" SIZE=\"2;\"><A"));
    EXPECT_TRUE(lines[11].startsWith(QStringLiteral("HREF=\"https://")));
    EXPECT_TRUE(lines[11].endsWith(QStringLiteral("\" TARGET=\"_blank\">This site is made by Pagelorn 4")));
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
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(ro).isWritable())
        GTEST_SKIP() << "running as a user who can write anywhere";
    try {
        writeFileAtomic(path, "new");
        FAIL() << "write into a read-only folder succeeded";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(path));
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
}
