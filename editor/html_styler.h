#pragma once

#include <QByteArray>

#include <vector>

// The highlighting scheme, independent of any widget: delimiters and spans are
// matched on raw bytes, spans do not nest, and the span open at the end of each
// line is reported so restyling can start at any line.
namespace HtmlStyler {

enum Style : unsigned char {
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
    std::vector<unsigned char> styles; // one per input byte
    std::vector<int> lineEndStates;    // span state after each line break
    int endState = NoSpan;
    std::vector<RestartPoint> restartPoints; // about every `restartEvery` bytes
};

// Styles bytes that start at a line start, or at a restart point, with the
// given open span. With restartEvery > 0, restart points are reported at
// least that many bytes apart, so a long line need not be styled whole again.
Result style(const char *data, qsizetype size, int state, qsizetype restartEvery = 0);

struct Appearance
{
    unsigned rgb;
    bool bold;
};
Appearance appearance(Style style);

} // namespace HtmlStyler
