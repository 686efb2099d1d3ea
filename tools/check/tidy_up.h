#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "Tidy Up": libtidy lays out a page or a piece of one again. What stands
// inside pre, script, style and textarea is never touched: it is swapped for
// placeholders before libtidy runs and put back, byte for byte, after.
namespace TidyUp {

struct Options
{
    int indent = 2;         // spaces per level
    int wrap = 80;          // line length; 0 never wraps
    bool lowerCase = false; // else tag case follows the page's own
};

struct Result
{
    QString text;
    // libtidy's errors: places where it had to guess what was meant.
    QStringList errors;
    // Set when libtidy gave no output at all.
    QString failure;
};

Result format(const QString &text, const Options &options);

// The contents (between the tags) of pre, script, style and textarea
// elements; one that is never closed runs to the end of the text.
struct Range
{
    qsizetype start = 0;
    qsizetype length = 0;
};
QList<Range> keptRanges(const QString &text);

} // namespace TidyUp
