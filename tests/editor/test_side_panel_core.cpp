#include "editor/document_text.h"
#include "editor/side_panel/document_weight.h"
#include "editor/side_panel/file_search.h"
#include "editor/side_panel/side_files.h"
#include "editor/side_panel/tag_outline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

// ---- custom-tags outline ---------------------------------------------------

TEST(TagOutline, WriteThenReadGivesTheSameTree)
{
    const QList<TagOutline::Item> items{{0, QStringLiteral("Layout")},
                                        {1, QStringLiteral("<DIV></DIV>")},
                                        {2, QStringLiteral("ALIGN=\"center\"")},
                                        {1, QStringLiteral("<SPAN> x </SPAN> ")},
                                        {0, QString()},
                                        {0, QStringLiteral("Forms")},
                                        {1, QStringLiteral("<FORM>")}};
    const QString text = TagOutline::write(items);
    EXPECT_TRUE(text.startsWith(QLatin1String("Layout\r\n\t<DIV></DIV>\r\n\t\tALIGN")));
    EXPECT_TRUE(text.endsWith(QLatin1String("\t<FORM>\r\n")));
    const TagOutline::ReadResult r = TagOutline::read(text);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.items, items);
}

TEST(TagOutline, BlanksCountAsLevelsAndShallowerJumpsAreFine)
{
    const TagOutline::ReadResult r = TagOutline::read(QStringLiteral("a\n b\n\t c\nd\n\tx\ny"));
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.items, (QList<TagOutline::Item>{{0, QStringLiteral("a")},
                                                {1, QStringLiteral("b")},
                                                {2, QStringLiteral("c")},
                                                {0, QStringLiteral("d")},
                                                {1, QStringLiteral("x")},
                                                {0, QStringLiteral("y")}}));
}

struct BadOutline
{
    const char *name;
    const char *text;
    qsizetype itemsKept;
    const char *error;
};

class TagOutlineErrors : public ::testing::TestWithParam<BadOutline>
{
};

TEST_P(TagOutlineErrors, StopAtTheBadLineKeepingWhatCameBefore)
{
    const TagOutline::ReadResult r = TagOutline::read(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(r.items.size(), GetParam().itemsKept);
    EXPECT_EQ(r.error.toStdString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TagOutlineErrors,
    ::testing::Values(BadOutline{"jump_two_levels", "a\r\n\tb\r\n\t\t\tc\r\n\td\r\n", 2,
                                 "Invalid level (3) for item \"c\""},
                      BadOutline{"indented_first_line", "\tfirst\r\nsecond\r\n", 0,
                                 "Invalid level (1) for item \"first\""},
                      BadOutline{"blank_indent", "a\r\n  b\r\n", 1,
                                 "Invalid level (2) for item \"b\""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- clip book and custom-tags files ---------------------------------------

TEST(SideFiles, MemoLinesRoundTripThroughTheFile)
{
    EXPECT_EQ(SideFiles::linesToFile(QStringLiteral("a\nb")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(SideFiles::linesToFile(QString()), QString());
    EXPECT_EQ(SideFiles::fileToLines(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb"));
    EXPECT_EQ(SideFiles::fileToLines(SideFiles::linesToFile(QStringLiteral("x\n\ny"))),
              QStringLiteral("x\n\ny"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.txt"));
    EXPECT_EQ(SideFiles::loadOrCreate(path), QString());
    EXPECT_TRUE(QFile::exists(path)) << "a missing file is created empty";
    SideFiles::save(path, QStringLiteral("caf\u00e9\r\n"));
    EXPECT_EQ(SideFiles::loadOrCreate(path), QStringLiteral("caf\u00e9\r\n"));
}

// ---- document weight ---------------------------------------------------------

struct WeightCase
{
    const char *name;
    qint64 bytes;
    double factor;
    const char *expected;
};

class DownloadTime : public ::testing::TestWithParam<WeightCase>
{
};

TEST_P(DownloadTime, SinglePrecisionShownWithFifteenDigits)
{
    EXPECT_EQ(DocumentWeight::downloadTimeText(GetParam().bytes, GetParam().factor).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, DownloadTime,
    ::testing::Values(WeightCase{"b10000_at_14_4", 10000, 0.6, "6 sec"},
                      WeightCase{"b10000_at_28_8", 10000, 0.3, "3 sec"},
                      WeightCase{"b3000_at_28_8", 3000, 0.3, "0.899999976158142 sec"},
                      WeightCase{"b10000_isdn", 10000, 0.099999, "0.999989986419678 sec"},
                      WeightCase{"b0", 0, 0.6, "0 sec"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentWeight, KilobytesAndTheFourLines)
{
    EXPECT_EQ(DocumentWeight::kilobytesText(10000), QStringLiteral("10"));
    EXPECT_EQ(DocumentWeight::kilobytesText(3000), QStringLiteral("3"));
    EXPECT_EQ(DocumentWeight::kilobytesText(1234), QStringLiteral("1.234"));
    ASSERT_EQ(DocumentWeight::Lines.size(), 4u);
    EXPECT_STREQ(DocumentWeight::Lines[3].label, "ISDN =");
    EXPECT_EQ(DocumentWeight::Lines[3].secondsPerKilobyte, 0.099999);
}

// ---- the fixed tag trees -----------------------------------------------------

namespace {

QList<TagOutline::Item> resourceOutline(const char *path)
{
    const TagOutline::ReadResult r =
        TagOutline::read(DocumentText::resourceText(QString::fromLatin1(path)));
    EXPECT_TRUE(r.error.isEmpty()) << path << ": " << r.error.toStdString();
    return r.items;
}

// Top-level node texts with their number of children.
QList<std::pair<QString, int>> categories(const QList<TagOutline::Item> &items)
{
    QList<std::pair<QString, int>> out;
    for (const TagOutline::Item &i : items) {
        if (i.level == 0)
            out.append({i.text, 0});
        else if (i.level == 1 && !out.isEmpty())
            ++out.last().second;
    }
    return out;
}

} // namespace

TEST(TagTrees, ScriptTreesHaveTheirCategoriesAndMembers)
{
    const QList<std::pair<QString, int>> js = {
        {"Window", 18},        {"History", 4}, {"Location", 10}, {"Document", 19},
        {"Form", 8},           {"Button", 4},  {"Checkbox", 6},  {"Hidden", 3},
        {"Password", 7},       {"Radio", 7},   {"Reset", 4},     {"Select", 8},
        {"Submit", 4},         {"Text", 7},    {"Textarea", 7},  {"Image", 10},
        {"Images", 1},         {"Link", 9},    {"Frame", 10},    {"Navigator", 5},
        {"Plugin", 4},         {"Date", 21},   {"Math", 25},     {"TextString", 22},
        {"Reserved Words", 52}};
    const QList<std::pair<QString, int>> vb = {
        {"History", 4},         {"Location", 10},      {"Document", 19}, {"Form", 8},
        {"Image", 10},          {"Link", 9},           {"Frame", 19},    {"Navigator", 7},
        {"Plugin", 4},          {"Date and Time", 22}, {"Math", 24},     {"String", 36},
        {"Reserved words", 29}, {"Events", 34}};
    const auto jsItems = resourceOutline(":/editor/side_panel/javascript_tree.txt");
    const auto vbItems = resourceOutline(":/editor/side_panel/vbscript_tree.txt");
    EXPECT_EQ(categories(jsItems), js);
    EXPECT_EQ(categories(vbItems), vb);
    // Members keep their exact text, trailing blanks included.
    const auto has = [](const QList<TagOutline::Item> &items, const QString &text) {
        return std::any_of(items.begin(), items.end(), [&](const TagOutline::Item &i) {
            return i.level == 1 && i.text == text;
        });
    };
    EXPECT_TRUE(has(jsItems, QStringLiteral("window.prompt(\"\", \"\")")));
    EXPECT_TRUE(has(jsItems, QStringLiteral("button.type  ")));
    EXPECT_TRUE(has(vbItems, QStringLiteral("Left()LeftB()")));
    EXPECT_TRUE(has(vbItems, QStringLiteral("onUnLoad=\"\"")));
}

TEST(TagTrees, HtmlTreeHasAHundredTagsInOrderWithAttributes)
{
    const auto items = resourceOutline(":/editor/side_panel/html_tags.txt");
    const auto tags = categories(items);
    ASSERT_EQ(tags.size(), 100);
    QStringList names;
    for (const auto &[text, children] : tags) {
        const QString name = text.mid(1, text.indexOf('>') - 1);
        names.append(name);
        const bool openOnly = QStringList{"A", "BR", "HR", "IMG", "INPUT"}.contains(name);
        EXPECT_EQ(text, openOnly ? QStringLiteral("<%1>").arg(name)
                                 : QStringLiteral("<%1></%1>").arg(name));
    }
    QStringList sorted = names;
    // "H1".."H6" sort before "HEAD" by character code, as in the tree.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    for (const TagOutline::Item &i : items) {
        EXPECT_LE(i.level, 1);
        if (i.level == 1) {
            EXPECT_TRUE(i.text.endsWith(QLatin1String("=\"\"")) ||
                        !i.text.contains(QLatin1Char('=')))
                << i.text.toStdString();
        }
    }
    const auto childrenOf = [&](const QString &tag) {
        QStringList out;
        bool in = false;
        for (const TagOutline::Item &i : items) {
            if (i.level == 0)
                in = i.text == tag;
            else if (in)
                out.append(i.text);
        }
        return out;
    };
    EXPECT_EQ(childrenOf(QStringLiteral("<A>")).mid(0, 3),
              (QStringList{"HREF=\"\"", "NAME=\"\"", "TARGET=\"\""}));
    EXPECT_TRUE(childrenOf(QStringLiteral("<APPLET></APPLET>")).contains("MAYSCRIPT"));
    EXPECT_TRUE(childrenOf(QStringLiteral("<IMG>")).contains("SRC=\"\""));
}

// ---- file search -------------------------------------------------------------

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList searchAll(const QString &dir, const QString &mask)
{
    QStringList out;
    FileSearch::Callbacks cb;
    cb.found = [&](const QString &p) { out.append(p); };
    FileSearch::run(FileSearch::startDirectory(dir), mask, cb);
    return out;
}

// The order a plain Qt walk gives: files sorted case-insensitively, then each
// subfolder in turn.
void referenceWalk(const QString &dir, const QStringList &globs, QStringList &out)
{
    QDir d(dir);
    const auto sortKey = [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.toUtf8() < b.toUtf8();
    };
    QStringList files = d.entryList(globs, QDir::Files | QDir::Hidden | QDir::System);
    std::sort(files.begin(), files.end(), sortKey);
    for (const QString &f : files)
        out.append(d.filePath(f));
    QStringList subs = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(subs.begin(), subs.end(), sortKey);
    for (const QString &s : subs)
        referenceWalk(d.filePath(s), globs, out);
}

} // namespace

TEST(FileSearch, FilesBeforeSubfoldersSortedIgnoringCase)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    for (const char *f : {"b.htm", "A.htm", "c.HTM", "d.txt", "e.html", "zeta/z.htm", "Alpha/x.htm",
                          "Alpha/sub/y.htm", "Alpha/sub/no.gif", "beta/.hidden.htm"})
        touch(root + '/' + QString::fromLatin1(f));
    QDir().mkpath(root + QStringLiteral("/folder.htm"));

    const QStringList found = searchAll(root, QStringLiteral("*.htm"));
    QStringList rel;
    for (const QString &p : found)
        rel.append(p.mid(root.size() + 1));
    EXPECT_EQ(rel, (QStringList{"A.htm", "b.htm", "c.HTM", "Alpha/x.htm", "Alpha/sub/y.htm",
                                "beta/.hidden.htm", "zeta/z.htm"}));
    EXPECT_TRUE(found.first().startsWith(root + '/')) << "full paths";
}

struct MaskCase
{
    const char *name;
    const char *mask;
    const char *file;
    bool matches;
};

class FileMask : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(FileMask, Matches)
{
    EXPECT_EQ(FileSearch::Mask(QString::fromUtf8(GetParam().mask))
                  .matches(QString::fromUtf8(GetParam().file)),
              GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FileMask,
    ::testing::Values(MaskCase{"star_ext", "*.htm", "index.htm", true},
                      MaskCase{"star_ext_case", "*.htm", "INDEX.HTM", true},
                      MaskCase{"ext_is_exact", "*.htm", "index.html", false},
                      MaskCase{"list", "*.htm;*.html", "index.html", true},
                      MaskCase{"list_blanks", " *.gif ; *.png ", "a.png", true},
                      MaskCase{"question", "page?.htm", "page1.htm", true},
                      MaskCase{"question_needs_one", "page?.htm", "page.htm", false},
                      MaskCase{"question_utf8", "?.txt", "\xc3\xa9.txt", true},
                      MaskCase{"star_dot_star_no_dot", "*.*", "README", true},
                      MaskCase{"star_backtracks", "a*b*c", "axxbyybzc", true},
                      MaskCase{"star_backtracks_fail", "a*b*c", "axxbyyb", false},
                      MaskCase{"empty_mask", "", "a.htm", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FileSearch, AgreesWithAPlainWalkOnARandomTree)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QRandomGenerator rng(42);
    const QStringList names{"a", "B", "c", "Ab", "aB", "x_y", "Z9", "m-n"};
    const QStringList exts{".htm", ".HTM", ".html", ".txt", ""};
    QStringList folders{root};
    for (int i = 0; i < 300; ++i) {
        const QString base = folders.at(rng.bounded(folders.size()));
        const QString name = names.at(rng.bounded(names.size())) + QString::number(rng.bounded(5));
        if (rng.bounded(4) == 0) {
            if (!QFileInfo::exists(base + '/' + name)) {
                QDir().mkpath(base + '/' + name);
                folders.append(base + '/' + name);
            }
        } else if (!QFileInfo(base + '/' + name + exts.at(0)).isDir()) {
            touch(base + '/' + name + exts.at(rng.bounded(exts.size())));
        }
    }
    QStringList expected;
    referenceWalk(root, {QStringLiteral("*.htm")}, expected);
    EXPECT_GT(expected.size(), 20);
    EXPECT_EQ(searchAll(root, QStringLiteral("*.htm")), expected);
}

TEST(FileSearch, MissingFolderFindsNothingAndCancelStops)
{
    EXPECT_TRUE(
        searchAll(QStringLiteral("/nonexistent/folder/here"), QStringLiteral("*")).isEmpty());

    QTemporaryDir tmp;
    for (int i = 0; i < 5; ++i)
        touch(tmp.filePath(QStringLiteral("d%1/f.htm").arg(i)));
    std::atomic<bool> cancel{false};
    QStringList out;
    FileSearch::Callbacks cb;
    cb.found = [&](const QString &p) {
        out.append(p);
        cancel = true;
    };
    FileSearch::run(FileSearch::startDirectory(tmp.path()), QStringLiteral("*.htm"), cb, &cancel);
    EXPECT_EQ(out.size(), 1);
}

TEST(FileSearch, StartDirectoryIsAbsoluteWithTrailingSlash)
{
    EXPECT_EQ(FileSearch::startDirectory(QString()), QDir::currentPath() + '/');
    EXPECT_EQ(FileSearch::startDirectory(QStringLiteral("/tmp/../tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(FileSearch::startDirectory(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FileSearch::startDirectory(QStringLiteral("rel")), QDir::currentPath() + "/rel/");
}
