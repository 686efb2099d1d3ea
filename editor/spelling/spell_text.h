#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// What of an HTML page a reader reads: the text between tags and the values of
// the attributes shown to people (alt, title, placeholder). Tags, other
// attribute values, comments, scripts and style sheets are not. Works on the
// document's bytes a line or a part of a line at a time: the scan state at the
// start of each line is all it needs from what came before.
namespace SpellText {

// The scan state at a point, packed into an int so a line can keep it.
using State = int;
inline constexpr State TextState = 0;

struct Range
{
    qsizetype start; // byte offsets into the scanned bytes
    qsizetype end;
};

// Scans size bytes starting in state, appends the readable ranges to out
// (when given) and returns the state after the last byte.
State scan(const char *data, qsizetype size, State state, std::vector<Range> *out);

struct Word
{
    qsizetype start; // byte offsets into the bytes given to words()
    qsizetype length;
    QString text;
};

// The words of a readable range worth checking: Unicode word boundaries;
// words with digits, single letters, entities and the words touching them,
// web and mail addresses and dotted names are left out.
void words(const char *data, Range range, bool utf8, const std::function<void(const Word &)> &sink);

// The language the page declares on its <html> tag ("en-US" gives "en_US"),
// looked for in the first bytes only; empty when there is none.
QString pageLanguage(const QByteArray &head);

} // namespace SpellText
