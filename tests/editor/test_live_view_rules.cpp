#include "editor/live_preview/live_view_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LiveViewRules::Element;

struct CaretCase
{
    std::string name;
    const char *text; // "|" marks the caret
    std::optional<Element> element;
};

class ElementAtCaret : public testing::TestWithParam<CaretCase>
{
};

TEST_P(ElementAtCaret, IsTheLastStartTagBeforeTheCaretCountedPerName)
{
    QString text = QString::fromLatin1(GetParam().text);
    const qsizetype caret = text.indexOf(QLatin1Char('|'));
    ASSERT_GE(caret, 0);
    text.remove(caret, 1);
    EXPECT_EQ(LiveViewRules::elementAtCaret(text, caret), GetParam().element);
}

Element el(const char *tag, int index)
{
    return Element{QString::fromLatin1(tag), index};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ElementAtCaret,
    testing::Values(
        CaretCase{"NoTagYet", "plain |text <p>", std::nullopt},
        CaretCase{"FirstParagraph", "<P>one|</P><P>two</P>", el("p", 0)},
        CaretCase{"ThirdParagraphUpperAndLowerCase", "<p>a</p><P CLASS=x>b</P><p>c|</p>",
                  el("p", 2)},
        CaretCase{"AfterAnEndTagStaysInThePreviousElement", "<p>a</p><div>b</div> |", el("div", 0)},
        CaretCase{"CaretInsideAStartTag", "<body><a hr|ef=x>", el("a", 0)},
        CaretCase{"QuotedGreaterThanDoesNotEndTheTag", "<img alt=\"a>b\"><p title='<p>'>|",
                  el("p", 0)},
        CaretCase{"CommentsOpenNothing", "<b>x</b><!-- <b> <i> -->|", el("b", 0)},
        CaretCase{"ScriptTextOpensNothing",
                  "<div></div><script>if (a<b) document.write('<div>')</script>|", el("script", 0)},
        CaretCase{"StyleTextOpensNothing", "<style>p<b {}</style><b>|", el("b", 0)},
        CaretCase{"UnclosedScriptSwallowsTheRest", "<script>var s = '<p>';|<p>", el("script", 0)},
        CaretCase{"DeclarationsAndEndTagsOpenNothing", "<!DOCTYPE html></x>|", std::nullopt},
        CaretCase{"LoneLessThan", "<p>a < b|", el("p", 0)},
        CaretCase{"CaretAtTheVeryStart", "|<p>", std::nullopt},
        CaretCase{"NamesWithDigitsAndDashes", "<h1>a</h1><my-el><h1>|", el("h1", 1)}),
    [](const auto &info) { return info.param.name; });

TEST(LiveViewLoadLimit, GrowsWithThePageAndForTheFirstLoadWithinBounds)
{
    using LiveViewRules::loadLimitMs;
    EXPECT_EQ(loadLimitMs(0, false), 5000);
    EXPECT_EQ(loadLimitMs(100 * 1024, false), 5000 + 390);
    EXPECT_EQ(loadLimitMs(10 * 1024 * 1024, false), 45000);
    EXPECT_EQ(loadLimitMs(0, true), 30000);
    EXPECT_EQ(loadLimitMs(qsizetype(1) << 40, true), 10 * 60 * 1000);
}

TEST(LiveViewScripts, QuoteTagNamesSoNoPageTextRunsAsScript)
{
    const QString script =
        LiveViewRules::scrollIntoViewScript(Element{QStringLiteral("a');alert(1);('"), 3});
    EXPECT_FALSE(script.contains(QLatin1String("');alert")));
    EXPECT_TRUE(script.contains(QLatin1String("[3]")));
    EXPECT_TRUE(LiveViewRules::scrollIntoViewScript(Element{QStringLiteral("h1"), 0})
                    .contains(QLatin1String("getElementsByTagName('h1')[0]")));
}

} // namespace
