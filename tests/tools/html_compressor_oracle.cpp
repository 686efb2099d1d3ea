#include "html_compressor_oracle.h"

#include <string_view>

namespace compressor_oracle {
namespace {

constexpr std::size_t npos = std::string::npos;

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Compares the text at i, lower-cased, with a lower-case pattern that must lie
// wholly inside the text.
bool at(const std::string &s, std::size_t i, std::string_view pattern)
{
    if (i > s.size() || s.size() - i < pattern.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (lower(s[i + k]) != pattern[k])
            return false;
    }
    return true;
}

std::size_t find(const std::string &s, std::string_view pattern, std::size_t from)
{
    for (std::size_t i = from; i < s.size(); ++i) {
        if (at(s, i, pattern))
            return i;
    }
    return npos;
}

void removeQuotes(std::string &s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (at(s, i, "<script")) {
            const std::size_t close = find(s, "</script", i + 1);
            if (close == npos)
                return;
            i = close + 1;
            continue;
        }
        if (s[i] != '<' || (i + 1 < s.size() && s[i + 1] == '!')) {
            ++i;
            continue;
        }
        const std::size_t gt = s.find('>', i + 1);
        if (gt == npos)
            return;
        if (s.find('\'', i + 1) < gt) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (;;) {
            if (j >= s.size())
                return;
            if (s[j] == '>')
                break;
            if (s[j] != '"') {
                ++j;
                continue;
            }
            if (s[j - 1] != '=') {
                s.erase(j, 1);
                continue;
            }
            const std::size_t close = s.find('"', j + 1);
            if (close == npos)
                return;
            const std::string_view value(s.data() + j + 1, close - j - 1);
            if (!value.empty() && value.find_first_of(" \t\r\n\f\"'=<>`") == npos) {
                s.erase(close, 1);
                s.erase(j, 1);
                j = close - 1;
            } else {
                j = close + 1;
            }
        }
        i = j + 1;
    }
}

struct ReplacePass
{
    std::string_view pattern;
    std::string_view replacement;
    bool protectText;
    bool protectScript;
};

bool isBreakNeighbourBefore(char c)
{
    return c == '>' || c == ' ';
}

bool isBreakNeighbourAfter(char c)
{
    return c == '<' || c == ' ' || c == '\r' || c == '\n';
}

// Skips a protected block opened at i; returns false when its closing tag is
// missing, which ends the pass.
bool skipProtected(const std::string &s, std::size_t &i, const ReplacePass &pass, bool &skipped)
{
    skipped = false;
    struct Block
    {
        std::string_view open;
        std::string_view close;
        bool ReplacePass::*enabled;
    };
    static constexpr Block blocks[] = {
        {"<textarea", "</textarea>", &ReplacePass::protectText},
        {"<pre", "</pre>", &ReplacePass::protectText},
        {"<script", "</script>", &ReplacePass::protectScript},
    };
    for (const Block &block : blocks) {
        if (!(pass.*block.enabled) || !at(s, i, block.open))
            continue;
        const std::size_t close = find(s, block.close, i + 1);
        if (close == npos)
            return false;
        i = close + 1;
        skipped = true;
        return true;
    }
    return true;
}

void replace(std::string &s, const ReplacePass &pass, bool webbots)
{
    const bool breakPattern = pass.pattern.front() == '\r';
    std::size_t i = 0;
    while (i < s.size()) {
        bool skipped = false;
        if (!skipProtected(s, i, pass, skipped))
            return;
        if (skipped)
            continue;
        if (at(s, i, pass.pattern)) {
            if (!pass.replacement.empty()) {
                s.replace(i, pass.pattern.size(), pass.replacement);
                continue;
            }
            const std::size_t after = i + pass.pattern.size();
            const bool before = i > 0 && isBreakNeighbourBefore(s[i - 1]);
            const bool next = after < s.size() && isBreakNeighbourAfter(s[after]);
            if (before || next) {
                s.erase(i, pass.pattern.size());
                continue;
            }
            ++i;
            continue;
        }
        if (breakPattern && s[i] == '<') {
            std::size_t from = i;
            if (webbots && at(s, i, "<!--webbot")) {
                const std::size_t end = s.find('>', i);
                if (end == npos)
                    return;
                s.erase(i, end - i + 1);
                from = end;
            }
            const std::size_t gt = s.find('>', from);
            if (gt == npos)
                return;
            i = gt + 1;
            continue;
        }
        ++i;
    }
}

void centre(std::string &s, std::string_view opening)
{
    bool lookingForClosing = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!lookingForClosing) {
            if (at(s, i, opening)) {
                s.replace(i, opening.size(), "<center>");
                lookingForClosing = true;
            }
        } else if (at(s, i, "</p>")) {
            s.replace(i, 4, "</center>");
            lookingForClosing = false;
        }
    }
}

} // namespace

std::string compress(std::string text, const THTMLCompressor::Options &options)
{
    if (text.empty())
        return text;
    if (options.InvCommas)
        removeQuotes(text);
    if (options.AllReturns || options.Returns) {
        replace(text, {"\r\r", "\r", true, false}, options.Webbots);
        replace(text, {"\n\n", "\n", true, false}, options.Webbots);
    }
    if (options.AllReturns) {
        replace(text, {"\r\n", "", true, true}, options.Webbots);
        replace(text, {"\r", "", true, true}, options.Webbots);
        replace(text, {"\n", "", true, true}, options.Webbots);
    }
    if (options.Spaces) {
        replace(text, {"    ", " ", true, true}, options.Webbots);
        replace(text, {"   ", " ", true, true}, options.Webbots);
        replace(text, {"  ", " ", true, true}, options.Webbots);
        replace(text, {"  ", " ", true, true}, options.Webbots);
        replace(text, {" >", ">", true, true}, options.Webbots);
    }
    if (options.SimpleTags) {
        replace(text, {"<strong>", "<b>", false, true}, options.Webbots);
        replace(text, {"</strong>", "</b>", false, true}, options.Webbots);
        replace(text, {"<em>", "<i>", false, true}, options.Webbots);
        replace(text, {"</em>", "</i>", false, true}, options.Webbots);
        replace(text, {"<strike>", "<s>", false, true}, options.Webbots);
        replace(text, {"</strike>", "</s>", false, true}, options.Webbots);
    }
    if (options.Center) {
        centre(text, "<p align=center>");
        centre(text, "<p align=\"center\">");
    }
    return text;
}

} // namespace compressor_oracle
