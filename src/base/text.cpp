/*
 * Cuts, trims, folds, searches and replaces in 8-bit text given as views, with each edited result
 * a new string. The four public replace functions run one loop, Replace, which is told whether to
 * go on after the first hit and whether letter case counts. That loop and FindCI share the search
 * in FindFrom, which reads the pattern's first character when case is ignored, so both deal with
 * an empty pattern beforehand.
 */
#include "base/text.h"

#include <cstring>

namespace zv {

std::string Copy(std::string_view s, long long index, long long count) {
    // A start before the text moves to 1 without shortening count: Copy("abc", -1, 2) gives "ab".
    if (index < 1)
        index = 1;
    // substr throws for a start beyond the end, so that case leaves here; a count that runs too
    // far is merely cut.
    if (count <= 0 || index > static_cast<long long>(s.size()))
        return {};
    return std::string(
        s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::size_t Pos(std::string_view sub, std::string_view s) {
    if (sub.empty())
        return 0;
    auto p = s.find(sub);
    return p == std::string_view::npos ? 0 : p + 1;
}

namespace {
bool IsBlank(char c) {
    // Taken as unsigned, since bytes from 0x80 up would be negative in a signed char and pass as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

std::string TrimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

char UpperAZ(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAZ(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = UpperAZ(c);
    return out;
}

std::string LowerAZ(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

namespace {

std::size_t FindFrom(std::string_view s, std::string_view pattern, std::size_t from, bool ci) {
    if (!ci)
        return s.find(pattern, from);
    // Otherwise the subtraction that gives last would wrap around to a huge offset.
    if (pattern.size() > s.size())
        return std::string_view::npos;
    // Most places differ at once: only those that begin alike are compared,
    // found by memchr in either letter case.
    const char upper = UpperAZ(pattern[0]);
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    const std::size_t last = s.size() - pattern.size(); // the last place it may begin
    auto next = [&](char c, std::size_t at) {
        if (at > last)
            return std::string_view::npos;
        const void* p = std::memchr(s.data() + at, c, last - at + 1);
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data())
                 : std::string_view::npos;
    };
    // Each letter case keeps its own next candidate and the nearer one is tried first, so the
    // leftmost match wins. For "ab" in "xAcab" the candidates are 1 and 3: "Ac" at 1 fails, no
    // further "A" is found, and 3 is returned.
    std::size_t atUpper = next(upper, from);
    std::size_t atLower = lower == upper ? std::string_view::npos : next(lower, from);
    while (atUpper != std::string_view::npos || atLower != std::string_view::npos) {
        // npos is the largest size_t, so a letter case that has run out loses to one that still
        // has a candidate.
        const bool fromUpper = atUpper < atLower;
        const std::size_t i = fromUpper ? atUpper : atLower;
        if (SameTextCI(s.substr(i, pattern.size()), pattern))
            return i;
        if (fromUpper)
            atUpper = next(upper, i + 1);
        else
            atLower = next(lower, i + 1);
    }
    return std::string_view::npos;
}

std::string Replace(std::string_view s, std::string_view pattern, std::string_view with, bool all,
                    bool ci) {
    // An empty pattern would match at from without moving it on, and replacing all would never
    // end.
    if (pattern.empty())
        return std::string(s);
    std::string out;
    std::size_t from = 0;
    while (true) {
        auto p = FindFrom(s, pattern, from, ci);
        if (p == std::string_view::npos)
            break;
        out.append(s.substr(from, p - from));
        out.append(with);
        // Going on behind the match keeps matches apart: replacing all "aa" in "aaa" by "b" gives
        // "ba".
        from = p + pattern.size();
        if (!all)
            break;
    }
    out.append(s.substr(from));
    return out;
}

} // namespace

std::string ReplaceFirst(std::string_view s, std::string_view pattern, std::string_view with) {
    return Replace(s, pattern, with, false, false);
}
std::string ReplaceAll(std::string_view s, std::string_view pattern, std::string_view with) {
    return Replace(s, pattern, with, true, false);
}
std::string ReplaceFirstCI(std::string_view s, std::string_view pattern, std::string_view with) {
    return Replace(s, pattern, with, false, true);
}
std::string ReplaceAllCI(std::string_view s, std::string_view pattern, std::string_view with) {
    return Replace(s, pattern, with, true, true);
}

std::size_t FindCI(std::string_view s, std::string_view pattern, std::size_t from) {
    if (pattern.empty())
        return from <= s.size() ? from : std::string_view::npos;
    return FindFrom(s, pattern, from, true);
}

} // namespace zv
