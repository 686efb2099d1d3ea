#include "html_compressor.h"

#include "editor/document_text.h"
#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Copies towards the front of the buffer (dst < src, possibly overlapping).
// Edits are dense, so most runs between two of them are a few bytes long:
// short ones are moved with two loads and two stores instead of a call.
inline void moveDown(char *dst, const char *src, std::size_t len)
{
    if (len >= 8 && len <= 16) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, src, 8);
        std::memcpy(&tail, src + len - 8, 8);
        std::memcpy(dst, &head, 8);
        std::memcpy(dst + len - 8, &tail, 8);
    } else if (len < 8) {
        for (std::size_t i = 0; i < len; ++i)
            dst[i] = src[i];
    } else {
        std::memmove(dst, src, len);
    }
}

// The text during a pass is data[0, w) (produced and in place), data[k, r)
// (kept as it was, moved into place only when the next edit needs it) and
// data[r, n) (not yet examined). Rules that shrink the text only ever write at
// w <= k, so one buffer holds all three and each pass is a single sweep; most
// of the text is moved in a few long runs rather than byte by byte.
struct Sweep
{
    char *data;
    std::size_t n;
    std::size_t r = 0;
    std::size_t w = 0;
    std::size_t k = 0;

    void keep(std::size_t count) { r += count; }
    void keepUntil(std::size_t end) { r = end; }
    void keepRest() { r = n; }
    void flush()
    {
        if (w != k && r != k)
            moveDown(data + w, data + k, r - k);
        w += r - k;
        k = r;
    }
    void drop(std::size_t count)
    {
        flush();
        r += count;
        k = r;
    }
    // Replaces `count` bytes by a text that goes straight to the produced side.
    void replace(std::size_t count, std::string_view by)
    {
        flush();
        r += count;
        k = r;
        Q_ASSERT(w + by.size() <= r);
        std::memcpy(data + w, by.data(), by.size());
        w += by.size();
    }
    // Replaces `count` bytes by a shorter text that is examined again.
    void rewrite(std::size_t count, std::string_view by)
    {
        flush();
        r += count - by.size();
        k = r;
        std::memcpy(data + r, by.data(), by.size());
    }
    bool producedAny() const { return w > 0 || r > k; }
    char lastProduced() const { return r > k ? data[r - 1] : data[w - 1]; }

    // Matches a lower-case pattern at raw position i, ignoring ASCII case.
    bool at(std::size_t i, std::string_view pattern) const
    {
        if (n - i < pattern.size())
            return false;
        const char *p = data + i;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            char c = p[k];
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
            if (c != pattern[k])
                return false;
        }
        return true;
    }

    // Positions are raw indices; n means "not found".
    std::size_t find(char c, std::size_t from) const
    {
        if (from >= n)
            return n;
        const void *hit = std::memchr(data + from, c, n - from);
        return hit ? std::size_t(static_cast<const char *>(hit) - data) : n;
    }
    // Like find, but only in [from, to).
    std::size_t findBefore(char c, std::size_t from, std::size_t to) const
    {
        if (from >= to)
            return n;
        const void *hit = std::memchr(data + from, c, to - from);
        return hit ? std::size_t(static_cast<const char *>(hit) - data) : n;
    }
    bool contains(char c, std::size_t from, std::size_t to) const
    {
        return from < to && std::memchr(data + from, c, to - from) != nullptr;
    }
    // Finds a pattern that begins with "<".
    std::size_t findTag(std::string_view pattern, std::size_t from) const
    {
        for (std::size_t i = find('<', from); i < n; i = find('<', i + 1)) {
            if (at(i, pattern))
                return i;
        }
        return n;
    }
    // The last position in [from, to) holding a or b, or n.
    std::size_t findLastEither(char a, char b, std::size_t from, std::size_t to) const
    {
        std::size_t i = to;
#ifdef __SSE2__
        const __m128i va = _mm_set1_epi8(a);
        const __m128i vb = _mm_set1_epi8(b);
        for (; i >= from + 16; i -= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i - 16));
            const int hits =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
            if (hits)
                return i - 16 + std::size_t(31 - __builtin_clz(unsigned(hits)));
        }
#endif
        for (; i > from; --i) {
            if (data[i - 1] == a || data[i - 1] == b)
                return i - 1;
        }
        return n;
    }

    // Finds the first position whose byte and the two bytes after it (0 past
    // the end) pass a test, given once for sixteen positions at a time and
    // once for a single one. Most of the text is no candidate for any rule, so
    // the sweeps spend their time here.
    template <typename Vector, typename Scalar>
    std::size_t findWhere(std::size_t from, Vector vectorTest, Scalar byteTest) const
    {
        std::size_t i = from;
#ifdef __SSE2__
        for (; i + 18 <= n; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
            const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 2));
            const int hits = _mm_movemask_epi8(vectorTest(x, y, z));
            if (hits)
                return i + std::size_t(__builtin_ctz(unsigned(hits)));
        }
#endif
        for (; i < n; ++i) {
            if (byteTest(data[i], i + 1 < n ? data[i + 1] : '\0', i + 2 < n ? data[i + 2] : '\0'))
                return i;
        }
        return n;
    }
};

// The first occurrence of a byte at or after a position that only grows,
// remembered so that a run of "<" before one ">" is not scanned again each time.
class NextByte
{
public:
    explicit NextByte(char c) : m_c(c) {}
    std::size_t from(const Sweep &s, std::size_t pos)
    {
        if (!m_valid || m_at < pos) {
            m_at = s.find(m_c, pos);
            m_valid = true;
        }
        return m_at;
    }

private:
    char m_c;
    std::size_t m_at = 0;
    bool m_valid = false;
};

// Whether a quoted attribute value means the same without its quotes: an
// unquoted value ends at a blank or ">" and cannot hold quotes, "=", "<" or a
// backtick, and an empty one would swallow the next attribute.
bool mayDropQuotes(const char *value, std::size_t length)
{
    static constexpr auto unsafe = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : std::string_view(" \t\r\n\f\"'=<>`"))
            table[c] = true;
        return table;
    }();
    if (length == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (unsafe[static_cast<unsigned char>(value[i])])
            return false;
    }
    return true;
}

// Walks a tag from after its "<" to the first ">" outside a quoted value. A
// quote right after "=" opens a value, which loses both its quotes only when
// that leaves its meaning unchanged; any other quote is dropped.
void walkTag(Sweep &s, std::size_t gt)
{
    std::size_t end = gt;
    for (;;) {
        const std::size_t quote = s.findBefore('"', s.r, end);
        if (quote >= end) {
            s.keepUntil(end);
            if (end < s.n)
                s.keep(1);
            return;
        }
        s.keepUntil(quote);
        if (s.lastProduced() != '=') {
            s.drop(1);
            continue;
        }
        const std::size_t close = s.find('"', quote + 1);
        if (close == s.n)
            return s.keepRest();
        if (mayDropQuotes(s.data + quote + 1, close - quote - 1)) {
            s.drop(1);
            s.keepUntil(close);
            s.drop(1);
        } else {
            s.keepUntil(close + 1);
        }
        // A ">" inside the value does not end the tag.
        if (close > end)
            end = s.find('>', s.r);
    }
}

void removeQuotes(Sweep &s)
{
    NextByte nextGt('>');
    NextByte nextApostrophe('\'');
    while (s.r < s.n) {
        const std::size_t lt = s.find('<', s.r);
        s.keepUntil(lt);
        if (lt == s.n)
            return;
        if (lt + 1 < s.n && lowerAscii(s.data[lt + 1]) == 's' && s.at(lt, "<script")) {
            const std::size_t close = s.findTag("</script", lt + 1);
            if (close == s.n)
                return s.keepRest();
            s.keepUntil(close + 1);
            continue;
        }
        if (lt + 1 < s.n && s.data[lt + 1] == '!') {
            s.keep(1);
            continue;
        }
        // A "<" with no ">" after it is no tag, and neither is any "<" after it.
        const std::size_t gt = nextGt.from(s, lt + 1);
        if (gt == s.n)
            return s.keepRest();
        if (nextApostrophe.from(s, lt + 1) < gt) {
            s.keep(1);
            continue;
        }
        s.keep(1);
        walkTag(s, gt);
    }
}

struct ReplaceRule
{
    std::string_view pattern;
    std::string_view replacement;
    bool protectText;
    bool protectScript;
};

// At a "<" that opens a protected block, keeps everything up to and including
// the "<" of its closing tag. Returns false when nothing was protected here;
// sets `ended` when the closing tag is missing, which ends the pass.
bool keepProtected(Sweep &s, bool protectText, bool protectScript, bool &ended)
{
    if (s.r + 1 >= s.n)
        return false;
    std::string_view close;
    switch (lowerAscii(s.data[s.r + 1])) {
    case 't':
        if (protectText && s.at(s.r, "<textarea"))
            close = "</textarea>";
        break;
    case 'p':
        if (protectText && s.at(s.r, "<pre"))
            close = "</pre>";
        break;
    case 's':
        if (protectScript && s.at(s.r, "<script"))
            close = "</script>";
        break;
    }
    if (close.empty())
        return false;
    const std::size_t at = s.findTag(close, s.r + 1);
    if (at == s.n) {
        s.keepRest();
        ended = true;
    } else {
        s.keepUntil(at + 1);
    }
    return true;
}

// A "<" that may open a protected block ("<te", "<pr", "<sc") or a webbot
// comment ("<!-"), judged by the two bytes after it.
bool mayOpenBlock(char x, char y, char z)
{
    const char a = lowerAscii(y);
    const char b = lowerAscii(z);
    return x == '<' && ((a == 't' && b == 'e') || (a == 'p' && b == 'r') ||
                        (a == 's' && b == 'c') || (y == '!' && z == '-'));
}

#ifdef __SSE2__
__m128i eq(__m128i x, char c)
{
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(c));
}

// Lower-cases letters and leaves the other bytes we compare with distinct.
__m128i folded(__m128i x)
{
    return _mm_or_si128(x, _mm_set1_epi8(0x20));
}

__m128i both(__m128i a, __m128i b)
{
    return _mm_and_si128(a, b);
}

__m128i either(__m128i a, __m128i b)
{
    return _mm_or_si128(a, b);
}

__m128i mayOpenBlock(__m128i x, __m128i y, __m128i z)
{
    const __m128i a = folded(y);
    const __m128i b = folded(z);
    return both(eq(x, '<'),
                either(either(both(eq(a, 't'), eq(b, 'e')), both(eq(a, 'p'), eq(b, 'r'))),
                       either(both(eq(a, 's'), eq(b, 'c')), both(eq(y, '!'), eq(z, '-')))));
}
#endif

bool isBreakNeighbourBefore(char c)
{
    return c == '>' || c == ' ';
}

bool isBreakNeighbourAfter(char c)
{
    return c == '<' || c == ' ' || c == '\r' || c == '\n';
}

// The line-break passes. A replacement is written back just in front of the
// unexamined text, so it is looked at again and a run collapses in one sweep.
void replaceBreaks(Sweep &s, const ReplaceRule &rule, bool webbots)
{
    const std::string_view p = rule.pattern;
    const std::string_view rep = rule.replacement;
    const char first = p.front();
    const bool tagsAreOpaque = first == '\r';
    // Only a byte that starts the pattern is a candidate; with a second
    // pattern byte both must match.
    const char second = p.size() > 1 ? p[1] : first;
    const bool single = p.size() == 1;
    while (s.r < s.n) {
        const std::size_t at = s.findWhere(
            s.r,
#ifdef __SSE2__
            [=](__m128i x, __m128i y, __m128i z) {
                const __m128i starts = single ? eq(x, first) : both(eq(x, first), eq(y, second));
                return either(starts, mayOpenBlock(x, y, z));
            },
#else
            nullptr,
#endif
            [=](char x, char y, char z) {
                return (x == first && (single || y == second)) || mayOpenBlock(x, y, z);
            });
        if (at == s.n)
            return s.keepRest();
        if (tagsAreOpaque) {
            // Plain tags before the candidate were jumped over whole, so the
            // candidate lies inside one if the last "<" before it has no ">"
            // after it.
            const std::size_t edge = s.findLastEither('<', '>', s.r, at);
            if (edge != s.n && s.data[edge] == '<') {
                const std::size_t gt = s.find('>', at);
                if (gt == s.n)
                    return s.keepRest();
                s.keepUntil(gt + 1);
                continue;
            }
        }
        s.keepUntil(at);
        if (s.data[s.r] == '<') {
            bool ended = false;
            if (keepProtected(s, rule.protectText, rule.protectScript, ended)) {
                if (ended)
                    return;
                continue;
            }
            if (!tagsAreOpaque) {
                s.keep(1);
                continue;
            }
            std::size_t from = s.r;
            if (webbots && s.at(s.r, "<!--webbot")) {
                const std::size_t end = s.find('>', s.r);
                if (end == s.n)
                    return s.keepRest();
                // The scan resumes where the comment ended before it was cut
                // out, so as many bytes after it go by unexamined.
                const std::size_t length = end - s.r;
                s.drop(length + 1);
                from = s.r + length;
            }
            const std::size_t gt = s.find('>', from);
            if (gt == s.n)
                return s.keepRest();
            s.keepUntil(gt + 1);
            continue;
        }
        if (!s.at(s.r, p)) {
            s.keep(1);
            continue;
        }
        if (!rep.empty()) {
            s.rewrite(p.size(), rep);
            continue;
        }
        const std::size_t after = s.r + p.size();
        const bool before = s.producedAny() && isBreakNeighbourBefore(s.lastProduced());
        if (before || (after < s.n && isBreakNeighbourAfter(s.data[after])))
            s.drop(p.size());
        else
            s.keep(1);
    }
}

// Four-, three- and two-blank collapsing and the blank before ">" in one
// sweep: they share their protections and none of them can create or break a
// protected block, so each run of blanks simply ends up as one blank, or none
// before ">".
void collapseBlanks(Sweep &s)
{
    while (s.r < s.n) {
        s.keepUntil(s.findWhere(
            s.r,
#ifdef __SSE2__
            [](__m128i x, __m128i y, __m128i z) {
                return either(both(eq(x, ' '), either(eq(y, ' '), eq(y, '>'))),
                              mayOpenBlock(x, y, z));
            },
#else
            nullptr,
#endif
            [](char x, char y, char z) {
                return (x == ' ' && (y == ' ' || y == '>')) || mayOpenBlock(x, y, z);
            }));
        if (s.r == s.n)
            return;
        if (s.data[s.r] == '<') {
            bool ended = false;
            if (!keepProtected(s, true, true, ended))
                s.keep(1);
            else if (ended)
                return;
            continue;
        }
        std::size_t end = s.r + 1;
        while (end < s.n && s.data[end] == ' ')
            ++end;
        if (end < s.n && s.data[end] == '>') {
            s.drop(end - s.r);
        } else if (end - s.r > 1) {
            s.keep(1);
            s.drop(end - s.r);
        } else {
            s.keep(1);
        }
    }
}

// The six short-tag replacements in one sweep: their patterns cannot overlap,
// and no replacement can form another pattern or a script tag.
void shortenTags(Sweep &s)
{
    static constexpr std::string_view rules[][2] = {
        {"<strong>", "<b>"}, {"</strong>", "</b>"}, {"<em>", "<i>"},
        {"</em>", "</i>"},   {"<strike>", "<s>"},   {"</strike>", "</s>"},
    };
    while (s.r < s.n) {
        s.keepUntil(s.findWhere(
            s.r,
#ifdef __SSE2__
            [](__m128i x, __m128i y, __m128i z) {
                const __m128i a = folded(y);
                const __m128i b = folded(z);
                return both(eq(x, '<'),
                            either(either(both(eq(y, '/'), either(eq(b, 's'), eq(b, 'e'))),
                                          both(eq(a, 's'), either(eq(b, 't'), eq(b, 'c')))),
                                   both(eq(a, 'e'), eq(b, 'm'))));
            },
#else
            nullptr,
#endif
            // "<st", "<sc", "<em", "</s", "</e": the six tags and the script.
            [](char x, char y, char z) {
                const char a = lowerAscii(y);
                const char b = lowerAscii(z);
                return x == '<' && ((y == '/' && (b == 's' || b == 'e')) ||
                                    (a == 's' && (b == 't' || b == 'c')) || (a == 'e' && b == 'm'));
            }));
        if (s.r == s.n)
            return;
        bool ended = false;
        if (keepProtected(s, false, true, ended)) {
            if (ended)
                return;
            continue;
        }
        bool replaced = false;
        for (const auto &rule : rules) {
            if (s.at(s.r, rule[0])) {
                s.replace(rule[0].size(), rule[1]);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            s.keep(1);
    }
}

// The closing tag grows by five bytes, but only after an opening shrank by at
// least eight, so the produced text never catches up with the unexamined one.
void centre(Sweep &s, std::string_view opening)
{
    static constexpr std::string_view closing = "</p>";
    static constexpr std::string_view centreOpen = "<center>";
    static constexpr std::string_view centreClose = "</center>";
    bool lookingForClosing = false;
    while (s.r < s.n) {
        s.keepUntil(s.findWhere(
            s.r,
#ifdef __SSE2__
            [](__m128i x, __m128i y, __m128i z) {
                return both(eq(x, '<'), either(both(eq(folded(y), 'p'), eq(z, ' ')),
                                               both(eq(y, '/'), eq(folded(z), 'p'))));
            },
#else
            nullptr,
#endif
            // "<p " opens, "</p" closes.
            [](char x, char y, char z) {
                return x == '<' &&
                       ((lowerAscii(y) == 'p' && z == ' ') || (y == '/' && lowerAscii(z) == 'p'));
            }));
        if (s.r == s.n)
            return;
        if (!lookingForClosing && s.at(s.r, opening)) {
            s.replace(opening.size(), centreOpen);
            lookingForClosing = true;
        } else if (lookingForClosing && s.at(s.r, closing)) {
            s.replace(closing.size(), centreClose);
            lookingForClosing = false;
        } else {
            s.keep(1);
        }
    }
}

// A large file read into fresh memory takes one page fault per 4 KB, which on
// some machines costs as much as all the passes together. Asking for huge pages
// where the system hands them out on request cuts that to one per 2 MB.
void preferLargePages(QByteArray &buffer)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(buffer.size())) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
#endif
}

template <typename Pass> void sweep(QByteArray &text, Pass &&pass)
{
    Sweep s{text.data(), std::size_t(text.size())};
    pass(s);
    s.keepRest();
    s.flush();
    text.truncate(qsizetype(s.w));
}

} // namespace

void THTMLCompressor::compress(QByteArray &text, const Options &options)
{
    if (text.isEmpty())
        return;
    if (options.InvCommas)
        sweep(text, removeQuotes);
    const auto breaks = [&](const ReplaceRule &rule) {
        sweep(text, [&](Sweep &s) { replaceBreaks(s, rule, options.Webbots); });
    };
    if (options.AllReturns || options.Returns) {
        breaks({"\r\r", "\r", true, false});
        breaks({"\n\n", "\n", true, false});
    }
    if (options.AllReturns) {
        breaks({"\r\n", "", true, true});
        breaks({"\r", "", true, true});
        breaks({"\n", "", true, true});
    }
    if (options.Spaces)
        sweep(text, collapseBlanks);
    if (options.SimpleTags)
        sweep(text, shortenTags);
    if (options.Center) {
        sweep(text, [](Sweep &s) { centre(s, "<p align=center>"); });
        sweep(text, [](Sweep &s) { centre(s, "<p align=\"center\">"); });
    }
}

bool THTMLCompressor::LoadFromFile(const QString &path)
{
    m_text = QByteArray();
    m_inputLength = 0;
    m_outputLength = 0;
    m_compressed = false;
    m_loaded = false;
    m_errorString.clear();

    QFile file;
    try {
        UserFiles::openForReading(file, path);
    } catch (const FileError &e) {
        m_errorString = e.reason();
        return false;
    }
    // Read straight into a buffer of the file's size: readAll() would grow a
    // buffer step by step and briefly hold twice the file.
    const qint64 size = file.size();
    QByteArray text;
    if (size > 0) {
        text.resize(qsizetype(size));
        preferLargePages(text);
        qint64 done = 0;
        while (done < size) {
            const qint64 got = file.read(text.data() + done, size - done);
            if (got < 0) {
                m_errorString = file.errorString();
                return false;
            }
            if (got == 0)
                break;
            done += got;
        }
        text.truncate(qsizetype(done));
    }
    if (!file.atEnd() || size == 0) {
        const QByteArray rest = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            m_errorString = file.errorString();
            return false;
        }
        text += rest;
    }
    setText(text);
    return true;
}

void THTMLCompressor::setText(const QByteArray &text)
{
    m_text = text;
    m_inputLength = text.size();
    m_outputLength = 0;
    m_compressed = false;
    m_loaded = true;
    m_errorString.clear();
}

void THTMLCompressor::Compress()
{
    if (m_inputLength == 0 || m_compressed)
        return;
    compress(m_text, m_options);
    m_text.squeeze();
    m_outputLength = m_text.size();
    m_compressed = true;
}

bool THTMLCompressor::SaveToFile(const QString &path)
{
    if (!m_loaded || m_inputLength == 0) {
        m_errorString = QStringLiteral("Nothing to save");
        return false;
    }
    // QSaveFile reports a full disk as "Unknown error", or not at all when
    // the bytes were still buffered.
    try {
        DocumentText::writeFileAtomic(path, m_text);
    } catch (const FileError &e) {
        m_errorString = e.reason();
        return false;
    }
    m_errorString.clear();
    return true;
}

THTMLCompressor::FileResult
THTMLCompressor::compressFile(const QString &source, const QString &target, const Options &options)
{
    FileResult result;
    THTMLCompressor compressor(options);
    if (!compressor.LoadFromFile(source)) {
        result.outcome = FileResult::SourceUnreadable;
        result.error = compressor.errorString();
        return result;
    }
    if (compressor.inputLength() == 0) {
        result.outcome = FileResult::SourceEmpty;
        return result;
    }
    compressor.Compress();
    result.before = compressor.inputLength();
    result.after = compressor.outputLength();
    if (!compressor.SaveToFile(target)) {
        result.outcome = FileResult::TargetUnwritable;
        result.error = compressor.errorString();
    }
    return result;
}

THTMLCompressor::FileResult THTMLCompressor::compressFile(const QString &source,
                                                          const QString &target)
{
    return compressFile(source, target, Options{});
}
