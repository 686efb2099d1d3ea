#include "editor/live_preview/live_view_rules.h"

#include "editor/tag_end.h"
#include "shell/app_paths.h"

#include <QFileInfo>
#include <QHash>

namespace LiveViewRules {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char(':') || c == QLatin1Char('.');
}

// One past the '>' of the tag starting at '<'; the text's end when it is
// not closed.
qsizetype pastTag(const QString &text, qsizetype from)
{
    const qsizetype gt = TagEnd::find(text, from);
    return gt < 0 ? text.size() : gt + 1;
}

bool isRawText(const QString &tag)
{
    static const QStringList raw{QStringLiteral("script"), QStringLiteral("style"),
                                 QStringLiteral("textarea"), QStringLiteral("title"),
                                 QStringLiteral("xmp")};
    return raw.contains(tag);
}

QString jsString(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
            c == QLatin1Char(':') || c == QLatin1Char('.'))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

std::optional<Element> elementAtCaret(const QString &text, qsizetype caret)
{
    QHash<QString, int> seen;
    std::optional<Element> last;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && i < caret) {
        if (text.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        if (text.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (!next.isLetter()) {
            // End tags, declarations, processing instructions and a lone '<'.
            i = (next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?'))
                    ? pastTag(text, i)
                    : i + 1;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isNameChar(text.at(j)))
            ++j;
        const QString tag = text.mid(i + 1, j - i - 1).toLower();
        last = Element{tag, seen.value(tag)};
        seen[tag] = last->index + 1;
        i = pastTag(text, i);
        if (isRawText(tag)) {
            const qsizetype close =
                text.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
        }
    }
    return last;
}

QString scrollIntoViewScript(const Element &element)
{
    return QStringLiteral("(function () { var e = document.getElementsByTagName(%1)[%2];"
                          " if (e) e.scrollIntoView({block: 'nearest', inline: 'nearest'}); })()")
        .arg(jsString(element.tag))
        .arg(element.index);
}

QString readScrollScript()
{
    return QStringLiteral("[window.scrollX, window.scrollY]");
}

QString restoreScrollScript(double x, double y)
{
    return QStringLiteral("window.scrollTo(%1, %2)").arg(x).arg(y);
}

int loadLimitMs(qsizetype bytes, bool first)
{
    constexpr qint64 BaseMs = 5000;
    constexpr qint64 FirstExtraMs = 25000;
    constexpr qint64 MsPerMegabyte = 4000;
    constexpr qint64 MaxMs = 10 * 60 * 1000;
    const qint64 ms =
        BaseMs + (first ? FirstExtraMs : 0) + qint64(bytes) * MsPerMegabyte / (1024 * 1024);
    return int(qMin(ms, MaxMs));
}

QString untitledBaseFolder()
{
    return QFileInfo(AppPaths::previewFile()).absolutePath();
}

} // namespace LiveViewRules
