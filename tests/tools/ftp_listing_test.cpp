// The listing parsers against lines real servers send, the sort order of the
// file list, and the names an FTP command must never carry.
#include "tools/ftp/ftp_listing.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <numeric>

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

struct LineCase
{
    const char *what;
    const char *line;
    bool parsed;
    const char *name;
    bool isDir;
    qint64 size;
    QDateTime modified;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.what;
}

// Checks what a parser made of the case's line: whether it took the line,
// and the entry it filled in.
void expectEntry(bool parsed, const FtpEntry &e, const LineCase &c)
{
    ASSERT_EQ(parsed, c.parsed) << c.line;
    if (!c.parsed)
        return;
    EXPECT_EQ(e.name, QString::fromUtf8(c.name));
    EXPECT_EQ(e.isDir, c.isDir);
    EXPECT_EQ(e.size, c.size);
    EXPECT_EQ(e.modified, c.modified);
}

// "Now" for LIST lines that give a time instead of a year.
const QDateTime kNow = utc(2024, 3, 15, 12, 0);

class ListLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(ListLine, Parses)
{
    FtpEntry e;
    const bool parsed = FtpListing::parseListLine(GetParam().line, e, kNow);
    expectEntry(parsed, e, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ServerLines, ListLine,
    testing::Values(
        LineCase{"pyftpdlib old file",
                 "-rw-r--r--   1 owner    group        1234 Jul 04  2019 index.htm", true,
                 "index.htm", false, 1234, utc(2019, 7, 4)},
        LineCase{"pyftpdlib folder", "drwxr-xr-x   2 owner    group        4096 Mar 01 09:05 Alpha",
                 true, "Alpha", true, 0, utc(2024, 3, 1, 9, 5)},
        LineCase{"time in the future means last year",
                 "-rw-r--r--    1 1000     1000           10 Dec 24 18:30 xmas.txt", true,
                 "xmas.txt", false, 10, utc(2023, 12, 24, 18, 30)},
        LineCase{"vsftpd numeric owner, name with blanks",
                 "-rw-r--r--    1 0        0         4294967296 Jan 31  1999 my big file.iso", true,
                 "my big file.iso", false, 4294967296LL, utc(1999, 1, 31)},
        LineCase{"name with a leading blank kept", "-rw-r--r-- 1 u g 5 Feb 02  2001  spaced", true,
                 " spaced", false, 5, utc(2001, 2, 2)},
        LineCase{"no group column", "-rw-r--r-- 1 ftp 77 Aug 08  2008 nogroup.txt", true,
                 "nogroup.txt", false, 77, utc(2008, 8, 8)},
        LineCase{"symbolic link drops its target",
                 "lrwxrwxrwx   1 root root 11 Nov 11  2011 www -> public_html", true, "www", false,
                 11, utc(2011, 11, 11)},
        LineCase{"CRLF line end", "-rw-r--r-- 1 u g 1 Jun 06  2006 crlf.txt\r", true, "crlf.txt",
                 false, 1, utc(2006, 6, 6)},
        LineCase{"IIS DOS folder", "03-12-19  10:15AM       <DIR>          images", true, "images",
                 true, 0, utc(2019, 3, 12, 10, 15)},
        LineCase{"IIS DOS file in the afternoon",
                 "01-15-98  03:04PM                 1234 old page.htm", true, "old page.htm", false,
                 1234, utc(1998, 1, 15, 15, 4)},
        LineCase{"DOS noon and four-digit year", "07-04-2021  12:00PM  99 noon.txt", true,
                 "noon.txt", false, 99, utc(2021, 7, 4, 12, 0)},
        LineCase{"DOS midnight", "07-04-21  12:30AM  1 midnight.txt", true, "midnight.txt", false,
                 1, utc(2021, 7, 4, 0, 30)},
        LineCase{"total line", "total 48", false, "", false, 0, {}},
        LineCase{"empty", "", false, "", false, 0, {}},
        LineCase{"impossible date", "-rw-r--r-- 1 u g 1 Feb 30  2001 bad", false, "", false, 0, {}},
        LineCase{"DOS impossible hour", "07-04-21  13:30PM  1 x.txt", false, "", false, 0, {}},
        LineCase{"garbage", "550 No files found", false, "", false, 0, {}}));

class MlsdLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(MlsdLine, Parses)
{
    FtpEntry e;
    const bool parsed = FtpListing::parseMlsdLine(GetParam().line, e);
    expectEntry(parsed, e, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ServerLines, MlsdLine,
    testing::Values(
        LineCase{"pyftpdlib file",
                 "type=file;size=1234;modify=20190704102031;perm=radfw;unique=803g1; index.htm",
                 true, "index.htm", false, 1234, utc(2019, 7, 4, 10, 20, 31)},
        LineCase{"folder", "type=dir;modify=20240301090500;perm=flcdmpe; Alpha", true, "Alpha",
                 true, 0, utc(2024, 3, 1, 9, 5)},
        LineCase{"upper-case facts and fractions",
                 "Type=File;Size=7;Modify=20200229235959.123; x y", true, "x y", false, 7,
                 utc(2020, 2, 29, 23, 59, 59)},
        LineCase{"name with semicolons and a leading blank",
                 "type=file;size=1;  ;odd;name",
                 true,
                 " ;odd;name",
                 false,
                 1,
                 {}},
        LineCase{
            "current folder", "type=cdir;modify=20240301090500; /home", false, "", false, 0, {}},
        LineCase{"parent folder", "type=pdir; ..", false, "", false, 0, {}},
        LineCase{"bad time", "type=file;size=1;modify=2020; t", true, "t", false, 1, {}},
        LineCase{"no facts", "justaname", false, "", false, 0, {}}));

TEST(FtpListing, WholeRepliesDropNamesThatLeaveTheFolder)
{
    const QByteArray mlsd = "type=cdir; .\r\n"
                            "type=file;size=1; ok.txt\r\n"
                            "type=file;size=1; ../../etc/passwd\r\n"
                            "type=dir; ..\r\n"
                            "type=file;size=2; sub/inner\r\n"
                            "type=file;size=3; stray\rreturn\r\n";
    const QList<FtpEntry> fromMlsd = FtpListing::parseMlsd(mlsd);
    ASSERT_EQ(fromMlsd.size(), 1);
    EXPECT_EQ(fromMlsd[0].name, QStringLiteral("ok.txt"));

    const QByteArray list = "total 3\r\n"
                            "drwxr-xr-x 2 u g 4096 Jan 01  2020 .\r\n"
                            "drwxr-xr-x 2 u g 4096 Jan 01  2020 ..\r\n"
                            "-rw-r--r-- 1 u g 3 Jan 01  2020 a/b\r\n"
                            "-rw-r--r-- 1 u g 3 Jan 01  2020 kept\r\n";
    const QList<FtpEntry> fromList = FtpListing::parseList(list, kNow);
    ASSERT_EQ(fromList.size(), 1);
    EXPECT_EQ(fromList[0].name, QStringLiteral("kept"));
}

// A reply arrives in pieces of any size; every way of cutting it gives the
// entries of the whole reply.
TEST(FtpListing, ParserTakesTheReplyInAnyPieces)
{
    const QByteArray tooLong = "type=file;size=9; " + QByteArray(40000, 'x') + "\r\n";
    const QByteArray reply = "type=cdir; .\r\n"
                             "type=file;size=1;modify=20200101120000; one.txt\r\n"
                             "type=dir;modify=20210203040506; Folder\r\n" +
                             tooLong +
                             "type=file;size=300; after the long line.htm\r\n"
                             "type=file;size=4; last without line end";
    const QStringList expected = {"one.txt", "Folder", "after the long line.htm",
                                  "last without line end"};
    for (int piece : {1, 2, 7, 1000, int(reply.size())}) {
        FtpEntryTable table;
        FtpListing::Parser parser(table, FtpListing::Parser::Format::Mlsd);
        for (qsizetype at = 0; at < reply.size(); at += piece)
            parser.feed(
                QByteArrayView(reply).sliced(at, qMin<qsizetype>(piece, reply.size() - at)));
        parser.finish();
        QStringList names;
        for (const FtpEntry &e : table.toList())
            names << e.name;
        EXPECT_EQ(names, expected) << "pieces of " << piece;
        ASSERT_EQ(table.size(), 4);
        EXPECT_EQ(table.entry(0), (FtpEntry{"one.txt", false, 1, utc(2020, 1, 1, 12)}));
        EXPECT_EQ(table.entry(1), (FtpEntry{"Folder", true, 0, utc(2021, 2, 3, 4, 5, 6)}));
        EXPECT_FALSE(table.modified(3).isValid());
    }
}

TEST(FtpListing, TableKeepsEntriesUpToItsLimitAndCountsThemAll)
{
    FtpEntryTable table(3);
    const QList<FtpEntry> entries = {
        {"a.htm", false, 10, utc(2019, 7, 4)}, {"sub", true, 0, {}},     {"b.zzqx", false, 20, {}},
        {"c.htm", false, 30, utc(2024, 1, 1)}, {"d.txt", false, 40, {}},
    };
    for (const FtpEntry &e : entries)
        table.append(e);
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table.toList(), entries.first(3));
    EXPECT_EQ(table.seen(), 5);
    EXPECT_TRUE(table.isCapped());
    EXPECT_EQ(table.fileCount(), 4);
    EXPECT_EQ(table.totalBytes(), 100);
    for (qsizetype i = 0; i < table.size(); ++i)
        EXPECT_EQ(table.typeText(i), FtpListing::typeText(entries[i].name, entries[i].isDir));
    EXPECT_NE(table.typeIndex(0), table.typeIndex(2));

    // Names are bounded too: a server sending endless long names cannot fill
    // the memory within the entry limit.
    FtpEntryTable names;
    const FtpEntry huge{QString(3 * 1024 * 1024, QLatin1Char('n')), false, 1, {}};
    for (int i = 0; i < 4; ++i)
        names.append(huge);
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.seen(), 4);
    EXPECT_TRUE(names.isCapped());
}

TEST(FtpListing, ShownTimeHasTwoSecondSteps)
{
    const QDateTime shown = FtpListing::shownTime(utc(2019, 7, 4, 10, 20, 31));
    EXPECT_EQ(shown.toUTC(), utc(2019, 7, 4, 10, 20, 30));
    EXPECT_EQ(shown.date().year(), 2019);
    EXPECT_FALSE(FtpListing::shownTime({}).isValid());
}

TEST(FtpListing, NamesAnFtpCommandCannotCarryAreRefused)
{
    struct Case
    {
        QString name;
        bool refused;
    } cases[] = {
        {QStringLiteral("index.htm"), false},
        {QStringLiteral(" spaced name "), false},
        {QStringLiteral("caf\u00e9.txt"), false},
        {QStringLiteral("evil\r\nDELE index.htm"), true},
        {QStringLiteral("line\nbreak"), true},
        {QStringLiteral("cr\r"), true},
        {QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("x"), true},
        {QStringLiteral("../up"), true},
        {QStringLiteral("a/b"), true},
        {QStringLiteral(".."), true},
        {QStringLiteral("."), true},
        {QString(), true},
    };
    for (const Case &c : cases) {
        const QString problem = FtpListing::nameProblem(c.name);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << c.name.toStdString();
        // The message shows the name without the raw line break.
        EXPECT_FALSE(problem.contains(QLatin1Char('\n')) || problem.contains(QLatin1Char('\r')));
    }
}

TEST(FtpListing, TypeTextFallsBackToTheExtension)
{
    EXPECT_EQ(FtpListing::typeText(QStringLiteral("archive.zzqx"), false),
              QStringLiteral("ZZQX File"));
    EXPECT_EQ(FtpListing::typeText(QStringLiteral("README"), false).isEmpty(), false);
    EXPECT_FALSE(FtpListing::typeText(QStringLiteral("page.html"), false).endsWith(" File"));
    EXPECT_FALSE(FtpListing::typeText(QStringLiteral("Alpha"), true).isEmpty());
}

TEST(FtpListing, CompletedTextGroupsThousands)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FtpListing::completedText(1234567, 3),
              QStringLiteral("Transfer completed (1,234,567 bytes in 3 files)"));
    EXPECT_EQ(FtpListing::completedText(0, 0),
              QStringLiteral("Transfer completed (0 bytes in 0 files)"));
}

// The list's order for each column, checked against the sequence a user sees.
TEST(FtpListing, SortOrderPerColumn)
{
    auto dir = [](const char *name) { return FtpEntry{QString::fromUtf8(name), true, 0, {}}; };
    auto file = [](const char *name, qint64 size, QDateTime when) {
        return FtpEntry{QString::fromUtf8(name), false, size, when};
    };
    const QList<FtpEntry> entries = {
        file("index.htm", 1234, utc(2019, 7, 4)),
        dir("beta"),
        file("a.txt", 0, utc(2024, 1, 1)),
        dir(".."),
        dir("Alpha"),
        file("Zed.css", 10, utc(1999, 3, 1)),
        dir("2000s"),
    };
    auto order = [&](FtpListing::SortColumn column) {
        QList<FtpEntry> sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const FtpEntry &a, const FtpEntry &b) {
            return FtpListing::compare(a, FtpListing::typeText(a.name, a.isDir), b,
                                       FtpListing::typeText(b.name, b.isDir), column) < 0;
        });
        QStringList names;
        for (const FtpEntry &e : sorted)
            names << e.name;
        return names.join(QLatin1Char(' '));
    };
    // Folders first, ".." before names starting with a letter or digit, then
    // ordinal order (upper case before lower case).
    EXPECT_EQ(order(FtpListing::SortColumn::Name),
              QStringLiteral(".. 2000s Alpha beta Zed.css a.txt index.htm"));
    // Folders count as -1 by size and keep their listed order among themselves.
    EXPECT_EQ(order(FtpListing::SortColumn::Size),
              QStringLiteral("beta .. Alpha 2000s a.txt Zed.css index.htm"));
    EXPECT_EQ(FtpListing::compare(entries[0], {}, entries[5], {}, FtpListing::SortColumn::Date), 1);
    // Items without a date compare equal to everything.
    EXPECT_EQ(FtpListing::compare(entries[1], {}, entries[0], {}, FtpListing::SortColumn::Date), 0);
    // By type, folders lead (by name) and files follow by their type text.
    const QString byType = order(FtpListing::SortColumn::Type);
    EXPECT_TRUE(byType.startsWith(QStringLiteral(".. 2000s Alpha beta "))) << byType.toStdString();

    // The compact table sorts its entries the same way (the date is left out:
    // undated entries equal all others, so no one order is right).
    FtpEntryTable table;
    for (const FtpEntry &e : entries)
        if (e.name != QLatin1String(".."))
            table.append(e);
    for (auto column : {FtpListing::SortColumn::Name, FtpListing::SortColumn::Size,
                        FtpListing::SortColumn::Type}) {
        QList<qsizetype> rows(table.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
            FtpListing::FileType scratchA, scratchB;
            return FtpListing::compareKeys(table.sortKey(a, true, scratchA),
                                           table.sortKey(b, true, scratchB), column) < 0;
        });
        QStringList names;
        for (qsizetype row : rows)
            names << table.name(row).toString();
        QStringList expected = order(column).split(QLatin1Char(' '));
        expected.removeAll(QStringLiteral(".."));
        EXPECT_EQ(names, expected) << int(column);
    }
}

} // namespace
