#include "editor/find_rules.h"

#include <QRegularExpression>

namespace FindRules {

namespace {

enum class CharClass
{
    Space,
    Punctuation,
    Word
};

CharClass classOf(QChar c)
{
    if (isWordChar(c))
        return CharClass::Word;
    if (c.unicode() <= 0x20)
        return CharClass::Space;
    return CharClass::Punctuation;
}

// Like the editor, a whole word starts and ends where the character class
// changes, so ".htm" is a whole word inside "index.htm".
bool isWholeWord(const QString &text, const Match &m)
{
    if (m.length <= 0)
        return false;
    const bool startOk = m.start == 0 || classOf(text.at(m.start - 1)) != classOf(text.at(m.start));
    const bool endOk =
        m.end() >= text.size() || classOf(text.at(m.end() - 1)) != classOf(text.at(m.end()));
    return startOk && endOk;
}

QRegularExpression compile(const QString &pattern, const Options &options)
{
    QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption;
    if (!options.matchCase)
        po |= QRegularExpression::CaseInsensitiveOption;
    // Documents end their lines in CR LF; without this "$" would never match
    // before the CR.
    return QRegularExpression(QStringLiteral("(*ANYCRLF)") + pattern, po);
}

// The first usable match starting at or after pos.
class Searcher
{
public:
    Searcher(const QString &text, const QString &pattern, const Options &options)
        : m_text(text), m_pattern(pattern), m_options(options)
    {
        if (options.regularExpression)
            m_re = compile(pattern, options);
    }

    bool usable() const
    {
        return !m_pattern.isEmpty() && (!m_options.regularExpression || m_re.isValid());
    }

    std::optional<Match> next(qsizetype pos) const
    {
        while (pos <= m_text.size()) {
            Match m;
            if (m_options.regularExpression) {
                const QRegularExpressionMatch rm = m_re.match(m_text, pos);
                if (!rm.hasMatch())
                    return std::nullopt;
                m = {rm.capturedStart(), rm.capturedLength()};
            } else {
                const qsizetype at = m_text.indexOf(
                    m_pattern, pos, m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
                if (at < 0)
                    return std::nullopt;
                m = {at, m_pattern.size()};
            }
            if (m.length > 0 && (!m_options.wholeWord || isWholeWord(m_text, m)))
                return m;
            pos = m.start + 1;
        }
        return std::nullopt;
    }

private:
    const QString &m_text;
    const QString &m_pattern;
    Options m_options;
    QRegularExpression m_re;
};

} // namespace

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u == 0x7F)
        return false;
    return u != ',' && u != '.' && u != ':' && u != ';';
}

QString prefill(qsizetype selectionLength, const QString &selectedText, const QString &wordAtCaret,
                const QString &previous)
{
    if (selectionLength == 0)
        return wordAtCaret;
    if (std::abs(selectionLength) < PrefillLimit)
        return selectedText;
    return previous;
}

std::optional<Match> find(const QString &text, const QString &pattern, qsizetype from,
                          const Options &options)
{
    const Searcher searcher(text, pattern, options);
    if (!searcher.usable())
        return std::nullopt;
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (options.down)
        return searcher.next(from);

    // Going up: the match closest before the caret. Matches are found left to
    // right; a non-empty match starting at the caret cannot end before it.
    std::optional<Match> best;
    qsizetype pos = 0;
    while (pos < from) {
        const std::optional<Match> m = searcher.next(pos);
        if (!m || m->start >= from)
            break;
        if (m->end() <= from)
            best = m;
        pos = m->start + 1;
    }
    return best;
}

QList<Match> findAll(const QString &text, const QString &pattern, const Options &options)
{
    QList<Match> out;
    const Searcher searcher(text, pattern, options);
    if (!searcher.usable())
        return out;
    qsizetype pos = 0;
    while (const std::optional<Match> m = searcher.next(pos)) {
        out.append(*m);
        pos = m->end();
    }
    return out;
}

QString replacementFor(const QString &text, const QString &pattern, const Match &match,
                       const QString &replacement, const Options &options)
{
    if (!options.regularExpression)
        return replacement;
    const QRegularExpression re = compile(pattern, options);
    const QRegularExpressionMatch rm = re.match(text, match.start, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c != '\\' || i + 1 == replacement.size()) {
            out.append(c);
            continue;
        }
        const QChar n = replacement.at(++i);
        if (n.isDigit())
            out.append(rm.captured(n.digitValue()));
        else if (n == 'n')
            out.append(QLatin1String("\r\n"));
        else if (n == 't')
            out.append('\t');
        else
            out.append(n);
    }
    return out;
}

QString patternError(const QString &pattern, const Options &options)
{
    if (!options.regularExpression)
        return {};
    const QRegularExpression re = compile(pattern, options);
    return re.isValid() ? QString() : re.errorString();
}

} // namespace FindRules
