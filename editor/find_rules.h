#pragma once

#include <QList>
#include <QString>

#include <optional>

// Search and replace on a document's text, independent of the editor widget so
// the rules can be checked without a display. Offsets are character offsets.
namespace FindRules {

struct Options
{
    bool down = true;
    bool wholeWord = false;
    bool matchCase = false;
    bool regularExpression = false;
};

struct Match
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool operator==(const Match &) const = default;
};

// The editor's word characters: everything above the blank except the
// separators , . : ; and DEL. Whole-word matches are bounded by anything else.
bool isWordChar(QChar c);

// What "&Find..." proposes: the word at the caret when nothing is selected, a
// selection shorter than 64 characters, otherwise the previous find text.
QString prefill(qsizetype selectionLength, const QString &selectedText, const QString &wordAtCaret,
                const QString &previous);
inline constexpr qsizetype PrefillLimit = 64;

// Searches down from `from` to the end or up from `from` to the start; no
// wrap-around. Going up, the match must end at or before `from`. Empty
// matches (possible with a regular expression) never count.
std::optional<Match> find(const QString &text, const QString &pattern, qsizetype from,
                          const Options &options);

// Every non-overlapping match from the start of the text, left to right.
QList<Match> findAll(const QString &text, const QString &pattern, const Options &options);

// The text that replaces `match`: the replacement as typed, or with a regular
// expression "\0" … "\9" standing for the captured groups and "\\" for a
// backslash.
QString replacementFor(const QString &text, const QString &pattern, const Match &match,
                       const QString &replacement, const Options &options);

// A pattern the search cannot use (an invalid regular expression); empty when
// it is fine.
QString patternError(const QString &pattern, const Options &options);

} // namespace FindRules
