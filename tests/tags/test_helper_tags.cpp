#include "builder_cases.h"
#include "tags/attribute_tags.h"
#include "tags/frame_tags.h"
#include "tags/style_sheet.h"
#include "tags/tag_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tags;
using pagelorn_test::BuilderCase;
using pagelorn_test::Builders;

namespace {

// Each style declaration line as the editor writes it, six blanks first.
QString styleBlock(const QString &element, const QStringList &values)
{
    static const char *const properties[] = {
        "font-family",     "font-size",     "font-weight",   "font-style",
        "cursor",          "color",         "background",    "text-transform",
        "text-decoration", "text-align",    "text-indent",   "line-height",
        "margin-top",      "margin-bottom", "margin-left",   "margin-right",
        "padding",         "border-top",    "border-bottom", "border-left",
        "border-right",    "position",      "left",          "top",
        "width",           "height",        "z-index",       "overflow"};
    QString out = "<STYLE>" + element + " {\r\n";
    for (int i = 0; i < 28; ++i)
        out += "      " + QLatin1String(properties[i]) + ": " + values.value(i) + ";\r\n";
    return out + "}  </STYLE>\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    FramesStylesAndFilters, Builders,
    ::testing::Values(
        BuilderCase{"frameset_rows_at_once",
                    [] {
                        return buildFrameset({false, "0", "0"});
                    },
                    R"(<FRAMESET ROWS="0%"></FRAMESET>)"},
        BuilderCase{"frameset_cols_ignores_hidden_rows_box",
                    [] {
                        return buildFrameset({true, "70", "30"});
                    },
                    R"(<FRAMESET COLS="30%"></FRAMESET>)"},
        BuilderCase{
            "frame_at_once",
            [] {
                return buildFrame({{}, {}, {}, "1", "100", "100"});
            },
            R"(<FRAME NAME="" SRC="" MARGINWIDTH="100%" MARGINHEIGHT="100%" FRAMEBORDER="1" SCROLLING="">)"},
        BuilderCase{
            "frame_attribute_order",
            [] {
                return buildFrame({"main", "a.htm", "AUTO", "0", "5", "7"});
            },
            R"(<FRAME NAME="main" SRC="a.htm" MARGINWIDTH="5%" MARGINHEIGHT="7%" FRAMEBORDER="0" SCROLLING="AUTO">)"},
        BuilderCase{"noframes_keeps_line_breaks", [] { return buildNoFrames({"a\r\nb"}); },
                    "<NOFRAMES>a\r\nb</NOFRAMES>"},
        BuilderCase{"iframe_at_once",
                    [] {
                        return buildIFrame({{}, {}, "20", "20"});
                    },
                    R"(<IFRAME NAME="" WIDTH="20%" HEIGHT="20%" SRC=""></IFRAME>)"},
        BuilderCase{"iframe_src_last",
                    [] {
                        return buildIFrame({"f", "b.htm", "50", "60"});
                    },
                    R"(<IFRAME NAME="f" WIDTH="50%" HEIGHT="60%" SRC="b.htm"></IFRAME>)"},
        BuilderCase{"style_at_once",
                    [] {
                        StyleFields f;
                        f.fontFamily = "Arial";
                        return buildStyle(f);
                    },
                    styleBlock({}, {"Arial"})},
        BuilderCase{"style_each_field_on_its_own_line",
                    [] {
                        StyleFields f{"P",      "Arial",   "12pt",     "bold",      "italic",
                                      "hand",   "#FF0000", "#00FF00",  "uppercase", "line-through ",
                                      "center", "1cm",     "2ex",      "3pt",       "4pt",
                                      "5mm",    "6pc",     "7px",      "dotted",    "dashed",
                                      "solid",  "double",  "absolute", "8px",       "9px",
                                      "100pt",  "50pt",    "5",        "hidden"};
                        return buildStyle(f);
                    },
                    styleBlock("P", {"Arial",   "12pt",     "bold",      "italic",        "hand",
                                     "#FF0000", "#00FF00",  "uppercase", "line-through ", "center",
                                     "1cm",     "2ex",      "3pt",       "4pt",           "5mm",
                                     "6pc",     "7px",      "dotted",    "dashed",        "solid",
                                     "double",  "absolute", "8px",       "9px",           "100pt",
                                     "50pt",    "5",        "hidden"})},
        BuilderCase{"attribute_without_blanks",
                    [] {
                        return buildAttribute({"ID", "x1"});
                    },
                    R"(ID="x1")"},
        BuilderCase{"filter_blur",
                    [] {
                        return buildFilter({0, "Hi"});
                    },
                    "<SPAN STYLE=\"position:relative; width:30; height:10; "
                    "filter:blur(Add=1,Direction=135,Strength=4)\">\r\nHi</SPAN>"},
        BuilderCase{"filter_drop_shadow_spacing",
                    [] {
                        return buildFilter({4, "x"});
                    },
                    "<span STYLE=\"position:relative; width:30; height:10;filter:DropShadow("
                    "Color=Gray,OffX=2 ,OffY=2 ,Positive=1)\">\r\nx</Span>"},
        BuilderCase{"filter_spooky",
                    [] {
                        return buildFilter({7, "Hello"});
                    },
                    "<span STYLE=\"position:relative; width:50; height:10; filter:Shadow "
                    "(Color=Gray, Direction=20)\">\r\nHello</Span>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FilterEffects, EightOpeningTagsExactlyAsWritten)
{
    const QList<FilterEffect> &e = filterEffects();
    ASSERT_EQ(e.size(), 8);
    const char *const captions[] = {" Blur",       "  Wave", " Glow", " Alpha",
                                    "Drop Shadow", "FlipH",  "FlipV", "Spooky"};
    const char *const openings[] = {
        R"x(<SPAN STYLE="position:relative; width:30; height:10; filter:blur(Add=1,Direction=135,Strength=4)">)x",
        R"x(<SPAN STYLE="position:relative; width:30; height:10; filter:wave(Add=0,Freq=2,LightStrength=15,Phase=3,Strength=2)">)x",
        R"x(<SPAN STYLE="position:relative; width:40; height:10; filter:glow(Color=#9933CC,Strength=3); margin-left:4px">)x",
        R"x(<SPAN STYLE="position:relative; width:50; height:10; filter:alpha(opacity=50)">)x",
        R"x(<span STYLE="position:relative; width:30; height:10;filter:DropShadow(Color=Gray,OffX=2 ,OffY=2 ,Positive=1)">)x",
        R"x(<span STYLE="position:relative; width:30; height:10; filter:FlipH">)x",
        R"x(<span STYLE="position:relative; width:30; height:10; filter:FlipV">)x",
        R"x(<span STYLE="position:relative; width:50; height:10; filter:Shadow (Color=Gray, Direction=20)">)x"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e[i].caption, captions[i]);
        EXPECT_EQ(e[i].opening, openings[i]) << i;
        EXPECT_EQ(e[i].closing, i < 4 ? "</SPAN>" : "</Span>") << i;
    }
    EXPECT_TRUE(buildFilter({8, "x"}).isEmpty());
}

TEST(StyleLists, KeepRepeatsAndBlanks)
{
    EXPECT_EQ(styleUnits(), QStringList({"pt", "cm", "pt", "ex", "pt", "in", "mm", "pc", "px"}));
    EXPECT_EQ(styleElements().size(), 43);
    EXPECT_EQ(styleElements().constLast(), "VAR");
}

TEST(ExtendedCharacters, SixtyFiveButtonsInFourRows)
{
    const auto &rows = extendedCharacterRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 18);
    EXPECT_EQ(rows[1].size(), 18);
    EXPECT_EQ(rows[2].size(), 18);
    EXPECT_EQ(rows[3].size(), 11);
    EXPECT_EQ(rows[0][0].shown, "\"");
    EXPECT_EQ(rows[0][0].code, "&quot;");
    EXPECT_EQ(rows[0][3].code, "<SUP>tm</SUP>");
    EXPECT_EQ(rows[3].constLast().shown, QString(QChar(0xFF)));
    EXPECT_EQ(rows[3].constLast().code, "&yuml;");
    // Every other code is the named entity of the character shown.
    for (const auto &row : rows)
        for (const ExtendedCharacter &c : row)
            EXPECT_TRUE(c.code.startsWith('&') || c.shown == "tm") << c.code.toStdString();
}

struct ListCase
{
    const char *name;
    QByteArray bytes;
    QList<TagListItem> items;
    bool fails;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class TagLists : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(TagLists, ParseDepthByLeadingBlanksOrTabs)
{
    const TagList list = parseTagList(GetParam().bytes);
    EXPECT_EQ(!list.error.isEmpty(), GetParam().fails) << list.error.toStdString();
    EXPECT_EQ(list.items, GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    TagChooser, TagLists,
    ::testing::Values(
        ListCase{"flat_crlf", "<A>\r\n<B>\r\n", {{"<A>", 0}, {"<B>", 0}}, false},
        ListCase{"tabs_and_blanks_one_level_each",
                 "Top\n\tChild\n  Grandchild\n \tGrandchild2\nNext\n",
                 {{"Top", 0}, {"Child", 1}, {"Grandchild", 2}, {"Grandchild2", 2}, {"Next", 0}},
                 false},
        ListCase{
            "blank_lines_skipped_and_bare_cr", "<A>\r\r\n  \r<B>", {{"<A>", 0}, {"<B>", 0}}, false},
        ListCase{"trailing_blanks_kept", "<A> \n", {{"<A> ", 0}}, false},
        ListCase{"latin1_when_not_utf8", "<\xE9>\n", {{QString::fromLatin1("<\xE9>"), 0}}, false},
        ListCase{"two_levels_deeper_is_wrong", "A\n\t\tB\n", {}, true},
        ListCase{"indented_first_line_is_wrong", "\tA\n", {}, true},
        ListCase{"binary", QByteArray("GIF89a\0\x01", 8), {}, true},
        ListCase{"empty_file", "", {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TagListFiles, ReportMissingFoldersAndRoundTrip)
{
    QTemporaryDir dir;
    EXPECT_NE(readTagList(dir.filePath("none.txt")).error.indexOf("does not exist"), -1);
    EXPECT_NE(readTagList(dir.path()).error.indexOf("folder"), -1);

    const QString path = dir.filePath("list.txt");
    EXPECT_TRUE(writeTagList(path, {"<A>", "<HR>"}).isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<A>\r\n<HR>\r\n");
    EXPECT_EQ(readTagList(path).items, (QList<TagListItem>{{"<A>", 0}, {"<HR>", 0}}));

    QFile big(dir.filePath("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(5 << 20));
    big.close();
    EXPECT_NE(readTagList(big.fileName()).error.indexOf("too large"), -1);

    const QString error = writeTagList(dir.filePath("missing/list.txt"), {"<A>"});
    EXPECT_FALSE(error.isEmpty());
}

// A pipe or a device as the list must be refused at once: reading one would
// wait for a writer or never end.
TEST(TagListFiles, RefusePipesDevicesAndFoldersAtOnce)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        QString path;
        const char *says;
    } cases[] = {{pipe, "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {dir.path(), "is a folder"}};
    ::alarm(20);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TagList list = readTagList(c.path);
        EXPECT_TRUE(list.error.contains(c.path)) << list.error.toStdString();
        EXPECT_TRUE(list.error.contains(c.says)) << list.error.toStdString();
        EXPECT_TRUE(list.items.isEmpty());
    }
    ::alarm(0);
}

TEST(TagChooserCategories, FiveBuiltInInOrder)
{
    const QList<TagCategory> &c = builtInTagCategories();
    ASSERT_EQ(c.size(), 5);
    EXPECT_EQ(c[0].name, "Page Composition");
    EXPECT_EQ(c[0].tags.size(), 25);
    EXPECT_EQ(c[0].tags.constFirst(), "<A>");
    EXPECT_EQ(c[1].name, "Formatting and layout");
    EXPECT_EQ(c[1].tags.size(), 35);
    EXPECT_EQ(c[2].tags, QStringList({"<FORM>", "<INPUT>", "<OPTION>", "<SELECT>", "<TEXTAREA>"}));
    EXPECT_EQ(c[3].name, "List");
    EXPECT_EQ(c[4].tags.constLast(), "<TR>");
}

TEST(TagChooserCommands, WholeTextCaseSensitive)
{
    EXPECT_EQ(tagChooserCommand("<IMG>"), "Picture");
    EXPECT_EQ(tagChooserCommand("<AREA>"), "FormTextarea");
    EXPECT_EQ(tagChooserCommand("<TITLE>"), "HTMLStart");
    EXPECT_TRUE(tagChooserCommand("<img>").isEmpty());
    EXPECT_TRUE(tagChooserCommand("<IMG> ").isEmpty());
    EXPECT_TRUE(tagChooserCommand("<HR>").isEmpty());
}

} // namespace
