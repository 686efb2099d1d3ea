#include "builder_cases.h"
#include "tags/text_tags.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace Tags;
using pagelorn_test::BuilderCase;
using pagelorn_test::Builders;

namespace {

INSTANTIATE_TEST_SUITE_P(
    TextAndLinkTags, Builders,
    ::testing::Values(
        BuilderCase{"link_all_fields",
                    [] {
                        return buildLink({"page.htm", "_top", "here", "Click"});
                    },
                    R"(<A HREF="page.htm" TARGET="_top" NAME="here">Click</A>)"},
        BuilderCase{"link_only_url_keeps_empty_attributes",
                    [] {
                        return buildLink({"http://x", {}, {}, {}});
                    },
                    R"(<A HREF="http://x" TARGET="" NAME=""></A>)"},
        BuilderCase{"link_keeps_trailing_blank_of_scheme_item",
                    [] {
                        return buildLink({"File:// ", {}, {}, {}});
                    },
                    R"(<A HREF="File:// " TARGET="" NAME=""></A>)"},
        BuilderCase{"link_writes_field_text_raw",
                    [] {
                        return buildLink({R"(a"b&c<d>)", {}, {}, "x\r\ny"});
                    },
                    "<A HREF=\"a\"b&c<d>\" TARGET=\"\" NAME=\"\">x\r\ny</A>"},
        BuilderCase{"email",
                    [] {
                        return buildEmail({"a@b.c", "Hi", "Mail me"});
                    },
                    R"(<A HREF="mailto:a@b.c?subject=Hi">Mail me</A>)"},
        BuilderCase{"email_empty_subject_keeps_marker",
                    [] {
                        return buildEmail({"a@b.c", {}, {}});
                    },
                    R"(<A HREF="mailto:a@b.c?subject="></A>)"},
        BuilderCase{"bookmark_is_an_opening_anchor_only", [] { return buildBookmark({"top"}); },
                    R"(<A NAME="top">)"},
        BuilderCase{"base_font",
                    [] {
                        return buildBaseFont({"3", "Arial"});
                    },
                    R"(<BASEFONT SIZE="3" FACE="Arial">)"},
        BuilderCase{"comment_adds_no_spaces", [] { return buildComment({"note"}); }, "<!--note-->"},
        BuilderCase{"comment_keeps_closing_marker_inside", [] { return buildComment({"a --> b"}); },
                    "<!--a --> b-->"},
        BuilderCase{"comment_empty", [] { return buildComment({}); }, "<!---->"},
        BuilderCase{"font_writes_size_before_color",
                    [] {
                        return buildFont({"Verdana", "#FF0000", "+1", "Hot"});
                    },
                    R"(<FONT FACE="Verdana" SIZE="+1" COLOR="#FF0000">Hot</FONT>)"},
        BuilderCase{"font_empty", [] { return buildFont({}); },
                    R"(<FONT FACE="" SIZE="" COLOR=""></FONT>)"},
        BuilderCase{"meta",
                    [] {
                        return buildMeta({"Refresh", {}, "5; URL=x.htm"});
                    },
                    R"(<META HTTP-EQUIV="Refresh" NAME="" CONTENT="5; URL=x.htm">)"},
        BuilderCase{"meta_empty_writes_both_names", [] { return buildMeta({}); },
                    R"(<META HTTP-EQUIV="" NAME="" CONTENT="">)"},
        BuilderCase{"file_adds_no_framing", [] { return buildFile({"<P>\r\nx"}); }, "<P>\r\nx"},
        BuilderCase{"color_is_the_value_alone", [] { return buildColor({"#C0C0C0"}); }, "#C0C0C0"}),
    [](const auto &info) { return std::string(info.param.name); });

// A form's rows must feed the builder's members in the order the fields are
// shown: distinct texts per row reveal a row bound to the wrong member.
struct FormCase
{
    const char *name;
    TagForm (*form)();
    QStringList values;
    QString expected;
};

void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.name;
}

class Forms : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(Forms, RowsFeedTheBuilderInScreenOrder)
{
    const TagForm form = GetParam().form();
    ASSERT_EQ(form.fields.size(), GetParam().values.size());
    EXPECT_EQ(form.build(GetParam().values).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    TextAndLinkTags, Forms,
    ::testing::Values(
        FormCase{
            "link", linkForm, {"U", "T", "N", "D"}, R"(<A HREF="U" TARGET="T" NAME="N">D</A>)"},
        FormCase{"email", emailForm, {"E", "S", "D"}, R"(<A HREF="mailto:E?subject=S">D</A>)"},
        FormCase{"bookmark", bookmarkForm, {"B"}, R"(<A NAME="B">)"},
        FormCase{"base_font", baseFontForm, {"S", "F"}, R"(<BASEFONT SIZE="S" FACE="F">)"},
        FormCase{"comment", commentForm, {"C"}, "<!--C-->"},
        FormCase{"font",
                 fontForm,
                 {"F", "C", "S", "T"},
                 R"(<FONT FACE="F" SIZE="S" COLOR="C">T</FONT>)"},
        FormCase{
            "meta", metaForm, {"H", "N", "C"}, R"(<META HTTP-EQUIV="H" NAME="N" CONTENT="C">)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Forms, FieldsStartAsTheDialogsShowThem)
{
    const TagForm link = linkForm();
    EXPECT_EQ(link.info.className, "TLink");
    EXPECT_EQ(link.info.command, "Knap_Link");
    // Trailing blanks in the scheme items are part of the item.
    EXPECT_EQ(link.fields[0].items.value(1), "File:// ");
    EXPECT_EQ(link.fields[0].items.constLast(), "Wais:");
    for (const Field &f : link.fields)
        EXPECT_TRUE(f.initial.isEmpty()) << f.objectName.toStdString();

    const TagForm base = baseFontForm();
    EXPECT_EQ(base.fields[0].control, Control::Spin);
    EXPECT_EQ(base.fields[0].initial, "0");
    EXPECT_EQ(base.fields[0].maximum, 100);
    EXPECT_EQ(base.fields[1].initial, "Arial");

    const TagForm font = fontForm();
    EXPECT_EQ(font.info.caption, "Skrift");
    EXPECT_EQ(font.fields[1].control, Control::Colour);
    EXPECT_EQ(font.fields[2].items.size(), 15);
    EXPECT_EQ(font.fields[2].items.constFirst(), "+4");
    EXPECT_EQ(font.fields[2].items.constLast(), "7");
}

TEST(Forms, EveryFormHasItsOwnClassAndCommand)
{
    QStringList classes, commands;
    for (auto form :
         {linkForm, emailForm, bookmarkForm, baseFontForm, commentForm, fontForm, metaForm}) {
        const TagForm f = form();
        EXPECT_TRUE(f.info.command.startsWith("Knap_")) << f.info.command.toStdString();
        classes.append(f.info.className);
        commands.append(f.info.command);
    }
    classes << fileDialogInfo().className << colorDialogInfo().className;
    commands << fileDialogInfo().command << colorDialogInfo().command;
    EXPECT_EQ(classes.size(), QSet<QString>(classes.begin(), classes.end()).size());
    EXPECT_EQ(commands.size(), QSet<QString>(commands.begin(), commands.end()).size());
}

TEST(QtFileFilter, TurnsPipeListsIntoNameFilters)
{
    EXPECT_EQ(qtFileFilter("HTML Files|*.htm;*.html|All Files|*.*"),
              "HTML Files (*.htm *.html);;All Files (*)");
    EXPECT_EQ(qtFileFilter("Gif Files|*.gif"), "Gif Files (*.gif)");
    EXPECT_EQ(qtFileFilter(""), "");
}

TEST(MemoText, JoinsLinesWithCrLf)
{
    EXPECT_EQ(memoText("a\nb"), "a\r\nb");
    EXPECT_EQ(memoText("a\r\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(memoText("one line"), "one line");
}

} // namespace
