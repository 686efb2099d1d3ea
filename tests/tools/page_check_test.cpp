#include "shell/settings_store.h"
#include "tools/check/check_runner.h"
#include "tools/check/check_settings.h"
#include "tools/check/page_check.h"
#include "tools/check/tidy_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using PageCheck::Kind::MissingAnchor;
using PageCheck::Kind::MissingFile;

const QString Fixtures = QStringLiteral(PAGELORN_CHECK_FIXTURES);

struct Row
{
    int line;
    QString kind;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &r, std::ostream *os)
{
    *os << r.line << ':' << r.kind.toStdString();
}

std::vector<Row> rows(const PageCheck::FileReport &report)
{
    std::vector<Row> out;
    for (const PageCheck::Problem &p : report.problems)
        out.push_back({p.line, p.kind});
    return out;
}

PageCheck::FileReport checkFile(const QString &path, const PageCheck::Options &options = {})
{
    PageCheck::TargetCache cache;
    const auto report = PageCheck::checkFile(path, {}, options, cache);
    EXPECT_TRUE(report.has_value());
    return report.value_or(PageCheck::FileReport{});
}

PageCheck::FileReport checkText(const QByteArray &text, const QString &path = {},
                                const HtmlTidy::Control &control = {})
{
    PageCheck::TargetCache cache;
    PageCheck::PageInput page;
    page.bytes = text;
    page.path = path;
    const auto report = PageCheck::checkPage(page, {}, cache, control);
    return report.value_or(PageCheck::FileReport{});
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ---- the fixtures: each fault gives its row, the good page none ------------

struct FixtureCase
{
    const char *file;
    std::vector<Row> expected;
};

void PrintTo(const FixtureCase &c, std::ostream *os)
{
    *os << c.file;
}

class Fixture : public testing::TestWithParam<FixtureCase>
{
};

TEST_P(Fixture, GivesItsRows)
{
    EXPECT_EQ(rows(checkFile(Fixtures + '/' + QLatin1String(GetParam().file))),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Fixture,
    testing::Values(FixtureCase{"good.html", {}},
                    FixtureCase{"unclosed.html", {{7, "MISSING_ENDTAG_FOR"}}},
                    FixtureCase{"duplicate_id.html", {{8, "ANCHOR_NOT_UNIQUE"}}},
                    FixtureCase{"bad_attribute.html", {{8, "PROPRIETARY_ATTRIBUTE"}}},
                    FixtureCase{"missing_image.html", {{8, MissingFile}}},
                    FixtureCase{"missing_anchor.html", {{8, MissingAnchor}, {9, MissingAnchor}}}),
    [](const auto &info) {
        return QString::fromLatin1(info.param.file).section('.', 0, 0).toStdString();
    });

TEST(PageCheck, IgnoredKindsAreNotReported)
{
    PageCheck::Options options;
    options.ignoredKinds = {QStringLiteral("missing_endtag_for")};
    EXPECT_TRUE(checkFile(Fixtures + "/unclosed.html", options).problems.isEmpty());
}

TEST(PageCheck, ColumnsCountCharactersNotBytesOrTabStops)
{
    // '<' of <blink> is the sixth character: "<p>", "é", a tab.
    const auto report = checkText("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                                  "<p>\xc3\xa9\t<blink>x</blink></p></body></html>\n");
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_EQ(report.problems.first().kind, QLatin1String("PROPRIETARY_ELEMENT"));
    EXPECT_EQ(report.problems.first().line, 3);
    EXPECT_EQ(report.problems.first().column, 6);
}

TEST(PageCheck, DoctypeChoosesTheRules)
{
    // <center> is fine in HTML 4 Transitional, obsolete in HTML5.
    const QByteArray body =
        "<html><head><title>t</title></head><body><center>x</center></body></html>\n";
    const auto html5 = checkText("<!DOCTYPE html>\n" + body);
    const auto html4 =
        checkText("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n" + body);
    const auto none = checkText(body);
    EXPECT_EQ(rows(html5), (std::vector<Row>{{2, "REMOVED_HTML5"}}));
    EXPECT_EQ(rows(html4), std::vector<Row>{});
    EXPECT_EQ(rows(none), (std::vector<Row>{{1, "MISSING_DOCTYPE"}, {1, "REMOVED_HTML5"}}));
}

TEST(PageCheck, EveryResourceAttributeIsChecked)
{
    QTemporaryDir dir;
    write(dir.filePath("there.png"), "x");
    const QByteArray page =
        "<!DOCTYPE html>\n<html><head><title>t</title></head>\n"
        "<body background=\"gone-bg.png\">\n"
        "<form action=\"gone.cgi\"></form>\n"
        "<object data=\"gone.swf\"></object>\n"
        "<video poster=\"gone-poster.jpg\" src=\"there.png\"></video>\n"
        "<img alt=\"\" srcset=\"there.png 1x, data:image/png;base64,AA,BB 2x, gone-2x.png 2x\">\n"
        "<a href=\"there.png?size=2#x\">q</a>\n"
        "</body></html>\n";
    write(dir.filePath("page.html"), page);
    QStringList missing;
    for (const auto &p : checkFile(dir.filePath("page.html")).problems)
        if (p.kind == QLatin1String(MissingFile))
            missing << p.message.section('"', 1, 1);
    EXPECT_EQ(missing, (QStringList{"gone-bg.png", "gone.cgi", "gone.swf", "gone-poster.jpg",
                                    "gone-2x.png"}));
}

TEST(PageCheck, BaseHrefMovesWhereLinksStart)
{
    QTemporaryDir dir;
    write(dir.filePath("sub/pic.png"), "x");
    write(dir.filePath("page.html"), "<!DOCTYPE html>\n<html><head><title>t</title>"
                                     "<base href=\"sub/\"></head>\n"
                                     "<body><img alt=\"\" src=\"pic.png\"></body></html>\n");
    EXPECT_EQ(rows(checkFile(dir.filePath("page.html"))), std::vector<Row>{});
}

TEST(PageCheck, APageNeverSavedChecksOnlyItsFragments)
{
    const auto report =
        checkText("<!DOCTYPE html>\n<html><head><title>t</title></head>\n"
                  "<body><img alt=\"\" src=\"nowhere.png\">\n"
                  "<a href=\"#a\" id=\"a\">a</a> <a href=\"#b\">b</a></body></html>\n");
    EXPECT_EQ(rows(report), (std::vector<Row>{{4, MissingAnchor}}));
}

TEST(PageCheck, LinksToPipesAndDevicesAreOnlyStated)
{
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.html")).constData(), 0600), 0);
    // Opening the pipe would block this test for good.
    write(dir.filePath("page.html"), "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>"
                                     "<a href=\"pipe.html#x\">p</a> <a href=\"/dev/null#y\">n</a>"
                                     " <a href=\"file:///dev/zero\">z</a></body></html>\n");
    EXPECT_EQ(rows(checkFile(dir.filePath("page.html"))), std::vector<Row>{});
}

TEST(PageCheck, BadInputGivesOneClearRow)
{
    QTemporaryDir dir;
    write(dir.filePath("binary.html"), QByteArray("GIF89a\0\0\x01", 9));
    const auto binary = checkFile(dir.filePath("binary.html"));
    EXPECT_EQ(rows(binary), (std::vector<Row>{{0, "NOT_TEXT"}}));
    const auto unreadable = checkFile(dir.filePath("absent.html"));
    EXPECT_EQ(rows(unreadable), (std::vector<Row>{{0, "UNREADABLE"}}));
}

TEST(PageCheck, APageTooLargeToParseGetsARow)
{
    QByteArray huge(PageCheck::MaxPageBytes + 1, 'a');
    EXPECT_EQ(rows(checkText(huge)), (std::vector<Row>{{0, "TOO_LARGE"}}));
}

TEST(CheckSettings, ReadBackAndBadValuesFallBack)
{
    // A file of its own, so values of an earlier run are not read back.
    SettingsStore store(SettingsStore::Kind::Ini,
                        QStringLiteral("check_%1.ini").arg(QRandomGenerator::global()->generate()),
                        QStringLiteral("Check"));
    CheckSettings defaults = CheckSettings::read(store);
    EXPECT_FALSE(defaults.checkOnSave);
    EXPECT_EQ(defaults.indent, 2);
    EXPECT_EQ(defaults.wrap, 80);
    CheckSettings s;
    s.checkOnSave = true;
    s.ignoredKinds = CheckSettings::parseKinds(" missing_endtag_for, PROPRIETARY_ATTRIBUTE;x x");
    s.indent = 4;
    s.wrap = 0;
    s.write(store);
    const CheckSettings back = CheckSettings::read(store);
    EXPECT_TRUE(back.checkOnSave);
    EXPECT_EQ(back.ignoredKinds, (QStringList{"MISSING_ENDTAG_FOR", "PROPRIETARY_ATTRIBUTE", "X"}));
    EXPECT_EQ(back.indent, 4);
    EXPECT_EQ(back.wrap, 0);
    store.write(QStringLiteral("TidyIndent"), QStringLiteral("-3"));
    store.write(QStringLiteral("TidyWrap"), QStringLiteral("lots"));
    EXPECT_EQ(CheckSettings::read(store).indent, 2);
    EXPECT_EQ(CheckSettings::read(store).wrap, 80);
}

TEST(PageCheck, EndlessLineIsCheckedWithoutFuss)
{
    QByteArray line = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>";
    line += QByteArray(8 << 20, 'a');
    line += "<p flavour=\"1\">x</p></body></html>";
    EXPECT_EQ(rows(checkText(line)), (std::vector<Row>{{2, "PROPRIETARY_ATTRIBUTE"}}));
}

// Small pages are parsed in memory each thread reuses, large ones are not:
// on both sides of that limit, and with the memory used again, every anchor,
// link and problem is found.
TEST(HtmlTidy, PagesOfAnySizeGiveEveryAnchorLinkAndProblem)
{
    const auto page = [](int units) {
        QByteArray out = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
        for (int i = 0; i < units; ++i)
            out += "<p id=\"a" + QByteArray::number(i) + "\" flavour=\"1\"><a href=\"#a" +
                   QByteArray::number(i) + "\">x</a></p>\n";
        return out + "</body></html>\n";
    };
    const qsizetype base = HtmlTidy::parse(page(0), HtmlTidy::Encoding::Utf8).problems.size();
    for (const int units : {1, 3000, 9000, 3000, 1}) {
        const QByteArray bytes = page(units);
        const HtmlTidy::Parsed parsed = HtmlTidy::parse(bytes, HtmlTidy::Encoding::Utf8);
        SCOPED_TRACE(bytes.size());
        QSet<QString> anchors;
        QStringList links;
        for (int i = 0; i < units; ++i) {
            anchors.insert("a" + QString::number(i));
            links.append("#a" + QString::number(i));
        }
        EXPECT_EQ(parsed.anchors, anchors);
        QStringList found;
        for (const HtmlTidy::Link &link : parsed.links)
            found.append(link.url);
        EXPECT_EQ(found, links);
        ASSERT_FALSE(parsed.links.isEmpty());
        EXPECT_EQ(parsed.links.last().line, units + 2);
        EXPECT_EQ(parsed.problems.size(), base + units);
    }
}

TEST(PageCheck, TooManyProblemsAreCut)
{
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    for (int i = 0; i < PageCheck::MaxProblemsPerFile + 50; ++i)
        page += "<p flavour=\"1\">x</p>\n";
    page += "</body></html>\n";
    const auto report = checkText(page);
    ASSERT_EQ(report.problems.size(), PageCheck::MaxProblemsPerFile + 1);
    EXPECT_EQ(report.problems.last().kind, QLatin1String("TOO_MANY"));
    EXPECT_TRUE(report.problems.last().message.startsWith("50 more"));
}

TEST(PageCheck, CancelStopsTheParseAndProgressAdvances)
{
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    while (page.size() < (2 << 20))
        page += "<p>Some text of a paragraph, long enough to fill a page.</p>\n";
    std::atomic<bool> cancel = false;
    qint64 last = -1;
    int calls = 0;
    HtmlTidy::Control control;
    control.cancel = &cancel;
    control.progress = [&](qint64 done, qint64 total) {
        EXPECT_GT(done, last);
        EXPECT_EQ(total, page.size());
        last = done;
        if (++calls == 3)
            cancel = true;
    };
    PageCheck::TargetCache cache;
    PageCheck::PageInput input;
    input.bytes = page;
    EXPECT_FALSE(PageCheck::checkPage(input, {}, cache, control).has_value());
    EXPECT_EQ(calls, 3);
}

// ---- where a URL points -------------------------------------------------

struct LinkCase
{
    const char *name;
    QString url;
    QString pageFolder;
    QString base;
    QString siteRoot;
    PageCheck::Target::Kind kind;
    QString path;
    QString fragment;
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.url.toStdString();
}

class Resolve : public testing::TestWithParam<LinkCase>
{
};

TEST_P(Resolve, PointsWhereABrowserWould)
{
    const LinkCase &c = GetParam();
    const PageCheck::Target t = PageCheck::resolveLink(c.url, c.pageFolder, c.base, c.siteRoot);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.path.toStdString(), c.path.toStdString());
    EXPECT_EQ(t.fragment.toStdString(), c.fragment.toStdString());
}

using K = PageCheck::Target::Kind;
const QString Site = QStringLiteral("/site/pages");

INSTANTIATE_TEST_SUITE_P(
    Links, Resolve,
    testing::Values(
        LinkCase{"relative", "img/a.png", Site, {}, {}, K::File, "/site/pages/img/a.png", {}},
        LinkCase{
            "parent_with_fragment", "../up.html#x", Site, {}, {}, K::File, "/site/up.html", "x"},
        LinkCase{"fragment_only", "#sec", Site, {}, {}, K::SamePage, {}, "sec"},
        LinkCase{"empty_fragment", "#", Site, {}, {}, K::None, {}, {}},
        LinkCase{"empty", " ", Site, {}, {}, K::None, {}, {}},
        LinkCase{"query_only", "?page=2", Site, {}, {}, K::None, {}, {}},
        LinkCase{"remote", "http://example.org/a.png", Site, {}, {}, K::None, {}, {}},
        LinkCase{"scheme_relative", "//cdn.example.org/a.js", Site, {}, {}, K::None, {}, {}},
        LinkCase{"mailto", "mailto:me@example.org", Site, {}, {}, K::None, {}, {}},
        LinkCase{"javascript", "javascript:void(0)", Site, {}, {}, K::None, {}, {}},
        LinkCase{"file_url",
                 "file:///tmp/a%20b.html#c%20d",
                 Site,
                 {},
                 {},
                 K::File,
                 "/tmp/a b.html",
                 "c d"},
        LinkCase{"percent_and_query",
                 "my%20page.html?q=1#a%20b",
                 Site,
                 {},
                 {},
                 K::File,
                 "/site/pages/my page.html",
                 "a b"},
        LinkCase{"never_saved_file", "a.png", {}, {}, {}, K::None, {}, {}},
        LinkCase{"never_saved_fragment", "#x", {}, {}, {}, K::SamePage, {}, "x"},
        LinkCase{"base_folder", "a.png", Site, "sub/", {}, K::File, "/site/pages/sub/a.png", {}},
        LinkCase{"base_document",
                 "a.png",
                 Site,
                 "sub/index.html",
                 {},
                 K::File,
                 "/site/pages/sub/a.png",
                 {}},
        LinkCase{"base_remote", "a.png", Site, "http://example.org/", {}, K::None, {}, {}},
        LinkCase{"base_file_url",
                 "a.png",
                 Site,
                 "file:///other/index.html",
                 {},
                 K::File,
                 "/other/a.png",
                 {}},
        LinkCase{"root_relative", "/img/a.png", Site, {}, "/site", K::File, "/site/img/a.png", {}},
        LinkCase{"root_relative_without_root", "/img/a.png", Site, {}, {}, K::None, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- walking a folder -------------------------------------------------------

TEST(FolderWalk, SkipsLoopsPipesAndBrokenLinksWithANote)
{
    QTemporaryDir dir;
    write(dir.filePath("a.html"), "x");
    write(dir.filePath("sub/b.HTM"), "x");
    write(dir.filePath("sub/notes.txt"), "x");
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("sub/loop")));
    ASSERT_TRUE(QFile::link(dir.filePath("nothing.html"), dir.filePath("broken.html")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.html")).constData(), 0600), 0);

    const PageCheck::FolderListing listing = PageCheck::listPages(dir.path());
    EXPECT_EQ(listing.pages, (QStringList{dir.filePath("a.html"), dir.filePath("sub/b.HTM")}));
    QStringList notes;
    for (const auto &n : listing.notes)
        notes << QFileInfo(n.path).fileName() + ' ' + n.problems.first().kind;
    notes.sort();
    EXPECT_EQ(notes,
              (QStringList{"broken.html UNREADABLE", "loop LINK_LOOP", "pipe.html NOT_A_FILE"}));
}

TEST(FolderWalk, AMissingFolderGetsARow)
{
    QTemporaryDir dir;
    const PageCheck::FolderListing listing = PageCheck::listPages(dir.filePath("gone"));
    EXPECT_TRUE(listing.pages.isEmpty());
    ASSERT_EQ(listing.notes.size(), 1);
    EXPECT_EQ(listing.notes.first().problems.first().message,
              QLatin1String("The folder does not exist."));
}

TEST(FolderWalk, UnreadableFolderGetsARow)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    QTemporaryDir dir;
    write(dir.filePath("locked/a.html"), "x");
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::WriteOwner);
    const PageCheck::FolderListing listing = PageCheck::listPages(dir.path());
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(listing.pages.isEmpty());
    ASSERT_EQ(listing.notes.size(), 1);
    EXPECT_EQ(listing.notes.first().problems.first().kind, QLatin1String("UNREADABLE"));
}

// ---- the worker -------------------------------------------------------------

struct RunnerLog
{
    QList<PageCheck::FileReport> reports;
    QList<bool> finished;
    qint64 lastDone = 0;
};

void connectLog(CheckRunner &runner, RunnerLog &log, QEventLoop &loop)
{
    QObject::connect(&runner, &CheckRunner::fileChecked,
                     [&log](const PageCheck::FileReport &r) { log.reports.append(r); });
    QObject::connect(&runner, &CheckRunner::progress,
                     [&log](qint64 done, qint64) { log.lastDone = done; });
    QObject::connect(&runner, &CheckRunner::finished, [&](bool cancelled) {
        log.finished.append(cancelled);
        loop.quit();
    });
}

QString makeSite(QTemporaryDir &dir, int pages)
{
    for (int i = 0; i < pages; ++i)
        write(dir.filePath(QStringLiteral("p%1.html").arg(i, 4, 10, QLatin1Char('0'))),
              "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
              "<p><a href=\"gone.html\">x</a></p></body></html>\n");
    return dir.path();
}

TEST(CheckRunner, FolderResultsComeGroupedPerFileInFolderOrder)
{
    // Enough pages for every core to take blocks of them.
    QTemporaryDir dir;
    makeSite(dir, 100);
    CheckRunner runner;
    RunnerLog log;
    QEventLoop loop;
    connectLog(runner, log, loop);
    runner.checkFolder(dir.path(), {});
    loop.exec();
    EXPECT_EQ(log.finished, QList<bool>{false});
    ASSERT_EQ(log.reports.size(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(QFileInfo(log.reports.at(i).path).fileName(),
                  QStringLiteral("p%1.html").arg(i, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(rows(log.reports.at(i)), (std::vector<Row>{{3, MissingFile}}));
    }
    EXPECT_EQ(log.lastDone, 100);
}

TEST(CheckRunner, CancelStopsAFolderCheck)
{
    QTemporaryDir dir;
    makeSite(dir, 400);
    CheckRunner runner;
    RunnerLog log;
    QEventLoop loop;
    connectLog(runner, log, loop);
    QObject::connect(&runner, &CheckRunner::fileChecked, &runner, [&runner] { runner.cancel(); });
    runner.checkFolder(dir.path(), {});
    loop.exec();
    EXPECT_EQ(log.finished, QList<bool>{true});
    EXPECT_LT(log.reports.size(), 400);
    EXPECT_FALSE(runner.isRunning());
}

TEST(CheckRunner, ANewCheckReplacesARunningOne)
{
    QTemporaryDir dir;
    makeSite(dir, 400);
    CheckRunner runner;
    RunnerLog log;
    QEventLoop loop;
    connectLog(runner, log, loop);
    runner.checkFolder(dir.path(), {});
    PageCheck::PageInput page;
    page.bytes = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><a href=\"#no\">x</a>"
                 "</body></html>\n";
    runner.checkPage(page, {});
    loop.exec();
    // Only the page's report and end arrive; nothing of the folder check.
    EXPECT_EQ(log.finished, QList<bool>{false});
    ASSERT_EQ(log.reports.size(), 1);
    EXPECT_TRUE(log.reports.first().path.isEmpty());
    EXPECT_EQ(rows(log.reports.first()), (std::vector<Row>{{2, MissingAnchor}}));
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(log.finished.size(), 1);
}

// ---- Tidy Up ----------------------------------------------------------------

QStringList keptContents(const QString &text)
{
    QStringList out;
    for (const TidyUp::Range &r : TidyUp::keptRanges(text))
        out << text.mid(r.start, r.length);
    return out;
}

struct TidyCase
{
    const char *name;
    QString source;
};

void PrintTo(const TidyCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeptBlocks : public testing::TestWithParam<TidyCase>
{
};

TEST_P(KeptBlocks, StayByteForByte)
{
    const QString source = GetParam().source;
    const TidyUp::Result result = TidyUp::format(source, {});
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    const QStringList before = keptContents(source);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(keptContents(result.text), before) << result.text.toStdString();
    EXPECT_NE(result.text, source); // the rest was laid out anew
}

INSTANTIATE_TEST_SUITE_P(
    TidyUp, KeptBlocks,
    testing::Values(
        TidyCase{"pre",
                 "<div><p>a<p>b<pre>\n  two  spaces\n\tand &amp; <b>bold</b>\n\n</pre></div>"},
        TidyCase{"script_and_style",
                 "<html><head><title>t</title><script>\nif (a < b && c) {   x(); }\n</script>"
                 "<style>p{color:red}   b { }</style></head><body><p>x</body></html>"},
        TidyCase{"textarea", "<form><textarea name=t>  lead\n  and trail  </textarea><p>x</form>"},
        TidyCase{"empty_and_upper_case", "<DIV><SCRIPT></SCRIPT><PRE>  x  </PRE><P>y</DIV>"},
        TidyCase{"comment_is_not_a_block", "<!-- <pre> --><div><pre> k </pre><p>a</div>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TidyUp, TagCaseFollowsThePageUnlessLowerCaseIsSet)
{
    const QString upper = "<DIV><P>One<P>Two</DIV>";
    EXPECT_EQ(TidyUp::format(upper, {}).text, "<DIV>\n  <P>One</P>\n  <P>Two</P>\n</DIV>");
    TidyUp::Options lower;
    lower.lowerCase = true;
    lower.indent = 4;
    EXPECT_EQ(TidyUp::format(upper, lower).text, "<div>\n    <p>One</p>\n    <p>Two</p>\n</div>");
    EXPECT_EQ(TidyUp::format("<div><p>One</div>", {}).text, "<div>\n  <p>One</p>\n</div>");
}

TEST(TidyUp, WrapsAtTheSetWidth)
{
    const QString words = QString("word ").repeated(40);
    TidyUp::Options options;
    options.wrap = 30;
    const QStringList lines = TidyUp::format("<p>" + words + "</p>", options).text.split('\n');
    EXPECT_GT(lines.size(), 5);
    for (const QString &line : lines)
        EXPECT_LE(line.size(), 30) << line.toStdString();
}

TEST(TidyUp, ReportsWhereLibtidyHadToGuess)
{
    EXPECT_TRUE(TidyUp::format("<p>fine</p>", {}).errors.isEmpty());
    const TidyUp::Result guessed = TidyUp::format("<p>x<foo>y</foo></p>", {});
    ASSERT_EQ(guessed.errors.size(), 1);
    EXPECT_TRUE(guessed.errors.first().contains("<foo>"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
