#include "scripts/dhtml_animation.h"
#include "scripts/dhtml_assistants.h"
#include "scripts/dhtml_samples.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// Readable failures: gtest would otherwise print a QString's bytes.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace Dhtml;

namespace {

const QString Crlf = QStringLiteral("\r\n");

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(Crlf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(DhtmlAnimation, EffectsInListOrder)
{
    EXPECT_EQ(animationEffects(),
              (QStringList{"flyBottom", "flyLeft", "flyRight", "flyTop", "flyBottomLeft",
                           "flyBottomRight", "flyTopLeft", "flyTopRightWord", "flyBottomRightWord",
                           "dropWord", "spiral", "zoomIn", "zoomOut"}));
}

struct AnimationCase
{
    const char *name;
    AnimationFields fields;
    std::optional<QString> expected; // "{script}" stands for the whole script
};

void PrintTo(const AnimationCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnimationTemplate : public testing::TestWithParam<AnimationCase>
{
};

TEST_P(AnimationTemplate, BuildsTheParagraph)
{
    const AnimationCase &c = GetParam();
    std::optional<QString> expected = c.expected;
    if (expected)
        expected->replace(QStringLiteral("{script}"), animationScript());
    EXPECT_EQ(buildAnimation(c.fields), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationTemplate,
    testing::Values(
        AnimationCase{"NeitherMinNorMax", {"spiral", "Hello", AnimationCode::None}, std::nullopt},
        AnimationCase{"MinSpiral",
                      {"spiral", "Hello", AnimationCode::Min},
                      "<p dynamicanimation=\"spiral\" style=\"position: relative !important; "
                      "left: 10000 !important\">Hello</p>"},
        AnimationCase{"MinNoEffectWritesItEmpty",
                      {"", "Hi there", AnimationCode::Min},
                      "<p dynamicanimation=\"\" style=\"position: relative !important; left: "
                      "10000 !important\">Hi there</p>"},
        AnimationCase{
            "MaxPutsBodyAndScriptFirst",
            {"zoomIn", "<b>Big</b>", AnimationCode::Max},
            "<body onload=\"PagelornAnimation()\"> {script}<p dynamicanimation=\"zoomIn\" "
            "style=\"position: relative !important; left: 10000 !important\"><b>Big</b></p>"}),
    [](const testing::TestParamInfo<AnimationCase> &info) { return info.param.name; });

TEST(DhtmlAnimation, ScriptFramingNamesAndGlobals)
{
    const QString script = animationScript();
    const QStringList lines = linesOf(script);
    ASSERT_TRUE(script.endsWith(Crlf));
    EXPECT_FALSE(script.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_GE(lines.size(), 200);
    EXPECT_LE(lines.size(), 300);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"<SCRIPT LANGUAGE=\"JavaScript\">", "<!--"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"//-->", "</script>"}));
    for (const char *function : {"PagelornAnimation", "offsetLeft", "offsetTop", "startWord",
                                 "endWord", "outWord", "animate"})
        EXPECT_TRUE(script.contains(
            QRegularExpression(QStringLiteral("\\bfunction %1\\(").arg(QLatin1String(function)))))
            << function;
    const std::pair<const char *, const char *> globals[] = {
        {"dynamicanimAttr", "\"dynamicanimation\""},
        {"speed", "0"},
        {"stepsZoom", "8"},
        {"stepsWord", "8"},
        {"stepsFly", "12"},
        {"stepsSpiral", "16"}};
    for (const auto &[name, value] : globals)
        EXPECT_TRUE(lines.contains(
            QStringLiteral("var %1 = %2;").arg(QLatin1String(name), QLatin1String(value))))
            << name;
    for (const char *name : {"animateElements", "currentElement", "steps", "step", "outString"})
        EXPECT_TRUE(script.contains(
            QRegularExpression(QStringLiteral("^var %1\\b").arg(QLatin1String(name)),
                               QRegularExpression::MultilineOption)))
            << name;
}

// ---- assistants -------------------------------------------------------------

const QString BookmarkScript = QStringLiteral(
    "function addbookmark(){\r\nif (document.all)\r\n"
    "window.external.AddFavorite(bookmarkurl,bookmarktitle)\r\n}\r\n-->\r\n</script>\r\n");

struct SchemeCase
{
    const char *name;
    QString scheme;
    QString address; // what the bookmark line must hold
};

void PrintTo(const SchemeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BookmarkScheme : public testing::TestWithParam<SchemeCase>
{
};

TEST_P(BookmarkScheme, SchemeStandsRightBeforeTheAddress)
{
    const SchemeCase &c = GetParam();
    EXPECT_EQ(buildBookmark({"Add us", c.scheme, "www.example.org", "Example"}),
              "<script language=\"JavaScript1.2\">\r\n"
              "<!-- This script is made with Pagelorn 4 Pro Edition, https://pagelorn.org/\r\n"
              "var bookmarkurl=\"" +
                  c.address + "\"\r\nvar bookmarktitle=\"Example\"\r\n" + BookmarkScript +
                  "\r\n\r\n<A HREF=\"javascript:addbookmark()\">Add us</A>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarkScheme,
    testing::Values(SchemeCase{"Http", "Http://", "Http://www.example.org"},
                    SchemeCase{"FtpKeepsItsBlank", "Ftp:// ", "Ftp:// www.example.org"},
                    SchemeCase{"Typed", "mailto:", "mailto:www.example.org"},
                    SchemeCase{"Empty", "", "www.example.org"}),
    [](const testing::TestParamInfo<SchemeCase> &info) { return info.param.name; });

TEST(DhtmlAssistants, ColorButtonQuotesItsValues)
{
    const QString out =
        buildColorButton({"#FF0000", "#00FF00", "#0000FF", "Go", "Https:// ", "example.org"});
    const QStringList lines = linesOf(out);
    EXPECT_EQ(
        lines.mid(0, 3),
        (QStringList{"<style>", "<!--", ".initial2{font-weight:bold;background-color:#FF0000}"}));
    EXPECT_EQ(lines.at(3), "//-->");
    EXPECT_EQ(lines.at(4), "</style>");
    EXPECT_TRUE(out.endsWith(
        "</script>\r\n\r\n<form onMouseover=\"change('#00FF00')\" onMouseout=\"change('#0000FF')\">"
        "\r\n\r\n<input type=\"button\" value=\"Go\" class=\"initial2\" "
        "onClick=\"jumpto2('Https:// example.org')\">\r\n</form>\r\n"));
    EXPECT_TRUE(out.contains("function change(color)"));
    EXPECT_TRUE(out.contains("function jumpto2(url)"));
}

TEST(DhtmlAssistants, MarqueeDefaultsAndQuotedContents)
{
    const MarqueeFields defaults;
    MarqueeFields f = defaults;
    f.contents = "News";
    const QStringList lines = linesOf(buildMarquee(f));
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{"<script language=\"JavaScript1.2\">", "<!--", "var marqueewidth=300",
                           "var marqueeheight=20", "var speed=6",
                           "var marqueecontents='<font face=\"verdana\"><b>News</b></font>'"}));
    EXPECT_EQ(MarqueeMaximum, 100000);
    const QString out = buildMarquee(f);
    for (const char *function : {"regenerate", "regenerate2", "intializemarquee", "scrollit"})
        EXPECT_TRUE(out.contains(QStringLiteral("function %1(").arg(QLatin1String(function))));
    EXPECT_TRUE(out.contains("name=\"cmarquee01\""));
    EXPECT_TRUE(out.contains("name=\"cmarquee02\""));
}

TEST(DhtmlAssistants, MenuItemsAndTemplate)
{
    EXPECT_EQ(menuItem("http://a.org/", "A"), "<A HREF=\"http://a.org/\">A</A><br>");
    const QString items = menuItem("a.htm", "A") + Crlf + menuItem("b.htm", "B");
    const QString out = buildMenu({"pic.gif", items});
    EXPECT_TRUE(out.contains("<!-- Menu 1 Start -->\r\n"));
    EXPECT_TRUE(out.endsWith(
        "<a href=\"javascript:showHideLayerSwitch('Menu01');\">\r\n\r\n"
        "<p><img src=\"pic.gif\" border=\"0\"></a></p>\r\n<div id=\"Menu01\">\r\n"
        "<table border=\"0\" bgcolor=\"White\"><tr><td><font face=\"Verdana\" size=\"2\">\r\n"
        "<A HREF=\"a.htm\">A</A><br>\r\n<A HREF=\"b.htm\">B</A><br>\r\n"
        "</tr></table></div></font>"));
}

TEST(DhtmlAssistants, FadedMenuItemsAndTemplate)
{
    const std::tuple<int, const char *, const char *, const char *> cases[] = {
        {0, "http://a.org/", "A", "selection[0]='<A HREF=\"http://a.org/\">A</A><br>'"},
        {1, "b.htm", "B", "selection[1]='<A HREF=\"b.htm\">B</A><br>'"},
        {2, "", "", "selection[2]='<A HREF=\"\"></A><br>'"},
    };
    for (const auto &[index, url, description, expected] : cases)
        EXPECT_EQ(fadedMenuItem(index, url, description), expected);

    const QString out = buildFadedMenu({"Menu", fadedMenuItem(0, "a.htm", "A")});
    EXPECT_TRUE(out.startsWith("<font face=\"Verdana\" Size=\"2\">\r\n"));
    EXPECT_TRUE(out.contains(
        "\r\n<p>Menu</a></b></font> </span></span></layer> </ilayer> <script "
        "language=\"JavaScript1.2\">\r\nvar enableeffect=true\r\nvar selection=new Array()\r\n"
        "selection[0]='<A HREF=\"a.htm\">A</A><br>'\r\n"));
    EXPECT_TRUE(out.contains("href=\"alternate.htm\""));
    for (const char *function : {"dropit2", "dropit", "hidemenu", "hidemenu2"})
        EXPECT_TRUE(out.contains(QStringLiteral("function %1(").arg(QLatin1String(function))));
    EXPECT_TRUE(out.contains("id=\"dropmenu03\""));
}

TEST(DhtmlAssistants, TooltipLink)
{
    const QString out = buildTooltip({"http://a.org/", "Point here", "It's a tip"});
    EXPECT_TRUE(out.endsWith("</div>\r\n\r\n<A HREF=\"http://a.org/\" onMouseover=\"showtip2(this,"
                             "event,'It's a tip')\" onMouseout=\"hidetip2()\">Point here</A>\r\n"));
    for (const char *function : {"showtip2(current,e,text)", "hidetip2()", "scrolltip("})
        EXPECT_TRUE(out.contains(QStringLiteral("function %1").arg(QLatin1String(function))));
}

// ---- sample libraries -------------------------------------------------------

TEST(DhtmlSamples, CaptionsInDialogOrderEachWithItsText)
{
    QStringList first;
    for (const Sample &s : samples1())
        first << s.caption;
    EXPECT_EQ(first,
              (QStringList{"Blink Table",  "Blink Button", "Bookmark",        "Calculator",
                           "Clock 1",      "Clock 2",      "Credit 1",        "Credit 2",
                           "Credit 3",     "Glow Text",    "Highlight Table", "Link",
                           "Menu",         "Navigation 1", "Navigation 2",    "Page Enter 1",
                           "Page Enter 2", "Page Enter 3", "Page Enter 4",    "Page Enter 5"}));
    QStringList second;
    for (const Sample &s : samples2())
        second << s.caption;
    EXPECT_EQ(second, (QStringList{"Pop Out", "Print", "Update Scroll", "Up Down Text", "Zoom 1",
                                   "Zoom 2"}));
    QSet<QString> texts;
    for (const Sample &s : samples1() + samples2()) {
        const QString text = sampleText(s);
        EXPECT_TRUE(text.endsWith(Crlf)) << s.caption.toStdString();
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), samples1().size() + samples2().size()) << "every sample is its own";
}
