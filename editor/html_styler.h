#pragma once

#include <QByteArray>

#include <limits>
#include <vector>

// The highlighting scheme, independent of any widget: delimiters and spans are
// matched on raw bytes, spans do not nest, and the span open at the end of each
// line is reported so restyling can start at any line.
namespace HtmlStyler {

enum Style : unsigned char
{
    Default = 0,
    Angle,       // "<" and ">"
    Quoted,      // "\"" ... "\""
    Comment,     // "<!--" ... "-->"
    LineComment, // "//" ... end of line
    Content,     // ">" ... "<" (the "<" itself starts the next tag)
    StyleBlock,  // "<STYLE>" ... "</STYLE>"
    DivBlock,    // "<DIV>" ... "</DIV>"
    ScriptBlock, // "<SCRIPT>" ... "</SCRIPT>"
    Braces,      // "{" ... "}"
    StyleCount
};

// No span open.
inline constexpr int NoSpan = -1;

// A place where styling can start again: the scan at `offset` looks at no byte
// before it, so styling from there with `state` gives what follows unchanged.
struct RestartPoint
{
    qsizetype offset;
    int state;
};

struct Result
{
    std::vector<unsigned char> styles; // one per byte styled
    std::vector<int> lineEndStates;    // span state after each line break
    int endState = NoSpan;
    std::vector<RestartPoint> restartPoints; // about every `restartEvery` bytes
    // Where styling stopped at one of the given points, or -1 when it went
    // on to the end; only the bytes before it are styled.
    qsizetype stoppedAt = -1;
};

// Styles bytes that start at a line start, or at a restart point, with the
// given open span. With restartEvery > 0, restart points are reported at
// least that many bytes apart, so a long line need not be styled whole again.
// Styling stops at the first of `stopAt` (ascending offsets) that the scan
// reaches in the same state: from there on it would give what it gave before.
Result style(const char *data, qsizetype size, int state, qsizetype restartEvery = 0,
             const std::vector<RestartPoint> &stopAt = {});

// Whether putting or taking away `bytes` between the bytes `before` and
// `after` (0 at either end of the text) adds or removes a line break; "\r"
// then "\n" is one.
bool changesLineBreaks(char before, const char *bytes, qsizetype length, char after);

// Keeps the restart points of a document's last styling and moves them with
// its edits, so that styling after an edit starts shortly before it and stops
// past it, at the first kept point where the scan is back in the state it had
// there: typing in a long line styles a few kilobytes, not the rest of the
// line. Positions are the document's byte positions.
class Restyler
{
public:
    explicit Restyler(qsizetype restartEvery = 4096) : m_restartEvery(restartEvery) {}

    // Called before the document changes; lineBreaks: the bytes inserted or
    // removed hold a line break (the states kept for lines move then).
    void inserting(qsizetype pos, qsizetype length, bool lineBreaks);
    void removing(qsizetype pos, qsizetype length, bool lineBreaks);
    void clear();

    // Where styling must start for a request from lineStart (a line start
    // whose line begins in lineState) when everything before styledTo is
    // styled.
    RestartPoint startFor(qsizetype lineStart, int lineState, qsizetype styledTo) const;
    // Styles from `from` (data points at the document's byte there) up to
    // end, stopping early where the rest is known to come out as before;
    // endsText: end is the end of the document.
    Result style(const char *data, RestartPoint from, qsizetype end, bool endsText);

    const std::vector<RestartPoint> &restartPoints() const { return m_points; }

private:
    qsizetype m_restartEvery;
    std::vector<RestartPoint> m_points; // ascending
    // Kept points before this may start a styling.
    qsizetype m_validTo = std::numeric_limits<qsizetype>::max();
    // Changed bytes since the last styling reach up to here; none when -1.
    qsizetype m_changedTo = -1;
    bool m_lineBreaksChanged = false;
};

struct Appearance
{
    unsigned rgb;
    bool bold;
};
Appearance appearance(Style style);

} // namespace HtmlStyler
