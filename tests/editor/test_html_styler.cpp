#include "editor/html_styler.h"

#include <gtest/gtest.h>

#include <string>

using namespace HtmlStyler;

namespace {

// One letter per byte: d default, a angle, q quoted, c comment, l line comment,
// t content, s style, v div, x script, b braces.
std::string styleString(const QByteArray &text, int state = NoSpan)
{
    static const char letters[] = "daqcltsvxb";
    const Result r = style(text.constData(), text.size(), state);
    std::string out;
    for (unsigned char s : r.styles)
        out += letters[s];
    return out;
}

} // namespace

struct StyleCase
{
    const char *name;
    QByteArray text;
    std::string expected;
};

class Styling : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(Styling, AppliesTheScheme)
{
    EXPECT_EQ(styleString(GetParam().text), GetParam().expected) << GetParam().text.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Scheme, Styling,
    ::testing::Values(
        StyleCase{"tag_with_attribute", "<A HREF=\"x\">hi<", "adddddddqqqttta"},
        StyleCase{"comment_after_text", ">t<!-- c -->", "ttcccccccccc"},
        StyleCase{"line_comment_ends_at_break", "// c\r\nx", "llllddd"},
        StyleCase{"style_block_any_case", "<style>p{}</STYLE>", "ssssssssssssssssss"},
        StyleCase{"div_block", "<DIV>x</DIV>", "vvvvvvvvvvvv"},
        StyleCase{"script_block", "<SCRIPT>a</SCRIPT>", "xxxxxxxxxxxxxxxxxx"},
        StyleCase{"braces", "{a}b", "bbbd"},
        StyleCase{"unclosed_quote_runs_on", "\"ab", "qqq"},
        StyleCase{"nul_bytes_are_text", QByteArray("a\0<", 3), "dda"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Styling, ReportsTheOpenSpanAtEachLineEnd)
{
    const QByteArray text("<!-- a\r\nb -->\nc\rd");
    const Result r = style(text.constData(), text.size(), NoSpan);
    ASSERT_EQ(r.lineEndStates.size(), 3u);
    EXPECT_NE(r.lineEndStates[0], NoSpan);
    EXPECT_EQ(r.lineEndStates[1], NoSpan);
    EXPECT_EQ(r.lineEndStates[2], NoSpan);
    EXPECT_EQ(r.endState, NoSpan);
}

TEST(Styling, StylingFromALineWithItsStateMatchesStylingTheWhole)
{
    // Restyling starts at a line with the stored state; the result must equal
    // styling the whole text at once.
    const QByteArray text("<P>\"multi\r\nline\" <!-- open\r\nstill -->\r\n<SCRIPT>\r\nx\r\n</SCRIPT>x");
    const Result whole = style(text.constData(), text.size(), NoSpan);
    qsizetype lineStart = 0;
    size_t line = 0;
    while (true) {
        const qsizetype next = text.indexOf('\n', lineStart);
        if (next < 0)
            break;
        lineStart = next + 1;
        const int state = whole.lineEndStates[line++];
        const Result part = style(text.constData() + lineStart, text.size() - lineStart, state);
        ASSERT_TRUE(std::equal(part.styles.begin(), part.styles.end(),
                               whole.styles.begin() + lineStart))
            << "from line " << line;
    }
}

TEST(Styling, StylingFromAnyRestartPointMatchesStylingTheWhole)
{
    // A long line is restyled from the last restart point before an edit, so
    // each point must carry all the scan needs; close tags and comment ends
    // straddle many of the points here.
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "<A HREF=\"p.htm\">x</A> <!-- c --> // y\r\n<SCRIPT>{a}</SCRIPT><DIV>\"q\"</DIV>";
    for (const qsizetype every : {1, 3, 7, 64}) {
        const Result whole = style(text.constData(), text.size(), NoSpan, every);
        ASSERT_GE(whole.restartPoints.size(), size_t(text.size() / every / 2));
        for (const RestartPoint &p : whole.restartPoints) {
            const Result part = style(text.constData() + p.offset, text.size() - p.offset, p.state);
            ASSERT_TRUE(
                std::equal(part.styles.begin(), part.styles.end(), whole.styles.begin() + p.offset))
                << "every " << every << ", from " << p.offset;
            ASSERT_EQ(part.endState, whole.endState);
        }
    }
}
