#include "editor/html_styler.h"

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

Result style(const char *data, qsizetype size, int state, qsizetype restartEvery)
{
    Result r;
    r.styles.assign(size_t(size), Default);
    qsizetype i = 0;
    qsizetype nextRestart = restartEvery > 0 ? restartEvery : size + 1;
    auto lineBreakAt = [&](qsizetype pos) -> qsizetype {
        // Length of the line break at pos, 0 when there is none.
        if (data[pos] == '\n')
            return 1;
        if (data[pos] == '\r')
            return (pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;
        return 0;
    };
    while (i < size) {
        if (i >= nextRestart) {
            r.restartPoints.push_back({i, state});
            nextRestart = i + restartEvery;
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
