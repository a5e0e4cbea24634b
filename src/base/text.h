#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Text helpers with 1-based positions. Letter case is folded as ASCII only, so
// results never depend on the machine's locale.
namespace zv {

// At most count characters from the 1-based position index; clamps at the end.
std::string Copy(std::string_view s, long long index, long long count);

// 1-based position of the first occurrence of sub in s, or 0.
std::size_t Pos(std::string_view sub, std::string_view s);

// Removes every character with a code of 32 or below.
std::string Trim(std::string_view s);
// The same, as a view of s. Inline, as the passes trim most lines they read.
inline std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    // Form text is indented by blanks, passed eight at a time.
    constexpr std::uint64_t blanks = 0x2020202020202020ull;
    for (std::uint64_t word; e - b >= 8; b += 8) {
        std::memcpy(&word, s.data() + b, 8);
        if (word != blanks)
            break;
    }
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}
std::string TrimRight(std::string_view s);

// Changes only "a" to "z" (UpperAZ), or "A" to "Z" (LowerAZ).
std::string UpperAZ(std::string_view s);
char UpperAZ(char c);
std::string LowerAZ(std::string_view s);

// Inline, as most calls compare with a name of another length and end at once.
inline bool SameTextCI(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Most names compared are written alike: equal words need no folding.
    std::size_t i = 0;
    for (std::uint64_t x, y; a.size() - i >= 8; i += 8) {
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    for (; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Bytes that differ are the same letter only as "a" to "z" and its
        // capital, which differ in the one bit 0x20.
        if (x != y && ((x ^ y) != 0x20 || static_cast<unsigned char>((x | 0x20) - 'a') > 25))
            return false;
    }
    return true;
}
bool StartsWith(std::string_view s, std::string_view prefix);
// Compared exactly.
bool EndsWith(std::string_view s, std::string_view suffix);

// Replacement: occurrences are found left to right, do not overlap, and
// replaced text is not searched again.
std::string ReplaceFirst(std::string_view s, std::string_view pattern, std::string_view with);
std::string ReplaceAll(std::string_view s, std::string_view pattern, std::string_view with);
std::string ReplaceFirstCI(std::string_view s, std::string_view pattern, std::string_view with);
std::string ReplaceAllCI(std::string_view s, std::string_view pattern, std::string_view with);
// Where pattern first stands in s at or after from, letter case aside; npos
// when nowhere (an empty pattern stands at from).
std::size_t FindCI(std::string_view s, std::string_view pattern, std::size_t from = 0);

} // namespace zv
