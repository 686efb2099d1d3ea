#include "editor/completion/tag_context.h"

#include "editor/completion/html_tables.h"

namespace TagContext {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAlnum(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9');
}

bool isNameChar(char c)
{
    return isAlnum(c) || c == '-' || c == ':' || c == '_' || c == '.';
}

bool isAttributeChar(char c)
{
    return !isSpace(c) && c != '"' && c != '\'' && c != '>' && c != '/' && c != '=' && c != '<';
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// word is lower case.
bool startsWithNoCase(QByteArrayView text, qsizetype pos, QByteArrayView word)
{
    if (pos < 0 || pos + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (lower(text[pos + k]) != word[k])
            return false;
    return true;
}

bool isRawTextElement(QByteArrayView name)
{
    return name.compare("script", Qt::CaseInsensitive) == 0 ||
           name.compare("style", Qt::CaseInsensitive) == 0;
}

// A tag parsed from its "<".
struct Parsed
{
    enum Type
    {
        Invalid,
        Start,
        End,
        Other
    } type = Invalid; // Other: <! <? <%
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype end = -1; // after the ">", -1 when the tag is not closed before limit
    bool selfClosing = false;
};

// Parses the tag at lt, looking no further than limit.
Parsed parseTag(QByteArrayView text, qsizetype lt, qsizetype limit)
{
    Parsed p;
    qsizetype i = lt + 1;
    if (i >= limit)
        return p;
    const char c = text[i];
    if (c == '!' || c == '?' || c == '%') {
        p.type = Parsed::Other;
        if (startsWithNoCase(text, lt, "<!--")) {
            for (qsizetype k = lt + 4; k + 3 <= limit; ++k)
                if (text[k] == '-' && text[k + 1] == '-' && text[k + 2] == '>') {
                    p.end = k + 3;
                    break;
                }
            return p;
        }
        for (qsizetype k = i; k < limit; ++k)
            if (text[k] == '>') {
                p.end = k + 1;
                break;
            }
        return p;
    }
    if (c == '/') {
        p.type = Parsed::End;
        ++i;
    } else {
        p.type = Parsed::Start;
    }
    if (i >= limit || !isLetter(text[i])) {
        p.type = Parsed::Invalid;
        return p;
    }
    p.nameStart = i;
    while (i < limit && isNameChar(text[i]))
        ++i;
    p.nameEnd = i;
    char quote = 0;
    for (; i < limit; ++i) {
        const char ch = text[i];
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '>') {
            p.end = i + 1;
            p.selfClosing = text[i - 1] == '/';
            return p;
        } else if (ch == '<') {
            // A stray "<": this tag was never closed.
            return p;
        }
    }
    return p;
}

QByteArray lowerName(QByteArrayView text, const Parsed &p)
{
    return text.sliced(p.nameStart, p.nameEnd - p.nameStart).toByteArray().toLower();
}

// The last "<" before pos, at most MaxTagLength back; -1 when none.
qsizetype lastOpenAngle(QByteArrayView text, qsizetype pos)
{
    const qsizetype stop = std::max<qsizetype>(0, pos - MaxTagLength);
    for (qsizetype i = pos - 1; i >= stop; --i)
        if (text[i] == '<')
            return i;
    return -1;
}

// The position of the last match of word (lower case) starting before pos,
// -1 when none; with tagName set, only where a tag name ends after it.
qsizetype lastIndexNoCase(QByteArrayView text, qsizetype pos, QByteArrayView word, bool tagName)
{
    const char first = word[0];
    for (qsizetype i = std::min(pos, text.size() - word.size()); i >= 0; --i) {
        if (lower(text[i]) != first || !startsWithNoCase(text, i, word))
            continue;
        if (tagName) {
            const qsizetype after = i + word.size();
            if (after < text.size() && isNameChar(text[after]))
                continue;
        }
        return i;
    }
    return -1;
}

// Attribute names from the tag's rest after pos up to its ">".
void collectFollowingAttributes(QByteArrayView text, qsizetype pos, QList<QByteArray> &out)
{
    const qsizetype limit = std::min(text.size(), pos + MaxTagLength);
    qsizetype i = pos;
    while (i < limit && isAttributeChar(text[i])) // the rest of the name at the caret
        ++i;
    while (i < limit) {
        const char c = text[i];
        if (c == '>' || c == '<')
            return;
        if (c == '"' || c == '\'') {
            const qsizetype close = text.sliced(i + 1, limit - i - 1).indexOf(c);
            if (close < 0)
                return;
            i += close + 2;
            continue;
        }
        if (c == '=') {
            ++i;
            while (i < limit && isSpace(text[i]))
                ++i;
            if (i < limit && text[i] != '"' && text[i] != '\'')
                while (i < limit && !isSpace(text[i]) && text[i] != '>')
                    ++i;
            continue;
        }
        if (!isAttributeChar(c)) {
            ++i;
            continue;
        }
        const qsizetype s = i;
        while (i < limit && isAttributeChar(text[i]))
            ++i;
        out.append(text.sliced(s, i - s).toByteArray().toLower());
    }
}

} // namespace

Context analyse(QByteArrayView text, qsizetype caret)
{
    Context ctx;
    if (caret < 0 || caret > text.size())
        return ctx;
    // After "&" and letters.
    qsizetype j = caret;
    while (j > 0 && caret - j < 40 && isAlnum(text[j - 1]))
        --j;
    if (j > 0 && text[j - 1] == '&' && (j == caret || isLetter(text[j]))) {
        if (inCommentOrRawText(text, caret))
            return ctx;
        ctx.kind = Kind::Entity;
        ctx.prefix = text.sliced(j, caret - j).toByteArray();
        return ctx;
    }

    const qsizetype lt = lastOpenAngle(text, caret);
    if (lt < 0)
        return ctx;
    qsizetype i = lt + 1;
    if (i < caret && (text[i] == '!' || text[i] == '?' || text[i] == '%'))
        return ctx;
    const bool closing = i < caret && text[i] == '/';
    if (closing)
        ++i;
    const qsizetype nameStart = i;
    while (i < caret && isNameChar(text[i]))
        ++i;
    if (i == caret) {
        if (i > nameStart && !isLetter(text[nameStart]))
            return ctx;
        if (inCommentOrRawText(text, lt))
            return ctx;
        ctx.kind = closing ? Kind::EndTagName : Kind::ElementName;
        ctx.prefix = text.sliced(nameStart, caret - nameStart).toByteArray();
        return ctx;
    }
    if (closing || i == nameStart || !isLetter(text[nameStart]) || !isSpace(text[i]))
        return ctx;
    ctx.element = text.sliced(nameStart, i - nameStart).toByteArray();

    // The attributes up to the caret.
    Kind kind = Kind::AttributeName;
    QByteArray attribute;
    qsizetype tokenStart = i;
    while (i < caret) {
        const char c = text[i];
        if (c == '>' || c == '<')
            return ctx;
        if (isSpace(c) || c == '/') {
            ++i;
            kind = Kind::AttributeName;
            tokenStart = i;
            continue;
        }
        if (isAttributeChar(c)) {
            const qsizetype s = i;
            while (i < caret && isAttributeChar(text[i]))
                ++i;
            attribute = text.sliced(s, i - s).toByteArray().toLower();
            if (i == caret) {
                kind = Kind::AttributeName;
                tokenStart = s;
                break;
            }
            ctx.written.append(attribute);
            // A name followed by blanks and "=" still takes its value.
            qsizetype k = i;
            while (k < caret && isSpace(text[k]))
                ++k;
            if (k < caret && text[k] == '=')
                i = k;
            continue;
        }
        if (c == '=') {
            ++i;
            while (i < caret && isSpace(text[i]))
                ++i;
            if (i == caret) {
                kind = Kind::AttributeValue;
                tokenStart = caret;
                ctx.quote = 0;
                break;
            }
            const char q = text[i];
            if (q == '"' || q == '\'') {
                const qsizetype close = text.sliced(i + 1, caret - i - 1).indexOf(q);
                if (close < 0) {
                    kind = Kind::AttributeValue;
                    ctx.quote = q;
                    tokenStart = i + 1;
                    i = caret;
                    break;
                }
                i += close + 2;
            } else {
                const qsizetype s = i;
                while (i < caret && !isSpace(text[i]) && text[i] != '>')
                    ++i;
                if (i == caret) {
                    kind = Kind::AttributeValue;
                    tokenStart = s;
                    break;
                }
            }
            kind = Kind::AttributeName;
            tokenStart = i;
            continue;
        }
        // A quote where a name should stand: not a tag we understand.
        return ctx;
    }
    if (inCommentOrRawText(text, lt))
        return ctx;
    ctx.kind = kind;
    ctx.prefix = text.sliced(tokenStart, caret - tokenStart).toByteArray();
    if (kind == Kind::AttributeValue) {
        ctx.attribute = attribute;
        ctx.written.clear();
    } else {
        ctx.written.removeAll(ctx.prefix.toLower());
        collectFollowingAttributes(text, caret, ctx.written);
    }
    return ctx;
}

bool inCommentOrRawText(QByteArrayView text, qsizetype pos)
{
    pos = std::min(pos, text.size());
    for (QByteArrayView name : {QByteArrayView("script"), QByteArrayView("style")}) {
        const QByteArray open = "<" + name.toByteArray();
        const QByteArray close = "</" + name.toByteArray();
        const qsizetype o = lastIndexNoCase(text, pos - open.size(), open, true);
        if (o < 0)
            continue;
        const qsizetype c = lastIndexNoCase(text, pos - close.size(), close, true);
        if (c > o)
            continue;
        // Inside the start tag itself is not in the content.
        const Parsed p = parseTag(text, o, pos);
        if (p.end >= 0 && p.end <= pos)
            return true;
    }
    const qsizetype open = lastIndexNoCase(text, pos - 4, "<!--", false);
    if (open < 0)
        return false;
    const qsizetype close = lastIndexNoCase(text, pos - 3, "-->", false);
    return close < open + 4 - 1 || close + 3 > pos;
}

namespace {

// Walks the tags before pos from the nearest back, skipping comments and
// script or style content; visit returns false to stop. Returns false when
// the walk ran out of tags to visit before it was stopped.
template <typename Visit> bool walkBack(QByteArrayView text, qsizetype pos, Visit visit)
{
    int visited = 0;
    qsizetype i = pos - 1;
    while (i >= 0) {
        if (text[i] != '>') {
            --i;
            continue;
        }
        if (++visited > MaxTagsVisited)
            return false;
        if (i >= 2 && text[i - 1] == '-' && text[i - 2] == '-') {
            const qsizetype open = lastIndexNoCase(text, i - 4, "<!--", false);
            if (open < 0)
                return true;
            i = open - 1;
            continue;
        }
        const qsizetype lt = lastOpenAngle(text, i);
        if (lt < 0)
            return true;
        const Parsed p = parseTag(text, lt, i + 1);
        if (p.end == i + 1 && (p.type == Parsed::Start || p.type == Parsed::End)) {
            const QByteArray name = lowerName(text, p);
            if (p.type == Parsed::End && isRawTextElement(name)) {
                const qsizetype open = lastIndexNoCase(text, lt - 1, "<" + name, true);
                if (open < 0)
                    return true;
                // The start tag itself is visited next.
                i = open + qsizetype(name.size()) + 1;
                while (i < lt && text[i] != '>')
                    ++i;
                if (!visit(lt, p, name))
                    return true;
                continue;
            }
            if (!visit(lt, p, name))
                return true;
        }
        i = lt - 1;
    }
    return true;
}

} // namespace

QList<QByteArray> openElements(QByteArrayView text, qsizetype pos, int limit)
{
    QList<QByteArray> open;
    QList<QByteArray> pending; // end tags met, waiting for their start tags
    walkBack(text, pos, [&](qsizetype, const Parsed &p, const QByteArray &name) {
        if (p.type == Parsed::End) {
            pending.append(name);
            return true;
        }
        if (p.selfClosing || HtmlTables::isVoid(QString::fromLatin1(name)))
            return true;
        if (!pending.isEmpty()) {
            // Inside an element closed later: its end tag closed this one
            // too, unless this is where that element starts.
            const qsizetype k = pending.lastIndexOf(name);
            if (k >= 0)
                pending.resize(k);
            return true;
        }
        const QByteArray written = text.sliced(p.nameStart, p.nameEnd - p.nameStart).toByteArray();
        bool seen = false;
        for (const QByteArray &o : open)
            seen = seen || o.compare(written, Qt::CaseInsensitive) == 0;
        if (!seen)
            open.append(written);
        return open.size() < limit;
    });
    return open;
}

QByteArray endTagFor(QByteArrayView text, qsizetype caret)
{
    if (caret < 2 || caret > text.size() || text[caret - 1] != '>')
        return {};
    const qsizetype lt = lastOpenAngle(text, caret - 1);
    if (lt < 0)
        return {};
    const Parsed p = parseTag(text, lt, caret);
    if (p.type != Parsed::Start || p.end != caret || p.selfClosing)
        return {};
    const QByteArray name = text.sliced(p.nameStart, p.nameEnd - p.nameStart).toByteArray();
    if (HtmlTables::isVoid(QString::fromLatin1(name)) || inCommentOrRawText(text, lt))
        return {};
    qsizetype k = caret;
    const qsizetype stop = std::min(text.size(), caret + 256);
    while (k < stop && isSpace(text[k]))
        ++k;
    if (startsWithNoCase(text, k, "</" + name.toLower()) &&
        (k + 2 + name.size() >= text.size() || !isNameChar(text[k + 2 + name.size()])))
        return {};
    return "</" + name + ">";
}

Match matchAt(QByteArrayView text, qsizetype caret, bool startsDocument, bool endsDocument)
{
    Match m;
    if (caret < 0 || caret > text.size())
        return m;
    // The tag starting at the caret, or the one around it or ending at it.
    Parsed p;
    qsizetype lt = -1;
    if (caret < text.size() && text[caret] == '<') {
        lt = caret;
        p = parseTag(text, lt, std::min(text.size(), lt + MaxTagLength));
    }
    if (p.type != Parsed::Start && p.type != Parsed::End) {
        lt = lastOpenAngle(text, caret);
        if (lt < 0)
            return m;
        p = parseTag(text, lt, std::min(text.size(), lt + MaxTagLength));
    }
    if ((p.type != Parsed::Start && p.type != Parsed::End) || p.end < caret)
        return m;
    const QByteArray name = lowerName(text, p);
    if (p.type == Parsed::Start && (p.selfClosing || HtmlTables::isVoid(QString::fromLatin1(name))))
        return m;
    m.tag = {lt, p.end, p.type == Parsed::End, name};

    if (p.type == Parsed::End) {
        int depth = 0;
        bool found = false;
        const bool complete =
            walkBack(text, lt, [&](qsizetype s, const Parsed &q, const QByteArray &n) {
                if (n != name)
                    return true;
                if (q.type == Parsed::End) {
                    ++depth;
                    return true;
                }
                if (q.selfClosing)
                    return true;
                if (depth > 0) {
                    --depth;
                    return true;
                }
                m.partner = {s, q.end, false, n};
                found = true;
                return false;
            });
        m.state = found ? Match::Matched
                        : (complete && startsDocument ? Match::Unmatched : Match::GaveUp);
        return m;
    }

    // Forward from a start tag.
    int depth = 0;
    int visited = 0;
    const bool raw = isRawTextElement(name);
    qsizetype i = p.end;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (++visited > MaxTagsVisited)
            break;
        const Parsed q = parseTag(text, i, std::min(text.size(), i + MaxTagLength));
        if (q.type == Parsed::Other) {
            if (q.end < 0)
                break;
            i = q.end;
            continue;
        }
        if (q.type == Parsed::Invalid || q.end < 0) {
            ++i;
            continue;
        }
        const QByteArray n = lowerName(text, q);
        if (raw && !(q.type == Parsed::End && n == name)) {
            ++i;
            continue;
        }
        if (n == name) {
            if (q.type == Parsed::Start && !q.selfClosing) {
                ++depth;
            } else if (q.type == Parsed::End) {
                if (depth == 0) {
                    m.partner = {i, q.end, true, n};
                    m.state = Match::Matched;
                    return m;
                }
                --depth;
            }
        }
        if (q.type == Parsed::Start && isRawTextElement(n) && !raw) {
            const QByteArray close = "</" + n;
            qsizetype k = q.end;
            while (k < text.size() && !startsWithNoCase(text, k, close))
                ++k;
            i = k;
            continue;
        }
        i = q.end;
    }
    // A start tag without an end tag is common (p, li, td): never an error.
    m.state = endsDocument && visited <= MaxTagsVisited ? Match::NoTag : Match::GaveUp;
    return m;
}

} // namespace TagContext
