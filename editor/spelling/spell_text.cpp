#include "editor/spelling/spell_text.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cstring>
#include <string_view>

namespace SpellText {
namespace {

enum Kind
{
    Text = 0,
    InTag,       // between a tag's name and its ">"
    AttrValue,   // inside a quoted attribute value
    Comment,     // "<!--" ... "-->"
    Declaration, // "<!DOCTYPE ...>", "<?xml ...?>"
    Script,      // after "<script ...>" up to "</script"
    StyleSheet   // after "<style ...>" up to "</style"
};
enum TagKind
{
    Plain = 0,
    OpensScript = 1,
    OpensStyle = 2
};

struct Unpacked
{
    int kind;
    int tag;
    char quote;
    bool readable;
};

Unpacked unpack(State s)
{
    return {s & 0xF, (s >> 4) & 3, (s >> 6) & 1 ? '\'' : '"', ((s >> 7) & 1) != 0};
}

State pack(const Unpacked &u)
{
    return u.kind | (u.tag << 4) | ((u.quote == '\'' ? 1 : 0) << 6) | ((u.readable ? 1 : 0) << 7);
}

inline char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
inline bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool equalsNoCase(const char *p, qsizetype n, std::string_view word)
{
    if (n != qsizetype(word.size()))
        return false;
    for (qsizetype k = 0; k < n; ++k)
        if (lower(p[k]) != word[size_t(k)])
            return false;
    return true;
}

bool startsNoCase(const char *data, qsizetype size, qsizetype pos, std::string_view word)
{
    return pos + qsizetype(word.size()) <= size &&
           equalsNoCase(data + pos, qsizetype(word.size()), word);
}

// The first "</name" at or after from, or -1.
qsizetype findClosing(const char *data, qsizetype size, qsizetype from, std::string_view closing)
{
    while (from < size) {
        const void *lt = std::memchr(data + from, '<', size_t(size - from));
        if (!lt)
            return -1;
        const qsizetype at = static_cast<const char *>(lt) - data;
        if (startsNoCase(data, size, at, closing))
            return at;
        from = at + 1;
    }
    return -1;
}

} // namespace

State scan(const char *data, qsizetype size, State state, std::vector<Range> *out)
{
    Unpacked u = unpack(state);
    qsizetype i = 0;
    const auto keep = [out](qsizetype a, qsizetype b) {
        if (out && b > a)
            out->push_back({a, b});
    };
    const auto skipSpace = [&] {
        while (i < size && isSpace(data[i]))
            ++i;
    };
    while (i < size) {
        switch (u.kind) {
        case Text: {
            const void *lt = std::memchr(data + i, '<', size_t(size - i));
            if (!lt) {
                keep(i, size);
                i = size;
                break;
            }
            const qsizetype j = static_cast<const char *>(lt) - data;
            const char next = j + 1 < size ? data[j + 1] : '\0';
            if (next == '!' || next == '?') {
                keep(i, j);
                if (startsNoCase(data, size, j, "<!--")) {
                    u.kind = Comment;
                    i = j + 4;
                } else {
                    u.kind = Declaration;
                    i = j + 2;
                }
            } else if (isAlpha(next) || next == '/') {
                keep(i, j);
                qsizetype k = j + (next == '/' ? 2 : 1);
                const qsizetype nameStart = k;
                while (k < size && !isSpace(data[k]) && data[k] != '>' && data[k] != '/')
                    ++k;
                u.tag = Plain;
                if (next != '/') {
                    if (equalsNoCase(data + nameStart, k - nameStart, "script"))
                        u.tag = OpensScript;
                    else if (equalsNoCase(data + nameStart, k - nameStart, "style"))
                        u.tag = OpensStyle;
                }
                u.kind = InTag;
                i = k;
            } else {
                // A "<" that starts no tag is part of the text.
                keep(i, j + 1);
                i = j + 1;
            }
            break;
        }
        case InTag: {
            skipSpace();
            if (i >= size)
                break;
            const char c = data[i];
            if (c == '>') {
                ++i;
                u.kind = u.tag == OpensScript ? Script : u.tag == OpensStyle ? StyleSheet : Text;
                u.tag = Plain;
            } else if (c == '"' || c == '\'') {
                u.kind = AttrValue;
                u.quote = c;
                u.readable = false;
                ++i;
            } else if (c == '/' || c == '=') {
                ++i;
            } else {
                qsizetype k = i;
                while (k < size && !isSpace(data[k]) && data[k] != '=' && data[k] != '>' &&
                       data[k] != '/' && data[k] != '"' && data[k] != '\'')
                    ++k;
                const qsizetype n = k - i;
                const bool readable = equalsNoCase(data + i, n, "alt") ||
                                      equalsNoCase(data + i, n, "title") ||
                                      equalsNoCase(data + i, n, "placeholder");
                i = k;
                skipSpace();
                if (i < size && data[i] == '=') {
                    ++i;
                    skipSpace();
                    if (i < size && (data[i] == '"' || data[i] == '\'')) {
                        u.kind = AttrValue;
                        u.quote = data[i];
                        u.readable = readable;
                        ++i;
                    } else {
                        k = i;
                        while (k < size && !isSpace(data[k]) && data[k] != '>')
                            ++k;
                        if (readable)
                            keep(i, k);
                        i = k;
                    }
                }
            }
            break;
        }
        case AttrValue: {
            const void *q = std::memchr(data + i, u.quote, size_t(size - i));
            const qsizetype j = q ? static_cast<const char *>(q) - data : size;
            if (u.readable)
                keep(i, j);
            i = q ? j + 1 : size;
            if (q) {
                u.kind = InTag;
                u.readable = false;
                u.quote = '"';
            }
            break;
        }
        case Comment: {
            const std::string_view rest(data + i, size_t(size - i));
            const size_t end = rest.find("-->");
            if (end == std::string_view::npos) {
                i = size;
            } else {
                i += qsizetype(end) + 3;
                u.kind = Text;
            }
            break;
        }
        case Declaration: {
            const void *gt = std::memchr(data + i, '>', size_t(size - i));
            if (!gt) {
                i = size;
            } else {
                i = static_cast<const char *>(gt) - data + 1;
                u.kind = Text;
            }
            break;
        }
        case Script:
        case StyleSheet: {
            const qsizetype at =
                findClosing(data, size, i, u.kind == Script ? "</script" : "</style");
            if (at < 0) {
                i = size;
            } else {
                i = at; // the closing tag is read as a tag
                u.kind = Text;
            }
            break;
        }
        default:
            u = unpack(TextState);
            break;
        }
    }
    return pack(u);
}

void words(const char *data, Range range, bool utf8, const std::function<void(const Word &)> &sink)
{
    const qsizetype n = range.end - range.start;
    if (n <= 0)
        return;
    const char *p = data + range.start;
    const QString s = utf8 ? QString::fromUtf8(p, n) : QString::fromLatin1(p, n);
    // Byte offset of each UTF-16 unit, and one past the end.
    std::vector<qsizetype> at(size_t(s.size()) + 1);
    if (utf8) {
        qsizetype b = 0;
        qsizetype u = 0;
        while (b < n && u < s.size()) {
            const auto lead = static_cast<unsigned char>(p[b]);
            const qsizetype len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            at[size_t(u)] = b;
            if (s.at(u).isHighSurrogate() && u + 1 < s.size())
                at[size_t(++u)] = b;
            ++u;
            b += (lead >= 0x80 && lead < 0xC0) ? 1 : len; // a stray byte decodes to one unit
        }
        for (; u <= s.size(); ++u)
            at[size_t(u)] = n;
    } else {
        for (qsizetype u = 0; u <= s.size(); ++u)
            at[size_t(u)] = u;
    }

    // Units no word may touch: entities and whole tokens that are addresses.
    std::vector<bool> blocked(size_t(s.size()) + 1, false);
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (s.at(k) != u'&')
            continue;
        qsizetype e = k + 1;
        while (e < s.size() && e - k < 32 && (s.at(e).isLetterOrNumber() || s.at(e) == u'#'))
            ++e;
        if (e < s.size() && s.at(e) == u';' && e > k + 1) {
            for (qsizetype m = k; m <= e; ++m)
                blocked[size_t(m)] = true;
            k = e;
        }
    }
    for (qsizetype k = 0; k < s.size();) {
        while (k < s.size() && s.at(k).isSpace())
            ++k;
        qsizetype e = k;
        while (e < s.size() && !s.at(e).isSpace())
            ++e;
        const QStringView token = QStringView(s).mid(k, e - k);
        if (token.contains(u"://") || token.startsWith(u"www.", Qt::CaseInsensitive) ||
            token.contains(u'@'))
            for (qsizetype m = k; m < e; ++m)
                blocked[size_t(m)] = true;
        k = e;
    }

    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, s);
    qsizetype start = finder.position();
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        const bool isWord = finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem;
        if (isWord && end - start > 1) {
            const QStringView w = QStringView(s).mid(start, end - start);
            bool letters = false;
            bool skip = false;
            for (QChar c : w) {
                if (c.isDigit() || c == u'.' || c == u'_') {
                    skip = true;
                    break;
                }
                letters = letters || c.isLetter();
            }
            if (!skip && letters) {
                for (qsizetype m = std::max<qsizetype>(0, start - 1); m <= end && !skip; ++m)
                    skip = blocked[size_t(m)];
                if (!skip)
                    sink({range.start + at[size_t(start)], at[size_t(end)] - at[size_t(start)],
                          w.toString()});
            }
        }
        start = end;
    }
}

QString pageLanguage(const QByteArray &head)
{
    static const QRegularExpression html(
        QStringLiteral(
            "<html\\b[^>]*?\\blang\\s*=\\s*[\"']?\\s*([A-Za-z]{2,3}(?:[-_][A-Za-z0-9]{1,8})*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = html.match(QString::fromLatin1(head.left(65536)));
    if (!m.hasMatch())
        return {};
    QStringList parts = m.captured(1).split(QRegularExpression(QStringLiteral("[-_]")));
    parts[0] = parts[0].toLower();
    if (parts.size() > 1 && parts[1].size() == 2)
        parts[1] = parts[1].toUpper();
    return parts.join(u'_');
}

} // namespace SpellText
