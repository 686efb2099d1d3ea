#include "tools/check/html_tidy.h"

#include <QStringDecoder>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <vector>

namespace PageCheck {

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("Error");
    case Severity::Warning:
        return QStringLiteral("Warning");
    case Severity::Info:
        break;
    }
    return QStringLiteral("Info");
}

} // namespace PageCheck

namespace HtmlTidy {

namespace {

using PageCheck::Problem;
using PageCheck::Severity;

// Feeds libtidy from memory one byte at a time; this is where a cancel stops
// the parse (an early end of input) and where progress is counted.
struct Source
{
    const QByteArray *bytes = nullptr;
    qsizetype pos = 0;
    std::vector<unsigned char> pushedBack;
    const Control *control = nullptr;
    qsizetype nextReport = 0;
    bool stopped = false;

    static constexpr qsizetype ReportStep = 256 * 1024;

    static int TIDY_CALL getByte(void *data)
    {
        auto *s = static_cast<Source *>(data);
        if (!s->pushedBack.empty()) {
            const unsigned char b = s->pushedBack.back();
            s->pushedBack.pop_back();
            return b;
        }
        if (s->pos >= s->bytes->size())
            return int(EndOfStream);
        if (s->pos >= s->nextReport) {
            s->nextReport = s->pos + ReportStep;
            if (s->control->cancel && s->control->cancel->load(std::memory_order_relaxed)) {
                s->stopped = true;
                s->pos = s->bytes->size();
                return int(EndOfStream);
            }
            if (s->control->progress)
                s->control->progress(s->pos, s->bytes->size());
        }
        return static_cast<unsigned char>(s->bytes->at(s->pos++));
    }
    static void TIDY_CALL ungetByte(void *data, byte b)
    {
        static_cast<Source *>(data)->pushedBack.push_back(b);
    }
    static Bool TIDY_CALL eof(void *data)
    {
        auto *s = static_cast<Source *>(data);
        return s->pushedBack.empty() && s->pos >= s->bytes->size() ? yes : no;
    }
};

struct MessageSink
{
    QList<Problem> *problems = nullptr;
    bool collect = true;
};

Bool TIDY_CALL onMessage(TidyMessage message)
{
    auto *sink = static_cast<MessageSink *>(tidyGetAppData(tidyGetMessageDoc(message)));
    if (!sink || !sink->collect)
        return no;
    Severity severity;
    switch (tidyGetMessageLevel(message)) {
    case TidyInfo:
        severity = Severity::Info;
        break;
    case TidyWarning:
    case TidyAccess:
        severity = Severity::Warning;
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        severity = Severity::Error;
        break;
    default: // configuration and libtidy's own summaries
        return no;
    }
    const int line = tidyGetMessageLine(message);
    if (line <= 0 && severity == Severity::Info)
        return no;
    Problem p;
    p.severity = severity;
    p.line = qMax(0, line);
    p.column = qMax(0, tidyGetMessageColumn(message));
    p.kind = QString::fromLatin1(tidyGetMessageKey(message));
    p.message = QString::fromUtf8(tidyGetMessageDefault(message)).trimmed();
    sink->problems->append(p);
    return no; // libtidy prints nothing itself
}

QString utf8(ctmbstr text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The URLs of a srcset value: each candidate is a URL up to white space, then
// optional descriptors up to a comma. A URL may itself hold commas (data:).
QStringList srcsetUrls(const QString &value)
{
    QStringList urls;
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        while (i < n && (value.at(i).isSpace() || value.at(i) == QLatin1Char(',')))
            ++i;
        const qsizetype start = i;
        while (i < n && !value.at(i).isSpace())
            ++i;
        QString url = value.mid(start, i - start);
        if (url.endsWith(QLatin1Char(','))) {
            while (url.endsWith(QLatin1Char(',')))
                url.chop(1);
        } else {
            while (i < n && value.at(i) != QLatin1Char(','))
                ++i;
        }
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

void collectTree(TidyDoc doc, Parsed &out, Depth depth)
{
    std::vector<TidyNode> stack;
    if (TidyNode root = tidyGetRoot(doc))
        stack.push_back(root);
    while (!stack.empty()) {
        TidyNode node = stack.back();
        stack.pop_back();
        for (TidyNode child = tidyGetChild(node); child; child = tidyGetNext(child))
            stack.push_back(child);
        const TidyNodeType type = tidyNodeGetType(node);
        if (type != TidyNode_Start && type != TidyNode_StartEnd)
            continue;
        const bool isBase = tidyNodeGetId(node) == TidyTag_BASE;
        for (TidyAttr attr = tidyAttrFirst(node); attr; attr = tidyAttrNext(attr)) {
            const QString name = utf8(tidyAttrName(attr)).toLower();
            const ctmbstr raw = tidyAttrValue(attr);
            if (!raw)
                continue;
            if (name == QLatin1String("id") || name == QLatin1String("name")) {
                out.anchors.insert(utf8(raw));
                continue;
            }
            if (depth == Depth::AnchorsOnly || !isLinkAttribute(name))
                continue;
            const int line = int(tidyNodeLine(node));
            const int column = int(tidyNodeColumn(node));
            if (isBase) {
                if (name == QLatin1String("href") && out.base.isEmpty())
                    out.base = utf8(raw).trimmed();
                continue;
            }
            if (name == QLatin1String("srcset")) {
                for (const QString &url : srcsetUrls(utf8(raw)))
                    out.links.append({url, line, column});
                continue;
            }
            out.links.append({utf8(raw), line, column});
        }
    }
    // The walk is depth first from the end; report links in document order.
    std::stable_sort(out.links.begin(), out.links.end(), [](const Link &a, const Link &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

} // namespace

Encoding guessEncoding(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Slices keep the memory small for very large files; the decoder carries
    // a character cut at a slice's end over to the next.
    constexpr qsizetype Slice = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Slice) {
        (void)decoder.decode(QByteArrayView(bytes).sliced(at, qMin(Slice, bytes.size() - at)));
        if (decoder.hasError())
            return Encoding::Windows1252;
    }
    (void)decoder.decode(QByteArrayView());
    if (decoder.hasError())
        return Encoding::Windows1252;
    return Encoding::Utf8;
}

bool isLinkAttribute(const QString &lowerName)
{
    static const QSet<QString> names = {QStringLiteral("href"),   QStringLiteral("src"),
                                        QStringLiteral("action"), QStringLiteral("background"),
                                        QStringLiteral("data"),   QStringLiteral("poster"),
                                        QStringLiteral("srcset")};
    return names.contains(lowerName);
}

Parsed parse(const QByteArray &bytes, Encoding encoding, Depth depth, const Control &control)
{
    Parsed out;
    MessageSink sink{&out.problems, depth == Depth::Full};
    TidyDoc doc = tidyCreate();
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidySetAppData(doc, &sink);
    tidySetMessageCallback(doc, onMessage);
    tidyOptSetValue(doc, TidyInCharEncoding, encoding == Encoding::Utf8 ? "utf8" : "win1252");
    // Report every problem, not libtidy's default handful.
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetValue(doc, TidyShowWarnings, "yes");
    tidyOptSetValue(doc, TidyShowInfo, "yes");
    tidyOptSetValue(doc, TidyQuiet, "yes");
    // Columns count characters, as the editor does, not tab stops.
    tidyOptSetInt(doc, TidyTabSize, 1);

    if (control.progress || bytes.size() > Source::ReportStep) {
        Source source;
        source.bytes = &bytes;
        source.control = &control;
        TidyInputSource input;
        tidyInitSource(&input, &source, &Source::getByte, &Source::ungetByte, &Source::eof);
        tidyParseSource(doc, &input);
        out.cancelled = source.stopped;
    } else {
        // Small pages need no progress and stop soon enough: read them whole.
        TidyBuffer input;
        tidyBufInit(&input);
        tidyBufAttach(&input, reinterpret_cast<byte *>(const_cast<char *>(bytes.constData())),
                      uint(bytes.size()));
        tidyParseBuffer(doc, &input);
        tidyBufDetach(&input);
    }
    if (!out.cancelled) {
        collectTree(doc, out, depth);
        // Attribute checks run while the tree is repaired.
        if (depth == Depth::Full)
            tidyCleanAndRepair(doc);
    }
    tidyBufFree(&errors);
    tidyRelease(doc);
    return out;
}

} // namespace HtmlTidy
