#include "editor/completion/html_tables.h"
#include "editor/completion/name_case.h"
#include "editor/completion/recent_files.h"
#include "editor/completion/tag_context.h"

#include <gtest/gtest.h>

#include <algorithm>

using TagContext::Kind;

namespace {

// A text with "|" where the caret stands.
struct Marked
{
    QByteArray text;
    qsizetype caret = -1;
};

Marked marked(const char *s)
{
    Marked m;
    m.text = s;
    m.caret = m.text.indexOf('|');
    m.text.remove(m.caret, 1);
    return m;
}

} // namespace

TEST(HtmlTables, HoldTheNamesTheEditorOffers)
{
    const QStringList &elements = HtmlTables::elements();
    for (const char *e : {"table", "tbody", "td", "p", "font", "center", "marquee", "bgsound"})
        EXPECT_TRUE(elements.contains(QString::fromLatin1(e))) << e;
    EXPECT_TRUE(std::is_sorted(elements.cbegin(), elements.cend()));
    for (const char *e : {"br", "img", "input", "BR", "hr", "meta"})
        EXPECT_TRUE(HtmlTables::isVoid(QString::fromLatin1(e))) << e;
    EXPECT_FALSE(HtmlTables::isVoid(u"p"));

    const QStringList img = HtmlTables::attributes(u"IMG");
    for (const char *a : {"src", "alt", "width", "class", "id", "style"})
        EXPECT_TRUE(img.contains(QString::fromLatin1(a))) << a;
    EXPECT_FALSE(img.contains(QStringLiteral("href")));
    EXPECT_TRUE(HtmlTables::attributes(u"marquee").contains(QStringLiteral("scrollamount")));
    // An element nobody knows still has the global attributes.
    EXPECT_TRUE(HtmlTables::attributes(u"my-widget").contains(QStringLiteral("class")));

    EXPECT_TRUE(HtmlTables::values(u"input", u"type").contains(QStringLiteral("checkbox")));
    EXPECT_EQ(HtmlTables::values(u"a", u"target"),
              (QStringList{"_self", "_blank", "_parent", "_top"}));
    EXPECT_TRUE(HtmlTables::values(u"form", u"method").contains(QStringLiteral("post")));
    EXPECT_TRUE(HtmlTables::values(u"link", u"rel").contains(QStringLiteral("stylesheet")));
    EXPECT_TRUE(HtmlTables::values(u"iframe", u"scrolling").contains(QStringLiteral("auto")));
    EXPECT_TRUE(HtmlTables::values(u"area", u"shape").contains(QStringLiteral("poly")));
    EXPECT_TRUE(HtmlTables::values(u"textarea", u"wrap").contains(QStringLiteral("hard")));
    EXPECT_TRUE(HtmlTables::values(u"p", u"align").contains(QStringLiteral("justify")));
    // An element's own values and the global ones together.
    const QStringList dir = HtmlTables::values(u"p", u"dir");
    EXPECT_TRUE(dir.contains(QStringLiteral("rtl")) && dir.contains(QStringLiteral("auto")));
    EXPECT_TRUE(HtmlTables::values(u"a", u"href").isEmpty());
    EXPECT_TRUE(HtmlTables::isBoolean(u"input", u"checked"));
    EXPECT_FALSE(HtmlTables::isBoolean(u"input", u"value"));

    const auto &entities = HtmlTables::entities();
    const auto euro = std::find_if(entities.cbegin(), entities.cend(),
                                   [](const HtmlTables::Entity &e) { return e.name == "euro"; });
    ASSERT_NE(euro, entities.cend());
    EXPECT_EQ(euro->text, QString(QChar(0x20AC)));
    EXPECT_GT(entities.size(), 2000u);
}

struct ContextCase
{
    const char *name;
    const char *text;
    Kind kind;
    const char *element;
    const char *attribute;
    const char *prefix;
    QList<QByteArray> written;
};

class Analyse : public testing::TestWithParam<ContextCase>
{
};

TEST_P(Analyse, FindsWhatStandsBeforeTheCaret)
{
    const ContextCase &c = GetParam();
    const Marked m = marked(c.text);
    const TagContext::Context ctx = TagContext::analyse(m.text, m.caret);
    EXPECT_EQ(int(ctx.kind), int(c.kind));
    if (c.kind == Kind::None)
        return;
    EXPECT_EQ(ctx.element, QByteArray(c.element));
    EXPECT_EQ(ctx.attribute, QByteArray(c.attribute));
    EXPECT_EQ(ctx.prefix, QByteArray(c.prefix));
    QList<QByteArray> written = ctx.written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Analyse,
    testing::Values(
        ContextCase{"AfterOpenAngle", "<p>x <|", Kind::ElementName, "", "", "", {}},
        ContextCase{"ElementPrefix", "<ta|", Kind::ElementName, "", "", "ta", {}},
        ContextCase{"EndTag", "<p>x</|", Kind::EndTagName, "", "", "", {}},
        ContextCase{"EndTagPrefix", "<p>x</P|", Kind::EndTagName, "", "", "P", {}},
        ContextCase{"AfterElementName", "<img |", Kind::AttributeName, "img", "", "", {}},
        ContextCase{"AttributePrefix",
                    "<IMG SRC=\"a.gif\" al|",
                    Kind::AttributeName,
                    "IMG",
                    "",
                    "al",
                    {"src"}},
        ContextCase{"AttributesAfterCaret",
                    "<img | src=\"x\" ALT=y>",
                    Kind::AttributeName,
                    "img",
                    "",
                    "",
                    {"alt", "src"}},
        ContextCase{"MultiLineTag",
                    "<a\r\n  href=\"x\"\r\n  |",
                    Kind::AttributeName,
                    "a",
                    "",
                    "",
                    {"href"}},
        ContextCase{
            "QuotedAngle", "<a title=\"x > y\" |", Kind::AttributeName, "a", "", "", {"title"}},
        ContextCase{
            "QuotedValue", "<input type=\"te|", Kind::AttributeValue, "input", "type", "te", {}},
        ContextCase{
            "SingleQuotedValue", "<a target='_b|", Kind::AttributeValue, "a", "target", "_b", {}},
        ContextCase{"BareValue", "<input TYPE=|", Kind::AttributeValue, "input", "type", "", {}},
        ContextCase{"BlankBeforeEquals",
                    "<form method = \"|",
                    Kind::AttributeValue,
                    "form",
                    "method",
                    "",
                    {}},
        ContextCase{"Entity", "Price: 5 &eu|", Kind::Entity, "", "", "eu", {}},
        ContextCase{"EntityStart", "Tom &|", Kind::Entity, "", "", "", {}},
        ContextCase{"EntityInValue", "<a href=\"?a=1&am|", Kind::Entity, "", "", "am", {}},
        ContextCase{"EntityAfterScript", "<script>x</script> &co|", Kind::Entity, "", "", "co", {}},
        ContextCase{"Text", "<p>some text|", Kind::None, "", "", "", {}},
        ContextCase{"LessThanInText", "if x < y|", Kind::None, "", "", "", {}},
        ContextCase{"DigitAfterAngle", "x <1|", Kind::None, "", "", "", {}},
        ContextCase{"EndTagName", "</p |", Kind::None, "", "", "", {}},
        ContextCase{"InComment", "<!-- <ta|", Kind::None, "", "", "", {}},
        ContextCase{"EntityInComment", "<!-- &eu|", Kind::None, "", "", "", {}},
        ContextCase{"AfterComment", "<!-- x --> <ta|", Kind::ElementName, "", "", "ta", {}},
        ContextCase{
            "InScript", "<SCRIPT LANGUAGE=\"JavaScript\">if (a <b|", Kind::None, "", "", "", {}},
        ContextCase{"EntityInScript", "<script>s = \"&am|", Kind::None, "", "", "", {}},
        ContextCase{"InStyle", "<style type=\"text/css\">p { } <b|", Kind::None, "", "", "", {}},
        ContextCase{"ScriptStartTag", "<script |", Kind::AttributeName, "script", "", "", {}},
        ContextCase{"AfterScript", "<script>a<b</script><b|", Kind::ElementName, "", "", "b", {}},
        ContextCase{"OldScriptComment",
                    "<script><!-- x //--></script> <t|",
                    Kind::ElementName,
                    "",
                    "",
                    "t",
                    {}},
        ContextCase{"ServerBlock", "<%= x |", Kind::None, "", "", "", {}},
        ContextCase{"Doctype", "<!DOCTYPE |", Kind::None, "", "", "", {}}),
    [](const testing::TestParamInfo<ContextCase> &info) { return std::string(info.param.name); });

TEST(Analyse, StaysWithinItsBoundsInHugeOrBrokenText)
{
    // A megabyte line of "<" and quotes, and a tag longer than any looked at.
    QByteArray junk;
    for (int i = 0; i < 100000; ++i)
        junk += "<a \"x=<'";
    EXPECT_NO_FATAL_FAILURE(TagContext::analyse(junk, junk.size()));
    const QByteArray longTag = "<p title=\"" + QByteArray(TagContext::MaxTagLength * 2, 'x') + " ";
    EXPECT_EQ(int(TagContext::analyse(longTag, longTag.size()).kind), int(Kind::None));
    EXPECT_EQ(int(TagContext::analyse("", 0).kind), int(Kind::None));
}

struct EndTagCase
{
    const char *name;
    const char *text;
    const char *endTag;
};

class EndTagFor : public testing::TestWithParam<EndTagCase>
{
};

TEST_P(EndTagFor, ClosesOnlyStartTagsThatNeedIt)
{
    const Marked m = marked(GetParam().text);
    EXPECT_EQ(TagContext::endTagFor(m.text, m.caret), QByteArray(GetParam().endTag));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTagFor,
    testing::Values(
        EndTagCase{"Plain", "<p>|", "</p>"},
        EndTagCase{"KeepsCase", "<TABLE BORDER=\"1\">|", "</TABLE>"},
        EndTagCase{"Void", "<br>|", ""}, EndTagCase{"VoidUpper", "<IMG SRC=\"a\">|", ""},
        EndTagCase{"SelfClosing", "<span/>|", ""}, EndTagCase{"EndTag", "</p>|", ""},
        EndTagCase{"EndFollows", "<p>|</p>", ""},
        EndTagCase{"EndFollowsLater", "<p>|\r\n  </P>", ""},
        EndTagCase{"OtherEndFollows", "<p>|</pre>", "</p>"},
        EndTagCase{"InQuotes", "<a title=\"x>|", ""},
        EndTagCase{"QuotedAngleBefore", "<a title=\"x>y\">|", "</a>"},
        EndTagCase{"Comment", "<!-- <b>|", ""}, EndTagCase{"Doctype", "<!DOCTYPE html>|", ""},
        EndTagCase{"ScriptTag", "<script type=\"text/javascript\">|", "</script>"},
        EndTagCase{"InScript", "<script>if (a<b>|", ""}, EndTagCase{"TextAngle", "a > |", ""}),
    [](const testing::TestParamInfo<EndTagCase> &info) { return std::string(info.param.name); });

TEST(OpenElements, InnermostFirstSkippingClosedVoidAndHidden)
{
    const auto open = [](const char *text) {
        const Marked m = marked(text);
        return TagContext::openElements(m.text, m.caret, 3);
    };
    EXPECT_EQ(open("<html><body><div><p>x</p>|"), (QList<QByteArray>{"div", "body", "html"}));
    EXPECT_EQ(open("<UL><LI>a<LI>b|"), (QList<QByteArray>{"LI", "UL"}));
    EXPECT_EQ(open("<div><br><img src=x><p/>|"), (QList<QByteArray>{"div"}));
    EXPECT_EQ(open("<div><!-- <span> --><script>s = '<b>';</script>|"), (QList<QByteArray>{"div"}));
    // An end tag closes what was left open inside it.
    EXPECT_EQ(open("<div><p>para</div>|"), QList<QByteArray>{});
    EXPECT_EQ(open("<table><tr><td>x</td></tr>|"), (QList<QByteArray>{"table"}));
    EXPECT_EQ(open("text only|"), QList<QByteArray>{});
    // Ten thousand nested elements: the walk stops at its limit.
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<div>";
    EXPECT_EQ(TagContext::openElements(deep, deep.size(), 1), (QList<QByteArray>{"div"}));
}

struct MatchCase
{
    const char *name;
    // "|" the caret, "[" "]" around the tag, "{" "}" around its partner.
    const char *text;
    TagContext::Match::State state;
    bool startsDocument;
};

class MatchAt : public testing::TestWithParam<MatchCase>
{
};

TEST_P(MatchAt, FindsThePartnerOfTheTagAtTheCaret)
{
    const MatchCase &c = GetParam();
    QByteArray text = c.text;
    qsizetype caret = -1, tagStart = -1, tagEnd = -1, partnerStart = -1, partnerEnd = -1;
    for (qsizetype i = 0; i < text.size();) {
        const char ch = text[i];
        qsizetype *slot = ch == '|'   ? &caret
                          : ch == '[' ? &tagStart
                          : ch == ']' ? &tagEnd
                          : ch == '{' ? &partnerStart
                          : ch == '}' ? &partnerEnd
                                      : nullptr;
        if (!slot) {
            ++i;
            continue;
        }
        *slot = i;
        text.remove(i, 1);
    }
    const TagContext::Match m = TagContext::matchAt(text, caret, c.startsDocument, true);
    EXPECT_EQ(m.state, c.state);
    if (tagStart >= 0) {
        EXPECT_EQ(m.tag.start, tagStart);
        EXPECT_EQ(m.tag.end, tagEnd);
    }
    if (partnerStart >= 0) {
        EXPECT_EQ(m.partner.start, partnerStart);
        EXPECT_EQ(m.partner.end, partnerEnd);
    }
}

using S = TagContext::Match::State;
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchAt,
    testing::Values(
        MatchCase{"CaretAtStart", "<div>|[<p>]x{</p>}</div>", S::Matched, true},
        MatchCase{"Nested", "[<D|IV>]<div></div>{</div>}", S::Matched, true},
        MatchCase{"FromEndTag", "{<div>}<div></div>[</div|>]", S::Matched, true},
        MatchCase{"AfterClose", "{<b>}x[</b>]|", S::Matched, true},
        MatchCase{"QuotedAngle", "[<p class=\"a>|b\">]x{</P>}", S::Matched, true},
        MatchCase{"CommentSkipped", "{<div>}<!-- </div> -->[</d|iv>]", S::Matched, true},
        MatchCase{"ScriptSkipped", "{<div>}<script>s='<div>'</script>[</div|>]", S::Matched, true},
        MatchCase{"InsideScript", "[<scr|ipt>]if (a<b) x='</b>';{</script>}", S::Matched, true},
        MatchCase{"UnmatchedEnd", "x[</p|>]", S::Unmatched, true},
        MatchCase{"EndBeyondWindow", "x[</p|>]", S::GaveUp, false},
        MatchCase{"StartWithoutEnd", "<li|>x", S::NoTag, true},
        MatchCase{"Void", "<br|>", S::NoTag, true},
        MatchCase{"InText", "<p>te|xt</p>", S::NoTag, true},
        MatchCase{"Comment", "<!-- x| -->", S::NoTag, true}),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

TEST(MatchAt, GivesUpInsteadOfScanningForever)
{
    QByteArray deep = "<div>";
    for (int i = 0; i < 10000; ++i)
        deep += "<div>";
    const TagContext::Match m = TagContext::matchAt(deep, 1, true, true);
    EXPECT_EQ(m.state, S::GaveUp);
    const QByteArray stray = "<p>" + QByteArray(1 << 20, '<') + "</p>";
    EXPECT_NE(TagContext::matchAt(stray, 1, true, true).state, S::Matched);
}

struct CaseCase
{
    const char *name;
    const char *given;
    const char *lowered;
};

class LowerTagNames : public testing::TestWithParam<CaseCase>
{
};

TEST_P(LowerTagNames, LowersNamesOnly)
{
    EXPECT_EQ(NameCase::lowerTagNames(QString::fromUtf8(GetParam().given)),
              QString::fromUtf8(GetParam().lowered));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LowerTagNames,
    testing::Values(
        CaseCase{"Table",
                 "<TABLE BORDER=\"1\" WIDTH=\"100%\">\r\n<TR><TD>Text</TD></TR>\r\n</TABLE>",
                 "<table border=\"1\" width=\"100%\">\r\n<tr><td>Text</td></tr>\r\n</table>"},
        CaseCase{"ValuesKept", "<A HREF=\"Page.HTM\" TARGET=\"_TOP\">Link Text</A>",
                 "<a href=\"Page.HTM\" target=\"_TOP\">Link Text</a>"},
        CaseCase{"BareValuesAndFlags", "<INPUT TYPE=CHECKBOX NAME=Box CHECKED>",
                 "<input type=CHECKBOX name=Box checked>"},
        CaseCase{"SingleQuotes", "<IMG SRC='A.GIF' ALT=\"It's\">",
                 "<img src='A.GIF' alt=\"It's\">"},
        CaseCase{"Comment", "<!-- <B>Comment</B> --><B>x</B>", "<!-- <B>Comment</B> --><b>x</b>"},
        CaseCase{"Script",
                 "<SCRIPT LANGUAGE=\"JavaScript\">\r\ndocument.write(\"<B>Hi</B>\")\r\n</SCRIPT>",
                 "<script language=\"JavaScript\">\r\ndocument.write(\"<B>Hi</B>\")\r\n</script>"},
        CaseCase{"Style", "<STYLE>\r\nBODY { COLOR: RED }\r\n</STYLE><P>",
                 "<style>\r\nBODY { COLOR: RED }\r\n</style><p>"},
        CaseCase{"ServerBlock", "<% Response.Write(\"<B>\") %><HR>",
                 "<% Response.Write(\"<B>\") %><hr>"},
        CaseCase{"Doctype", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">",
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">"},
        CaseCase{"TextAndEntities", "A < B &NBSP; C > D <BR>", "A < B &NBSP; C > D <br>"},
        CaseCase{"NonAsciiText", "<P>ÄRGER</P>", "<p>ÄRGER</p>"},
        CaseCase{"Unclosed", "<FONT FACE=\"ARIAL", "<font face=\"ARIAL"}),
    [](const testing::TestParamInfo<CaseCase> &info) { return std::string(info.param.name); });

TEST(RecentFiles, NewestFirstOnceAndAtMostTen)
{
    QStringList list;
    for (int i = 0; i < 12; ++i)
        list = RecentFiles::added(list, QStringLiteral("/f%1.htm").arg(i));
    EXPECT_EQ(list.size(), RecentFiles::MaxFiles);
    EXPECT_EQ(list.first(), QStringLiteral("/f11.htm"));
    EXPECT_EQ(list.last(), QStringLiteral("/f2.htm"));
    list = RecentFiles::added(list, QStringLiteral("/f5.htm"));
    EXPECT_EQ(list.first(), QStringLiteral("/f5.htm"));
    EXPECT_EQ(list.count(QStringLiteral("/f5.htm")), 1);
    EXPECT_EQ(RecentFiles::fromStored(RecentFiles::toStored(list)), list);
    EXPECT_TRUE(RecentFiles::fromStored(QString()).isEmpty());
}

TEST(RecentFiles, SessionReadsBackAndSkipsBadLines)
{
    const QList<RecentFiles::SessionDocument> docs{{QStringLiteral("/a b/x.htm"), 12},
                                                   {QStringLiteral("/y\t.htm"), 0}};
    EXPECT_EQ(RecentFiles::sessionFromStored(RecentFiles::sessionToStored(docs)), docs);
    EXPECT_EQ(RecentFiles::sessionFromStored(QStringLiteral("x\t/a\n-3\t/b\n7\t\n\n5\t/c")),
              (QList<RecentFiles::SessionDocument>{{QStringLiteral("/c"), 5}}));
}
