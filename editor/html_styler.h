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

struct Result
{
    std::vector<unsigned char> styles; // one per input byte
    std::vector<int> lineEndStates;    // span state after each line break
    int endState = NoSpan;
};

// Styles bytes that start at a line start with the given open span.
Result style(const char *data, qsizetype size, int state);

struct Appearance
{
    unsigned rgb;
    bool bold;
};
Appearance appearance(Style style);

} // namespace HtmlStyler
