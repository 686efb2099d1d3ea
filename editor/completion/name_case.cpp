#include "editor/completion/name_case.h"

namespace NameCase {
namespace {

bool isSpace(QChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_' ||
           c == '.';
}

bool isAttributeChar(QChar c)
{
    return !isSpace(c) && c != '"' && c != '\'' && c != '>' && c != '/' && c != '=' && c != '<';
}

// Lower-cases ASCII letters only: names are ASCII, and a name written with
// other letters is left as the author wrote it.
void lowerRange(QString &s, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k)
        if (s[k] >= 'A' && s[k] <= 'Z')
            s[k] = QChar(s[k].unicode() + 32);
}

qsizetype skipPast(const QString &s, qsizetype from, QLatin1StringView end)
{
    const qsizetype k = s.indexOf(end, from, Qt::CaseInsensitive);
    return k < 0 ? s.size() : k + end.size();
}

} // namespace

QString lowerTagNames(const QString &html)
{
    QString s = html;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = s.indexOf('<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        i = lt + 1;
        const QChar c = s[i];
        if (s.mid(lt, 4) == QLatin1String("<!--")) {
            i = skipPast(s, lt + 4, QLatin1StringView("-->"));
            continue;
        }
        if (c == '%') {
            i = skipPast(s, i, QLatin1StringView("%>"));
            continue;
        }
        if (c == '!' || c == '?') {
            i = skipPast(s, i, QLatin1StringView(">"));
            continue;
        }
        const bool closing = c == '/';
        if (closing)
            ++i;
        if (i >= n || !isAsciiLetter(s[i]))
            continue; // a "<" in text
        const qsizetype nameStart = i;
        while (i < n && isNameChar(s[i]))
            ++i;
        lowerRange(s, nameStart, i);
        const QString name = s.mid(nameStart, i - nameStart);
        // Attributes up to the ">".
        while (i < n && s[i] != '>' && s[i] != '<') {
            const QChar ch = s[i];
            if (ch == '"' || ch == '\'') {
                const qsizetype close = s.indexOf(ch, i + 1);
                i = close < 0 ? n : close + 1;
            } else if (ch == '=') {
                ++i;
                while (i < n && isSpace(s[i]))
                    ++i;
                if (i < n && s[i] != '"' && s[i] != '\'')
                    while (i < n && !isSpace(s[i]) && s[i] != '>')
                        ++i;
            } else if (isAttributeChar(ch)) {
                const qsizetype a = i;
                while (i < n && isAttributeChar(s[i]))
                    ++i;
                if (!closing)
                    lowerRange(s, a, i);
            } else {
                ++i;
            }
        }
        if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
            const qsizetype end = s.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
        }
    }
    return s;
}

} // namespace NameCase
