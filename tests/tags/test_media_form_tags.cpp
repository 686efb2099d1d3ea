#include "builder_cases.h"
#include "tags/form_tags.h"
#include "tags/media_tags.h"
#include "tags/table_tags.h"

#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

using namespace Tags;
using pagelorn_test::BuilderCase;
using pagelorn_test::Builders;

namespace {

// Builds a form's output from its rows, as the dialog does on "&Ok": values
// maps an object name to the text its control holds; the rest keep their
// starting text.
QString fromForm(TagForm (*makeForm)(), const QHash<QString, QString> &values = {})
{
    const TagForm form = makeForm();
    QStringList texts;
    for (const Field &f : form.fields)
        texts.append(values.value(
            f.objectName, f.control == Control::Spin && f.initial.isEmpty() ? "0" : f.initial));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const bool known = std::any_of(form.fields.begin(), form.fields.end(),
                                       [&](const Field &f) { return f.objectName == it.key(); });
        if (!known)
            ADD_FAILURE() << "no field " << it.key().toStdString() << " in "
                          << form.info.className.toStdString();
    }
    return form.build(texts);
}

const QString Nine = "         ";

INSTANTIATE_TEST_SUITE_P(
    MediaTableListAndFormTags, Builders,
    ::testing::Values(
        // Image and multimedia
        BuilderCase{
            "picture_empty_keeps_usemap_hash", [] { return fromForm(pictureForm); },
            R"(<IMG SRC="" ALT="" USEMAP="#" WIDTH="0" HEIGHT="0" HSPACE="0" VSPACE="0" ALIGN="">)"},
        BuilderCase{
            "picture_all_fields",
            [] {
                return fromForm(pictureForm, {{"URL", "/img/a.gif"},
                                              {"ALTText", "Logo"},
                                              {"Map", "nav"},
                                              {"Width", "640"},
                                              {"Height", "480"},
                                              {"Hspace", "2"},
                                              {"VSpace", "3"},
                                              {"Align", "middle"}});
            },
            R"(<IMG SRC="/img/a.gif" ALT="Logo" USEMAP="#nav" WIDTH="640" HEIGHT="480" HSPACE="2" VSPACE="3" ALIGN="middle">)"},
        BuilderCase{"map_opening_tag_only",
                    [] {
                        return fromForm(mapForm, {{"MapName", "nav"}});
                    },
                    R"(<MAP NAME="nav">)"},
        BuilderCase{"sound",
                    [] {
                        return fromForm(
                            soundForm,
                            {{"Source", "/snd/a b.wav"}, {"Loop", "INFINITE"}, {"Delay", "5"}});
                    },
                    R"(<SOUND SRC="/snd/a b.wav" LOOP="INFINITE" DELAY="5">)"},
        BuilderCase{"bg_sound_empty", [] { return fromForm(bgSoundForm); },
                    R"(<BGSOUND SRC="" LOOP="">)"},
        BuilderCase{"embed",
                    [] {
                        return fromForm(embedForm, {{"Source", "/m/x.mid"},
                                                    {"Width", "10"},
                                                    {"Height", "20"},
                                                    {"Hidden", "True"}});
                    },
                    R"(<EMBED SRC="/m/x.mid" WIDTH="10" HEIGHT="20" HIDDEN="True">)"},
        BuilderCase{"movie_loop_and_start_are_fixed",
                    [] {
                        return fromForm(movieForm, {{"URL", "clip.avi"}});
                    },
                    R"(<IMG DYNSRC="clip.avi" LOOP="infinite" START="fileopen">)"},
        BuilderCase{
            "marquee_only_text",
            [] {
                return fromForm(marqueeForm, {{"Edit1", "Hello"}});
            },
            R"(<MARQUEE BGCOLOR="" WIDTH="0" HEIGHT="0" VSPACE="0" HSPACE="0" ALIGN="" DIRECTION="" SCROLLAMOUNT="0" SCROLLDELAY="0" BEHAVIOR="">Hello</MARQUEE>)"},
        BuilderCase{
            "marquee_attribute_order_differs_from_screen",
            [] {
                return fromForm(marqueeForm, {{"Edit1", "T"},
                                              {"color", "#FF0000"},
                                              {"Height", "1"},
                                              {"Width", "2"},
                                              {"Hspace", "3"},
                                              {"VSpace", "4"},
                                              {"Align", "TOP"},
                                              {"Behavior", "SLIDE"},
                                              {"Direction", "LEFT"},
                                              {"Sa", "5"},
                                              {"Sd", "6"}});
            },
            R"(<MARQUEE BGCOLOR="#FF0000" WIDTH="2" HEIGHT="1" VSPACE="4" HSPACE="3" ALIGN="TOP" DIRECTION="LEFT" SCROLLAMOUNT="5" SCROLLDELAY="6" BEHAVIOR="SLIDE">T</MARQUEE>)"},
        // Table and list
        BuilderCase{"table_default_one_empty_cell_no_final_break",
                    [] {
                        return buildTable({"0", "", "100", "0", "0", "", {{""}}});
                    },
                    "<TABLE BORDER=\"0\" ALIGN=\"\" WIDTH=\"100%\" CELLPADDING=\"0\"  "
                    "CELLSPACING=\"0\" BGCOLOR=\"\">\r\n<tr>\r\n" +
                        Nine + "<TD></TD>\r\n</TR>\r\n</TABLE>"},
        BuilderCase{
            "table_two_by_three_row_by_row",
            [] {
                return buildTable(
                    {"1", "LEFT", "50", "2", "3", "#00FF00", {{"a", "b", "c"}, {"d", "e", "f"}}});
            },
            "<TABLE BORDER=\"1\" ALIGN=\"LEFT\" WIDTH=\"50%\" CELLPADDING=\"2\"  "
            "CELLSPACING=\"3\" BGCOLOR=\"#00FF00\">\r\n<tr>\r\n" +
                Nine + "<TD>a</TD>\r\n" + Nine + "<TD>b</TD>\r\n" + Nine +
                "<TD>c</TD>\r\n</TR>\r\n<tr>\r\n" + Nine + "<TD>d</TD>\r\n" + Nine +
                "<TD>e</TD>\r\n" + Nine + "<TD>f</TD>\r\n</TR>\r\n</TABLE>"},
        BuilderCase{"ordered_list_three_items",
                    [] {
                        return buildList({true, "a", {"one", "", "three"}});
                    },
                    "<OL TYPE=\"a\">\r\n" + Nine + "<LI>one</LI>\r\n" + Nine + "<LI></LI>\r\n" +
                        Nine + "<LI>three</LI>\r\n</OL>\r\n"},
        BuilderCase{"unordered_list_keeps_trailing_blank_of_type",
                    [] {
                        return buildList({false, "square ", {"x"}});
                    },
                    "<UL TYPE=\"square \">\r\n" + Nine + "<LI>x</LI>\r\n</UL>\r\n"},
        BuilderCase{"list_empty_type_still_written",
                    [] {
                        return buildList({true, "", {""}});
                    },
                    "<OL TYPE=\"\">\r\n" + Nine + "<LI></LI>\r\n</OL>\r\n"},
        // Forms
        BuilderCase{"form_is_empty_and_writes_target",
                    [] {
                        return fromForm(formForm, {{"Target", "_blank"}, {"Method", "POST"}});
                    },
                    R"(<FORM ACTION="" METHOD="POST" TARGET="_blank" ENCTYPE=""></FORM>)"},
        BuilderCase{"text_at_once_size_before_maxlength", [] { return fromForm(formTextForm); },
                    R"(<INPUT TYPE="TEXT" NAME="" VALUE="" ALIGN="" Size="20" MAXLENGTH="20">)"},
        BuilderCase{
            "text_size_and_max_length_not_swapped",
            [] {
                return fromForm(formTextForm, {{"Name", "n"},
                                               {"Value", "v"},
                                               {"Align", "TOP"},
                                               {"MaxLength", "8"},
                                               {"Size", "30"}});
            },
            R"(<INPUT TYPE="TEXT" NAME="n" VALUE="v" ALIGN="TOP" Size="30" MAXLENGTH="8">)"},
        BuilderCase{
            "textarea_keeps_memo_line_breaks",
            [] {
                return fromForm(textAreaForm, {{"Name", "t"},
                                               {"Cols", "40"},
                                               {"Rows", "5"},
                                               {"Wrap", "VIRTUAL"},
                                               {"Content", "a\r\nb"}});
            },
            "<TEXTAREA NAME=\"t\" COLS=\"40\" ROWS=\"5\" WRAP=\"VIRTUAL\">a\r\nb</TEXTAREA>"},
        BuilderCase{"radio_empty", [] { return fromForm(radioForm); },
                    R"(<INPUT TYPE="RADIO" NAME="" VALUE="" ALIGN="">)"},
        BuilderCase{"checkbox",
                    [] {
                        return fromForm(checkboxForm,
                                        {{"Name", "c"}, {"Value", "1"}, {"Align", "ABSBOTTOM"}});
                    },
                    R"(<INPUT TYPE="CHECKBOX" NAME="c" VALUE="1" ALIGN="ABSBOTTOM">)"},
        BuilderCase{
            "password",
            [] {
                return fromForm(passwordForm, {{"Name", "p"}, {"MaxLength", "12"}});
            },
            R"(<INPUT TYPE="PASSWORD" NAME="p" VALUE="" ALIGN="" Size="20" MAXLENGTH="12">)"},
        BuilderCase{
            "form_image",
            [] {
                return fromForm(formImageForm, {{"Name", "go"},
                                                {"URL", "go.gif"},
                                                {"Align", "LEFT"},
                                                {"Border", "1"},
                                                {"Width", "2"},
                                                {"Height", "3"}});
            },
            R"(<INPUT TYPE="IMAGE" NAME="go" SRC="go.gif" ALIGN="LEFT" BORDER="1" WIDTH="2" HEIGHT="3">)"},
        BuilderCase{"submit",
                    [] {
                        return fromForm(submitForm, {{"Value", "Send"}});
                    },
                    R"(<INPUT TYPE="SUBMIT" NAME="" VALUE="Send" ALIGN="">)"},
        BuilderCase{"reset",
                    [] {
                        return fromForm(resetForm, {{"Value", "Clear"}});
                    },
                    R"(<INPUT TYPE="RESET" NAME="" VALUE="Clear" ALIGN="">)"},
        BuilderCase{"button",
                    [] {
                        return fromForm(buttonForm, {{"Name", "b"}});
                    },
                    R"(<INPUT TYPE="BUTTON" NAME="b" VALUE="" ALIGN="">)"},
        BuilderCase{
            "file_accept_keeps_trailing_blank",
            [] {
                return fromForm(formFileForm, {{"Name", "up"}, {"Accept", "image/gif "}});
            },
            R"(<INPUT TYPE="FILE" NAME="up" VALUE="" ALIGN="" Size="20" MAXLENGTH="20" ACCEPT="image/gif ">)"},
        BuilderCase{"hidden",
                    [] {
                        return fromForm(hiddenForm, {{"Name", "id"}, {"Value", "7"}});
                    },
                    R"(<INPUT TYPE="HIDDEN" NAME="id" VALUE="7">)"},
        BuilderCase{"combobox_size_is_free_text",
                    [] {
                        return fromForm(comboboxForm, {{"Name", "s"}, {"Size", "abc"}});
                    },
                    R"(<SELECT NAME="s" SIZE="abc"></SELECT>)"},
        BuilderCase{
            "combobox_two_new_options_end_with_a_break",
            [] {
                return fromForm(comboboxForm, {{"Option", newOptionLine() + newOptionLine()}});
            },
            "<SELECT NAME=\"\" SIZE=\"\"><OPTION VALUE=\"\">\r\n<OPTION "
            "VALUE=\"\">\r\n</SELECT>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormFields, SharedKindsStartAsShown)
{
    const QStringList align = {"TOP",     "MIDDLE",   "RIGHT",     "LEFT",
                               "TEXTTOP", "BASELINE", "ABSMIDDLE", "ABSBOTTOM"};
    for (auto form : {formTextForm, passwordForm, formFileForm, radioForm, checkboxForm, submitForm,
                      resetForm, buttonForm, formImageForm}) {
        const TagForm f = form();
        const auto it = std::find_if(f.fields.begin(), f.fields.end(),
                                     [](const Field &x) { return x.objectName == "Align"; });
        ASSERT_NE(it, f.fields.end()) << f.info.className.toStdString();
        EXPECT_EQ(it->items, align) << f.info.className.toStdString();
        EXPECT_TRUE(it->initial.isEmpty());
    }
    const QStringList accept = acceptItems();
    EXPECT_EQ(accept.size(), 26);
    EXPECT_EQ(accept.constFirst(), "text/html");
    EXPECT_EQ(accept.value(23), "image/x-portable-pixmap ");
    EXPECT_EQ(accept.constLast(), "image/x-portablebitmap");

    // "Max Length" is shown before "Size", though Size is written first.
    QStringList labels;
    for (const Field &f : formFileForm().fields)
        labels << f.label;
    EXPECT_EQ(labels, QStringList({"Name", "Value", "Accept", "Align", "Max Length", "Size"}));

    const TagForm picture = pictureForm();
    EXPECT_EQ(picture.fields[0].filter, "Gif Files|*.gif|All Files|*.*");
    EXPECT_EQ(picture.fields[3].maximum, Unbounded);
    EXPECT_EQ(picture.fields[4].maximum, Unbounded);
}

TEST(GridCount, FollowsTheTextAndNeverGoesBelowOne)
{
    EXPECT_EQ(gridCount("3", 100), 3);
    EXPECT_EQ(gridCount("0", 100), 1);
    EXPECT_EQ(gridCount("-4", 100), 1);
    EXPECT_EQ(gridCount("+2", 100), 2);
    EXPECT_EQ(gridCount("1000", 100), 100);
    EXPECT_EQ(gridCount("", 100), std::nullopt);
    EXPECT_EQ(gridCount("-", 100), std::nullopt);
    EXPECT_EQ(gridCount("99999999999999999999", 100), std::nullopt);
}

} // namespace
