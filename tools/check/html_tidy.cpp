#include "tools/check/html_tidy.h"

#include <QStringDecoder>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// libtidy allocates and frees each node, attribute and string one by one,
// a seventh of the cost of checking a small page. Instead one parse takes its
// memory from a few large blocks and gives it all back when its document is
// released. Every thread has its own, and keeps a little of it for the next
// page.
class Arena
{
public:
    Arena() { m_base.vtbl = &vtbl; }
    ~Arena()
    {
        for (char *b : m_blocks)
            std::free(b);
    }
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    // This thread's arena, or null while a parse of this thread holds it.
    static Arena *acquire()
    {
        thread_local Arena arena;
        if (arena.m_taken)
            return nullptr;
        arena.m_taken = true;
        return &arena;
    }

    TidyAllocator *allocator() { return &m_base; }

    // Forgets every allocation and gives the arena back; the first blocks
    // stay for the next parse.
    void reset()
    {
        constexpr std::size_t Kept = 1u << 20;
        std::size_t kept = 0;
        std::size_t i = 0;
        for (; i < m_blocks.size() && kept + m_sizes[i] <= Kept; ++i)
            kept += m_sizes[i];
        for (std::size_t j = i; j < m_blocks.size(); ++j)
            std::free(m_blocks[j]);
        m_blocks.resize(i);
        m_sizes.resize(i);
        m_block = 0;
        m_used = 0;
        m_last = nullptr;
        m_taken = false;
    }

private:
    // Each allocation is preceded by its size, so that a reallocation knows
    // how much to copy.
    static constexpr std::size_t Header = 16;
    static constexpr std::size_t BlockSize = 64 * 1024;

    static std::size_t rounded(std::size_t n) { return (n + Header - 1) & ~(Header - 1); }
    static std::size_t &sizeOf(void *p)
    {
        return *reinterpret_cast<std::size_t *>(static_cast<char *>(p) - Header);
    }

    void *take(std::size_t n)
    {
        const std::size_t need = Header + rounded(qMax<std::size_t>(n, 1));
        while (m_block < m_blocks.size() && m_used + need > m_sizes[m_block]) {
            ++m_block;
            m_used = 0;
        }
        if (m_block == m_blocks.size()) {
            const std::size_t size = qMax(BlockSize, need);
            char *b = static_cast<char *>(std::malloc(size));
            if (!b)
                qFatal("libtidy: out of memory");
            m_blocks.push_back(b);
            m_sizes.push_back(size);
            m_used = 0;
        }
        char *p = m_blocks[m_block] + m_used + Header;
        m_used += need;
        sizeOf(p) = n;
        m_last = p;
        return p;
    }

    // The last allocation grows where it stands when its block has room.
    bool growLast(void *p, std::size_t n)
    {
        if (p != m_last)
            return false;
        const std::size_t start = std::size_t(static_cast<char *>(p) - m_blocks[m_block]);
        const std::size_t end = start + rounded(qMax<std::size_t>(n, 1));
        if (end > m_sizes[m_block])
            return false;
        m_used = end;
        sizeOf(p) = n;
        return true;
    }

    static void *TIDY_CALL alloc(TidyAllocator *self, std::size_t n)
    {
        return reinterpret_cast<Arena *>(self)->take(n);
    }
    static void *TIDY_CALL realloc(TidyAllocator *self, void *p, std::size_t n)
    {
        auto *arena = reinterpret_cast<Arena *>(self);
        if (!p)
            return arena->take(n);
        const std::size_t old = sizeOf(p);
        if (n <= old || arena->growLast(p, n)) {
            sizeOf(p) = qMax(old, n);
            return p;
        }
        void *moved = arena->take(n);
        std::memcpy(moved, p, old);
        return moved;
    }
    static void TIDY_CALL release(TidyAllocator *, void *) {}
    static void TIDY_CALL panic(TidyAllocator *, ctmbstr message)
    {
        qFatal("libtidy: %s", message);
    }
    static inline const TidyAllocatorVtbl vtbl = {&Arena::alloc, &Arena::realloc, &Arena::release,
                                                  &Arena::panic};

    TidyAllocator m_base; // first, so that libtidy's pointer is the arena's
    std::vector<char *> m_blocks;
    std::vector<std::size_t> m_sizes;
    std::size_t m_block = 0; // the block allocations are taken from
    std::size_t m_used = 0;  // bytes of it in use
    void *m_last = nullptr;
    bool m_taken = false;
};

// Pages up to this size are parsed in the thread's arena; larger ones, whose
// freed memory is worth giving back at once, with libtidy's own allocator.
constexpr qsizetype ArenaPageLimit = 256 * 1024;

bool isAscii(const QByteArray &bytes)
{
    // One pass with no early exit, which the compiler runs many bytes at a time.
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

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
            const ctmbstr name = tidyAttrName(attr);
            const ctmbstr raw = tidyAttrValue(attr);
            if (!raw || !name)
                continue;
            if (qstricmp(name, "id") == 0 || qstricmp(name, "name") == 0) {
                out.anchors.insert(utf8(raw));
                continue;
            }
            if (depth == Depth::AnchorsOnly || !isLinkAttribute(name))
                continue;
            const int line = int(tidyNodeLine(node));
            const int column = int(tidyNodeColumn(node));
            if (isBase) {
                if (qstricmp(name, "href") == 0 && out.base.isEmpty())
                    out.base = utf8(raw).trimmed();
                continue;
            }
            if (qstricmp(name, "srcset") == 0) {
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

bool isLinkAttribute(const char *name)
{
    // Compared without making strings: a page has thousands of attributes.
    static constexpr const char *names[] = {"href", "src",    "action", "background",
                                            "data", "poster", "srcset"};
    return std::any_of(std::begin(names), std::end(names),
                       [name](const char *n) { return qstricmp(name, n) == 0; });
}

Parsed parse(const QByteArray &bytes, Encoding encoding, Depth depth, const Control &control)
{
    Parsed out;
    MessageSink sink{&out.problems, depth == Depth::Full};
    Arena *arena = bytes.size() <= ArenaPageLimit ? Arena::acquire() : nullptr;
    TidyDoc doc = arena ? tidyCreateWithAllocator(arena->allocator()) : tidyCreate();
    if (!doc) {
        // The library is loaded on first use; without it nothing was checked.
        out.problems.append({PageCheck::Severity::Error, 0, 0, QStringLiteral("LIBRARY_MISSING"),
                             QStringLiteral("The page could not be checked: the HTML library "
                                            "(libtidy) could not be loaded.")});
        if (arena)
            arena->reset();
        return out;
    }
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidySetAppData(doc, &sink);
    tidySetMessageCallback(doc, onMessage);
    // Plain ASCII reads the same in both; libtidy's 8-bit reading is the
    // cheaper, its UTF-8 decoding costs a tenth of a small page's check.
    const bool utf8 = encoding == Encoding::Utf8 && !isAscii(bytes);
    tidyOptSetValue(doc, TidyInCharEncoding, utf8 ? "utf8" : "win1252");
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
    if (arena)
        arena->reset();
    return out;
}

} // namespace HtmlTidy
