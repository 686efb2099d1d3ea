#include "tools/check/tidy_up.h"

#include "editor/tag_end.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace TidyUp {

namespace {

struct Collector
{
    QStringList errors;
};

Bool TIDY_CALL onMessage(TidyMessage message)
{
    auto *collector = static_cast<Collector *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const TidyReportLevel level = tidyGetMessageLevel(message);
    if (collector && (level == TidyError || level == TidyBadDocument || level == TidyFatal))
        collector->errors.append(
            QStringLiteral("line %1 column %2: %3")
                .arg(tidyGetMessageLine(message))
                .arg(tidyGetMessageColumn(message))
                .arg(QString::fromUtf8(tidyGetMessageDefault(message)).trimmed()));
    return no;
}

// Upper case when most tags are written so.
bool writtenInUpperCase(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)"));
    int upper = 0;
    int lower = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (name == name.toUpper() && name != name.toLower())
            ++upper;
        else
            ++lower;
    }
    return upper > lower;
}

bool isWholePage(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("<(!doctype|html|head|body)[\\s>]"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

} // namespace

QList<Range> keptRanges(const QString &text)
{
    static const QRegularExpression open(
        QStringLiteral("<!--|<(pre|script|style|textarea)(?=[\\s>/])"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Range> ranges;
    qsizetype at = 0;
    while (at < text.size()) {
        const auto m = open.match(text, at);
        if (!m.hasMatch())
            break;
        if (m.captured(0) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), m.capturedEnd());
            if (end < 0)
                break;
            at = end + 3;
            continue;
        }
        const qsizetype gt = TagEnd::find(text, m.capturedEnd());
        if (gt < 0)
            break;
        const QString close = QLatin1String("</") + m.captured(1);
        const qsizetype start = gt + 1;
        qsizetype end = text.indexOf(close, start, Qt::CaseInsensitive);
        if (end < 0)
            end = text.size();
        ranges.append({start, end - start});
        at = end;
    }
    return ranges;
}

Result format(const QString &source, const Options &options)
{
    Result result;
    // Swap kept contents for placeholders no page contains.
    QString salt;
    do
        salt = QStringLiteral("pagelornkept%1x").arg(QRandomGenerator::global()->generate());
    while (source.contains(salt));
    const QList<Range> ranges = keptRanges(source);
    QString text;
    qsizetype from = 0;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        text += QStringView(source).mid(from, ranges[i].start - from);
        text += salt + QString::number(i) + QLatin1Char('z');
        from = ranges[i].start + ranges[i].length;
    }
    text += QStringView(source).mid(from);

    Collector collector;
    TidyDoc doc = tidyCreate();
    if (!doc) {
        // The library is loaded on first use.
        result.failure = QStringLiteral("The HTML library (libtidy) could not be loaded.");
        return result;
    }
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidySetAppData(doc, &collector);
    tidySetMessageCallback(doc, onMessage);
    tidyOptSetValue(doc, TidyCharEncoding, "utf8");
    tidyOptSetValue(doc, TidyNewline, "LF");
    tidyOptSetValue(doc, TidyIndentContent, "auto");
    tidyOptSetInt(doc, TidyIndentSpaces, uint(qBound(0, options.indent, 16)));
    tidyOptSetInt(doc, TidyWrapLen, uint(qMax(0, options.wrap)));
    const bool upper = !options.lowerCase && writtenInUpperCase(source);
    tidyOptSetValue(doc, TidyUpperCaseTags, upper ? "yes" : "no");
    tidyOptSetValue(doc, TidyUpperCaseAttrs, upper ? "yes" : "no");
    tidyOptSetValue(doc, TidyBodyOnly, isWholePage(source) ? "no" : "yes");
    // Lay out only: change no names, values, entities or elements.
    tidyOptSetValue(doc, TidyMark, "no");
    tidyOptSetValue(doc, TidyForceOutput, "yes");
    tidyOptSetValue(doc, TidyPreserveEntities, "yes");
    tidyOptSetValue(doc, TidyDropEmptyElems, "no");
    tidyOptSetValue(doc, TidyDropEmptyParas, "no");
    tidyOptSetValue(doc, TidyFixUri, "no");
    tidyOptSetValue(doc, TidyFixBackslash, "no");
    tidyOptSetValue(doc, TidyFixComments, "no");
    tidyOptSetValue(doc, TidyLowerLiterals, "no");
    tidyOptSetValue(doc, TidyLiteralAttribs, "yes");
    tidyOptSetValue(doc, TidyStyleTags, "no");
    tidyOptSetValue(doc, TidyAnchorAsName, "no");
    tidyOptSetValue(doc, TidyJoinStyles, "no");
    tidyOptSetValue(doc, TidyEscapeScripts, "no");
    tidyOptSetValue(doc, TidyMetaCharset, "no");
    tidyOptSetValue(doc, TidyMergeDivs, "no");
    tidyOptSetValue(doc, TidyMergeSpans, "no");
    tidyOptSetValue(doc, TidyQuiet, "yes");

    const QByteArray input = text.toUtf8();
    int rc = tidyParseString(doc, input.constData());
    if (rc >= 0)
        rc = tidyCleanAndRepair(doc);
    TidyBuffer output;
    tidyBufInit(&output);
    if (rc >= 0)
        rc = tidySaveBuffer(doc, &output);
    result.errors = collector.errors;
    if (rc < 0 || !output.bp) {
        result.failure = QStringLiteral("libtidy could not read the page.");
    } else {
        QString out =
            QString::fromUtf8(reinterpret_cast<const char *>(output.bp), qsizetype(output.size));
        // Put the kept contents back, and with them whatever white space
        // libtidy laid around a placeholder that stands alone in its element.
        for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
            const QString token = salt + QString::number(i) + QLatin1Char('z');
            const qsizetype at = out.indexOf(token);
            const QString kept = source.mid(ranges[i].start, ranges[i].length);
            if (at < 0) {
                result.failure = QStringLiteral("libtidy dropped a pre, script, style or "
                                                "textarea element.");
                break;
            }
            qsizetype left = at;
            while (left > 0 && out.at(left - 1).isSpace())
                --left;
            qsizetype right = at + token.size();
            while (right < out.size() && out.at(right).isSpace())
                ++right;
            const bool alone = left > 0 && out.at(left - 1) == QLatin1Char('>') &&
                               right < out.size() && out.at(right) == QLatin1Char('<');
            if (alone)
                out.replace(left, right - left, kept);
            else
                out.replace(at, token.size(), kept);
        }
        // A piece of a page ends where it ended.
        if (!source.endsWith(QLatin1Char('\n')) && out.endsWith(QLatin1Char('\n')))
            out.chop(1);
        if (result.failure.isEmpty())
            result.text = out;
    }
    tidyBufFree(&output);
    tidyBufFree(&errors);
    tidyRelease(doc);
    return result;
}

} // namespace TidyUp
