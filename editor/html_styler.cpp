#include "editor/html_styler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace HtmlStyler {
namespace {

struct Span
{
    std::string_view start;
    std::string_view stop; // empty: the end of the line
    Style style;
    bool stopIncluded;
};

// In order of precedence.
constexpr std::array<Span, 8> spans{{
    {"\"", "\"", Quoted, true},
    {"<!--", "-->", Comment, true},
    {"//", "", LineComment, false},
    {">", "<", Content, false},
    {"<STYLE>", "</STYLE>", StyleBlock, true},
    {"<DIV>", "</DIV>", DivBlock, true},
    {"<SCRIPT>", "</SCRIPT>", ScriptBlock, true},
    {"{", "}", Braces, true},
}};

inline char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

bool matchesAt(const char *data, qsizetype size, qsizetype pos, std::string_view word)
{
    if (pos + qsizetype(word.size()) > size)
        return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (upper(data[pos + qsizetype(k)]) != word[k])
            return false;
    return true;
}

// Only these bytes can open a span or be an angle.
constexpr bool mayOpen(char c)
{
    return c == '"' || c == '<' || c == '>' || c == '/' || c == '{';
}

} // namespace

Result style(const char *data, qsizetype size, int state, qsizetype restartEvery,
             const std::vector<RestartPoint> &stopAt)
{
    Result r;
    r.styles.assign(size_t(size), Default);
    qsizetype i = 0;
    qsizetype nextRestart = restartEvery > 0 ? restartEvery : size + 1;
    auto nextStop = stopAt.begin();
    // One comparison per byte decides whether either applies.
    const auto nextCheckAt = [&] {
        return std::min(nextRestart, nextStop != stopAt.end() ? nextStop->offset : size + 1);
    };
    qsizetype checkAt = nextCheckAt();
    auto lineBreakAt = [&](qsizetype pos) -> qsizetype {
        // Length of the line break at pos, 0 when there is none.
        if (data[pos] == '\n')
            return 1;
        if (data[pos] == '\r')
            return (pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;
        return 0;
    };
    while (i < size) {
        if (i >= checkAt) {
            while (nextStop != stopAt.end() && nextStop->offset < i)
                ++nextStop;
            if (nextStop != stopAt.end() && nextStop->offset == i && nextStop->state == state) {
                r.styles.resize(size_t(i));
                r.stoppedAt = i;
                r.endState = state;
                return r;
            }
            if (i >= nextRestart) {
                r.restartPoints.push_back({i, state});
                nextRestart = i + restartEvery;
            }
            checkAt = nextCheckAt();
        }
        const qsizetype br = lineBreakAt(i);
        if (state != NoSpan) {
            const Span &sp = spans[size_t(state)];
            if (br) {
                if (sp.stop.empty())
                    state = NoSpan;
                else
                    std::memset(&r.styles[size_t(i)], sp.style, size_t(br));
                i += br;
                r.lineEndStates.push_back(state);
                continue;
            }
            if (!sp.stop.empty() && matchesAt(data, size, i, sp.stop)) {
                if (sp.stopIncluded) {
                    std::memset(&r.styles[size_t(i)], sp.style, sp.stop.size());
                    i += qsizetype(sp.stop.size());
                }
                state = NoSpan;
                continue;
            }
            r.styles[size_t(i)] = sp.style;
            ++i;
            continue;
        }
        if (br) {
            i += br;
            r.lineEndStates.push_back(state);
            continue;
        }
        if (!mayOpen(data[i])) {
            ++i;
            continue;
        }
        bool opened = false;
        for (size_t s = 0; s < spans.size(); ++s) {
            if (matchesAt(data, size, i, spans[s].start)) {
                std::memset(&r.styles[size_t(i)], spans[s].style, spans[s].start.size());
                i += qsizetype(spans[s].start.size());
                state = int(s);
                opened = true;
                break;
            }
        }
        if (opened)
            continue;
        if (data[i] == '<' || data[i] == '>')
            r.styles[size_t(i)] = Angle;
        ++i;
    }
    r.endState = state;
    return r;
}

namespace {

// The span state at a point and whether the scan stops there at all depend
// on a few bytes after it, where a delimiter may begin.
constexpr qsizetype Lookahead = 16;

} // namespace

bool changesLineBreaks(char before, const char *bytes, qsizetype length, char after)
{
    return before == '\r' || after == '\n' || std::memchr(bytes, '\n', size_t(length)) ||
           std::memchr(bytes, '\r', size_t(length));
}

void Restyler::inserting(qsizetype pos, qsizetype length, bool lineBreaks)
{
    const auto first =
        std::lower_bound(m_points.begin(), m_points.end(), pos - Lookahead,
                         [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    auto moved =
        std::lower_bound(first, m_points.end(), pos,
                         [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    for (auto it = moved; it != m_points.end(); ++it)
        it->offset += length;
    m_points.erase(first, moved);
    m_validTo = std::min(m_validTo, pos - Lookahead);
    if (m_changedTo >= pos)
        m_changedTo += length;
    m_changedTo = std::max(m_changedTo, pos + length);
    m_lineBreaksChanged = m_lineBreaksChanged || lineBreaks;
}

void Restyler::removing(qsizetype pos, qsizetype length, bool lineBreaks)
{
    const auto first =
        std::lower_bound(m_points.begin(), m_points.end(), pos - Lookahead,
                         [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    const auto kept =
        std::lower_bound(first, m_points.end(), pos + length,
                         [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    for (auto it = kept; it != m_points.end(); ++it)
        it->offset -= length;
    m_points.erase(first, kept);
    m_validTo = std::min(m_validTo, pos - Lookahead);
    if (m_changedTo >= pos + length)
        m_changedTo -= length;
    else if (m_changedTo > pos)
        m_changedTo = pos;
    m_changedTo = std::max(m_changedTo, pos);
    m_lineBreaksChanged = m_lineBreaksChanged || lineBreaks;
}

void Restyler::clear()
{
    m_points.clear();
    m_validTo = std::numeric_limits<qsizetype>::max();
    m_changedTo = -1;
    m_lineBreaksChanged = false;
}

RestartPoint Restyler::startFor(qsizetype lineStart, int lineState, qsizetype styledTo) const
{
    const qsizetype limit = std::min(styledTo, m_validTo);
    auto after =
        std::upper_bound(m_points.begin(), m_points.end(), limit,
                         [](qsizetype at, const RestartPoint &p) { return at < p.offset; });
    if (after != m_points.begin() && (after - 1)->offset > lineStart)
        return *(after - 1);
    return {lineStart, lineState};
}

Result Restyler::style(const char *data, RestartPoint from, qsizetype end, bool endsText)
{
    const qsizetype size = end - from.offset;
    // The scan can stop at a kept point past every change since the last
    // styling. When a change added or removed line breaks, the states kept
    // for the lines it touched are not to be trusted: it goes on past the end
    // of the line holding the last change, setting them. In the text's last
    // line there is no such state: nothing after the change is kept for it.
    qsizetype stopFrom = std::max(m_changedTo, from.offset + 1) - from.offset;
    if (m_lineBreaksChanged && m_changedTo >= 0) {
        if (!endsText)
            stopFrom = size;
        for (qsizetype k = std::max<qsizetype>(m_changedTo - from.offset, 0); k < size; ++k) {
            if (data[k] == '\n' || data[k] == '\r') {
                stopFrom = k + 1;
                break;
            }
        }
    }
    // Without a change since the last styling it is asked for again because
    // the styles were dropped: every byte is styled.
    if (m_changedTo < 0)
        stopFrom = size;
    std::vector<RestartPoint> stops;
    auto old = std::lower_bound(m_points.begin(), m_points.end(), from.offset + stopFrom,
                                [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    for (auto it = old; it != m_points.end() && it->offset < end; ++it)
        stops.push_back({it->offset - from.offset, it->state});

    Result r = HtmlStyler::style(data, size, from.state, m_restartEvery, stops);
    const qsizetype reached = r.stoppedAt >= 0 ? from.offset + r.stoppedAt : end;
    // Points found now replace the old ones up to where styling ended; near
    // an end that is not a stop the scan saw no bytes past it.
    const auto replacedFrom =
        std::upper_bound(m_points.begin(), m_points.end(), from.offset,
                         [](qsizetype at, const RestartPoint &p) { return at < p.offset; });
    const auto replacedTo =
        std::lower_bound(replacedFrom, m_points.end(), reached,
                         [](const RestartPoint &p, qsizetype at) { return p.offset < at; });
    std::vector<RestartPoint> found;
    found.reserve(r.restartPoints.size());
    for (const RestartPoint &p : r.restartPoints) {
        const RestartPoint at{p.offset + from.offset, p.state};
        if (r.stoppedAt >= 0 || at.offset + Lookahead <= end)
            found.push_back(at);
    }
    const auto inserted = m_points.erase(replacedFrom, replacedTo);
    m_points.insert(inserted, found.begin(), found.end());
    if (r.stoppedAt >= 0) {
        m_validTo = std::numeric_limits<qsizetype>::max();
        m_changedTo = -1;
        m_lineBreaksChanged = false;
    } else {
        m_validTo = std::max(m_validTo, end - Lookahead);
        // Every change styled, and the line states it touched set: the kept
        // points past the end are where the last styling left them.
        if (m_changedTo >= 0 && end >= m_changedTo &&
            (!m_lineBreaksChanged || endsText ||
             std::any_of(data + std::max<qsizetype>(m_changedTo - from.offset, 0), data + size,
                         [](char c) { return c == '\n' || c == '\r'; }))) {
            m_changedTo = -1;
            m_lineBreaksChanged = false;
        }
    }
    return r;
}

Appearance appearance(Style style)
{
    switch (style) {
    case Angle:
    case Content:
        return {0x004080, true};
    case Quoted:
        return {0x008000, true};
    case Comment:
    case LineComment:
        return {0x808080, false};
    case StyleBlock:
        return {0x80FF80, true};
    case DivBlock:
        return {0xFF8000, true};
    case ScriptBlock:
        return {0x808080, true};
    case Braces:
        return {0x8000FF, true};
    case Default:
    case StyleCount:
        break;
    }
    return {0x000000, false};
}

} // namespace HtmlStyler
