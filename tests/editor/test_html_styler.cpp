#include "editor/html_styler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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
    ::testing::Values(StyleCase{"tag_with_attribute", "<A HREF=\"x\">hi<", "adddddddqqqttta"},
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
    const QByteArray text(
        "<P>\"multi\r\nline\" <!-- open\r\nstill -->\r\n<SCRIPT>\r\nx\r\n</SCRIPT>x");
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
        ASSERT_TRUE(
            std::equal(part.styles.begin(), part.styles.end(), whole.styles.begin() + lineStart))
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

namespace {

// A document as the editing component keeps it for the restyler: bytes, a
// style per byte, a span state per line break, how far it is styled. Edits
// leave the styles of the bytes around them as they were, new bytes in the
// default style, and, when line breaks come or go, a wrong state for every
// line they touch, so that only what the restyler sets again can be right.
struct Document
{
    static constexpr int Stale = 77;

    explicit Document(qsizetype restartEvery) : restyler(restartEvery) {}

    QByteArray text;
    std::vector<unsigned char> styles;
    std::vector<int> lineStates;
    qsizetype styledTo = 0;
    Restyler restyler;
    qsizetype lastStyled = 0; // bytes the last styleAll styled

    // Where each line break starts ("\r\n" is one).
    static std::vector<qsizetype> breaks(const QByteArray &t)
    {
        std::vector<qsizetype> out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == '\n' || t[i] == '\r') {
                out.push_back(i);
                if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
                    ++i;
            }
        }
        return out;
    }

    char at(qsizetype i) const { return i >= 0 && i < text.size() ? text[i] : char(0); }

    void replace(qsizetype pos, qsizetype removed, const QByteArray &inserted)
    {
        if (removed > 0)
            restyler.removing(
                pos, removed,
                changesLineBreaks(at(pos - 1), text.constData() + pos, removed, at(pos + removed)));
        const bool removedBreaks =
            removed > 0 &&
            changesLineBreaks(at(pos - 1), text.constData() + pos, removed, at(pos + removed));
        const std::vector<qsizetype> oldBreaks = breaks(text);
        text.remove(pos, removed);
        styles.erase(styles.begin() + pos, styles.begin() + pos + removed);
        bool insertedBreaks = false;
        if (!inserted.isEmpty()) {
            insertedBreaks =
                changesLineBreaks(at(pos - 1), inserted.constData(), inserted.size(), at(pos));
            restyler.inserting(pos, inserted.size(), insertedBreaks);
            text.insert(pos, inserted);
            styles.insert(styles.begin() + pos, size_t(inserted.size()), Default);
        }
        styledTo = std::min(styledTo, pos);
        if (!removedBreaks && !insertedBreaks)
            return;
        // Breaks before or well after the edit keep their states; the others
        // and the end of the line holding the edit get a wrong one.
        const std::vector<qsizetype> newBreaks = breaks(text);
        std::vector<int> states;
        bool lineEndSeen = false;
        for (const qsizetype b : newBreaks) {
            int state = Stale;
            const qsizetype old =
                b >= pos + inserted.size() + 1 ? b - inserted.size() + removed : b;
            const qsizetype length = (text[b] == '\r' && at(b + 1) == '\n') ? 2 : 1;
            const bool kept = b + length <= pos || b >= pos + inserted.size() + 1;
            const auto found = std::find(oldBreaks.begin(), oldBreaks.end(), old);
            if (kept && found != oldBreaks.end() &&
                size_t(found - oldBreaks.begin()) < lineStates.size())
                state = lineStates[size_t(found - oldBreaks.begin())];
            if (b >= pos && !lineEndSeen) {
                lineEndSeen = true;
                state = Stale;
            }
            states.push_back(state);
        }
        lineStates = states;
    }

    // Styles as the component asks for it: a line at a time from the line
    // holding the first byte not styled, until the whole text is.
    void styleAll()
    {
        lastStyled = 0;
        const std::vector<qsizetype> lineBreaks = breaks(text);
        lineStates.resize(lineBreaks.size(), Stale);
        while (styledTo < text.size()) {
            size_t line = 0;
            qsizetype lineStart = 0;
            while (line < lineBreaks.size()) {
                const qsizetype b = lineBreaks[line];
                const qsizetype after = b + ((text[b] == '\r' && at(b + 1) == '\n') ? 2 : 1);
                if (after > styledTo)
                    break;
                lineStart = after;
                ++line;
            }
            const qsizetype end =
                line < lineBreaks.size()
                    ? lineBreaks[line] +
                          ((text[lineBreaks[line]] == '\r' && at(lineBreaks[line] + 1) == '\n') ? 2
                                                                                                : 1)
                    : text.size();
            const int lineState = line > 0 ? lineStates[line - 1] : NoSpan;
            const RestartPoint from = restyler.startFor(lineStart, lineState, styledTo);
            const Result r =
                restyler.style(text.constData() + from.offset, from, end, end == text.size());
            std::copy(r.styles.begin(), r.styles.end(), styles.begin() + from.offset);
            lastStyled += qsizetype(r.styles.size());
            const size_t firstBreak =
                size_t(std::lower_bound(lineBreaks.begin(), lineBreaks.end(), from.offset) -
                       lineBreaks.begin());
            for (size_t k = 0; k < r.lineEndStates.size(); ++k)
                lineStates[firstBreak + k] = r.lineEndStates[k];
            styledTo = end;
        }
    }

    // Empty when styles and line states are those of styling the whole.
    std::string differenceFromAFullStyling() const
    {
        const Result whole = style(text.constData(), text.size(), NoSpan);
        for (size_t i = 0; i < whole.styles.size(); ++i)
            if (styles[i] != whole.styles[i])
                return "style of byte " + std::to_string(i) + " in \"" + text.toStdString() + "\"";
        if (lineStates != whole.lineEndStates)
            return "line states in \"" + text.toStdString() + "\"";
        return {};
    }
};

// A long line of tags, quotes, comments and blocks, a line with a line
// comment (a "\r\n" at 708, "// note" at 729), then plain words.
QByteArray mixedText()
{
    QByteArray t;
    for (int i = 0; i < 12; ++i)
        t += "<A HREF=\"p.htm\">text</A> words <!-- c --> {b} <DIV>d</DIV> ";
    t += "\r\n<SCRIPT>x</SCRIPT> // note\r\n";
    for (int i = 0; i < 6; ++i)
        t += "plain words without tags ";
    return t;
}

} // namespace

struct EditCase
{
    const char *name;
    QByteArray text;
    // Replaces `removed` bytes at `pos` (negative: from the end) by `inserted`.
    qsizetype pos;
    qsizetype removed;
    QByteArray inserted;
};

class Restyling : public ::testing::TestWithParam<EditCase>
{
};

// Whatever the edit, styling again from the restart points gives the styles
// and line states of styling the whole text, with points a few bytes apart so
// that edits fall between, on and next to them.
TEST_P(Restyling, MatchesAFullStylingAfterTheEdit)
{
    const EditCase &c = GetParam();
    for (const qsizetype every : {1, 3, 8, 64}) {
        Document doc(every);
        doc.replace(0, 0, c.text);
        doc.styleAll();
        ASSERT_EQ(doc.differenceFromAFullStyling(), "");
        const qsizetype pos = c.pos < 0 ? doc.text.size() + c.pos : c.pos;
        doc.replace(pos, c.removed, c.inserted);
        doc.styleAll();
        EXPECT_EQ(doc.differenceFromAFullStyling(), "") << c.name << ", points every " << every;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Restyling,
    ::testing::Values(EditCase{"letter_at_start", mixedText(), 0, 0, "x"},
                      EditCase{"letter_in_middle", mixedText(), 300, 0, "x"},
                      EditCase{"letter_at_end", mixedText(), -1, 0, "x"},
                      EditCase{"comment_opened_at_start", mixedText(), 0, 0, "<!--"},
                      EditCase{"quote_at_start", mixedText(), 0, 0, "\""},
                      EditCase{"script_opened_at_start", mixedText(), 0, 0, "<SCRIPT>"},
                      EditCase{"comment_end_deleted", mixedText(), 38, 3, ""},
                      EditCase{"tag_name_split", mixedText(), 1, 0, " "},
                      EditCase{"closing_tag_completed", "<DIV>a</DI b<DIV> c</DIV>", 10, 0, "V>"},
                      EditCase{"line_break_inserted", mixedText(), 200, 0, "\r\n"},
                      EditCase{"line_break_deleted", mixedText(), 708, 2, ""},
                      EditCase{"between_cr_and_lf", mixedText(), 709, 0, "<!--"},
                      EditCase{"line_comment_cut_by_break", mixedText(), 732, 0, "\n"},
                      EditCase{"first_half_deleted", mixedText(), 0, 400, ""},
                      EditCase{"replaced_across_a_line", mixedText(), 700, 40, "\"q\" <STYLE>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Restyling, ATypedLetterStylesOnlyAroundIt)
{
    // The reason for the restart points: a key in a long line restyles a
    // few points' worth of bytes, not the rest of the line.
    // Also when the line came in place of lines, as a file opened into a
    // window that held text, and is the last one, with no line break after
    // it to take the styling back in step.
    Document doc(64);
    doc.replace(0, 0, "<P>old\r\ntext\r\n");
    doc.styleAll();
    QByteArray line;
    while (line.size() < 20000)
        line += "<A HREF=\"p.htm\">the word</A> and text ";
    doc.replace(0, doc.text.size(), line);
    doc.styleAll();
    for (const qsizetype pos : {qsizetype(0), qsizetype(10000), line.size() - 5}) {
        doc.replace(pos, 0, "x");
        doc.styleAll();
        EXPECT_LT(doc.lastStyled, 200) << "at " << pos;
        EXPECT_EQ(doc.differenceFromAFullStyling(), "");
    }
    // An opened comment changes the state of everything after it.
    doc.replace(100, 0, "<!--");
    doc.styleAll();
    EXPECT_GT(doc.lastStyled, line.size() - 200);
    EXPECT_EQ(doc.differenceFromAFullStyling(), "");
}

TEST(Restyling, RandomEditsMatchAFullStyling)
{
    const char *const pieces[] = {
        "x",  " ",     "<",      ">", "\"", "<!--",     "-->",       "//",      "\r\n",    "\n",
        "\r", "<DIV>", "</DIV>", "{", "}",  "<SCRIPT>", "</SCRIPT>", "<STYLE>", "</STYLE>"};
    std::mt19937 rng(11);
    for (const qsizetype every : {2, 5, 32}) {
        Document doc(every);
        doc.replace(0, 0, mixedText());
        doc.styleAll();
        for (int step = 0; step < 1500; ++step) {
            // One to three edits before the text is styled again, as when
            // keys come faster than the screen is painted.
            const int edits = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int e = 0; e < edits; ++e) {
                const qsizetype size = doc.text.size();
                const qsizetype pos = std::uniform_int_distribution<qsizetype>(0, size)(rng);
                const qsizetype removed =
                    std::uniform_int_distribution<int>(0, 3)(rng) == 0
                        ? std::min<qsizetype>(size - pos,
                                              std::uniform_int_distribution<qsizetype>(1, 12)(rng))
                        : 0;
                const QByteArray inserted =
                    removed > 0 && std::uniform_int_distribution<int>(0, 1)(rng)
                        ? QByteArray()
                        : QByteArray(pieces[std::uniform_int_distribution<size_t>(
                              0, std::size(pieces) - 1)(rng)]);
                doc.replace(pos, removed, inserted);
            }
            doc.styleAll();
            ASSERT_EQ(doc.differenceFromAFullStyling(), "")
                << "step " << step << ", every " << every;
        }
    }
}
