#include "handlers/pascal_tokens.h"

#include "base/text.h"

#include <array>

namespace zv {

namespace {

// What a byte may begin, by a table: the tokens of a large unit look at
// every byte. Word bytes are letters (ASCII, or any byte beyond it, as
// Unicode source allows), digits and "_"; a few signs may open a comment,
// a directive or a string.
enum ByteClass : unsigned char { Sign, Blank, WordByte, Opener };
constexpr std::array<ByteClass, 256> ByteClasses = [] {
    std::array<ByteClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        ByteClass& k = table[static_cast<std::size_t>(c)];
        if (c <= 32)
            k = Blank;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80 ||
                 (c >= '0' && c <= '9'))
            k = WordByte;
        else if (c == '{' || c == '(' || c == '/' || c == '\'')
            k = Opener;
    }
    return table;
}();

ByteClass ClassOf(char c) {
    return ByteClasses[static_cast<unsigned char>(c)];
}

// Where a line comment or string opened at i ends (past its closing), or i
// when none opens there.
std::size_t SkipLineUnread(std::string_view s, std::size_t i) {
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
        const std::size_t end = s.find_first_of("\r\n", i);
        return end == std::string_view::npos ? s.size() : end;
    }
    if (s[i] == '\'') {
        // '' inside a literal is a quote; a line end closes it anyway.
        std::size_t j = i + 1;
        while (j < s.size() && s[j] != '\r' && s[j] != '\n') {
            if (s[j] == '\'') {
                if (j + 1 < s.size() && s[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return j;
    }
    return i;
}

} // namespace

bool PascalToken::Is(std::string_view word) const {
    return Type == Kind::Word && SameTextCI(Text, word);
}

PascalToken NextPascalToken(std::string_view s, std::size_t& i, char& open) {
    while (i < s.size()) {
        if (open) {
            const std::string_view close = open == '{' ? "}" : "*)";
            const std::size_t at = s.find(close, i);
            if (at == std::string_view::npos) {
                i = s.size();
                break;
            }
            i = at + close.size();
            open = 0;
            continue;
        }
        const char c = s[i];
        const ByteClass k = ClassOf(c);
        if (k == Blank) {
            ++i;
            continue;
        }
        if (k == Opener) {
            if (c == '{' || (c == '(' && i + 1 < s.size() && s[i + 1] == '*')) {
                open = c;
                i += c == '{' ? 1 : 2;
                continue;
            }
            if (const std::size_t after = SkipLineUnread(s, i); after != i) {
                i = after;
                continue;
            }
        }
        const std::size_t from = i;
        if (k == WordByte) {
            while (i < s.size() && ClassOf(s[i]) == WordByte)
                ++i;
            return {PascalToken::Kind::Word, from, s.substr(from, i - from)};
        }
        ++i;
        return {PascalToken::Kind::Sign, from, s.substr(from, 1)};
    }
    return {PascalToken::Kind::Sign, s.size(), {}};
}

std::vector<PascalToken> PascalTokens(std::string_view s) {
    std::vector<PascalToken> tokens;
    std::size_t i = 0;
    char open = 0;
    for (PascalToken t = NextPascalToken(s, i, open); !t.Text.empty();
         t = NextPascalToken(s, i, open))
        tokens.push_back(t);
    return tokens;
}

} // namespace zv
