/*
 * Cuts Pascal source into words and signs for the search of handler headings. PascalTokens walks
 * the text once: blanks are passed over, SkipUnread jumps comments and string literals, a run of
 * word characters becomes one token, and whatever is left becomes a sign of one character. The
 * tokens are views into the text, which must outlive them.
 */
#include "handlers/pascal_tokens.h"

#include "base/text.h"

namespace zv {

namespace {

// Bytes from 0x80 up count as letters, so a name with accented characters stays one word.
bool WordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool WordChar(char c) {
    return WordStart(c) || (c >= '0' && c <= '9');
}

// Where a comment or string opened at i ends (past its closing), or i when
// none opens there.
std::size_t SkipUnread(std::string_view s, std::size_t i) {
    auto past = [&](std::string_view close, std::size_t from) {
        const std::size_t at = s.find(close, from);
        // A comment that is never closed swallows the rest of the text.
        return at == std::string_view::npos ? s.size() : at + close.size();
    };
    if (s[i] == '{')
        return past("}", i + 1);
    if (s.compare(i, 2, "(*") == 0)
        return past("*)", i + 2);
    if (s.compare(i, 2, "//") == 0) {
        const std::size_t end = s.find_first_of("\r\n", i);
        return end == std::string_view::npos ? s.size() : end;
    }
    if (s[i] == '\'') {
        // '' inside a literal is a quote; a line end closes it anyway.
        std::size_t j = i + 1;
        while (j < s.size() && s[j] != '\r' && s[j] != '\n') {
            if (s[j] == '\'') {
                // In 'it''s' the doubled quote is stepped over as a pair, and the literal ends
                // past the last quote.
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

std::vector<PascalToken> PascalTokens(std::string_view s) {
    std::vector<PascalToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) <= 32) {
            ++i;
            continue;
        }
        if (const std::size_t after = SkipUnread(s, i); after != i) {
            i = after;
            continue;
        }
        // Tests WordChar and not WordStart, so a number becomes a word as well.
        if (WordChar(c)) {
            const std::size_t from = i;
            while (i < s.size() && WordChar(s[i]))
                ++i;
            tokens.push_back({PascalToken::Kind::Word, from, s.substr(from, i - from)});
            continue;
        }
        tokens.push_back({PascalToken::Kind::Sign, i, s.substr(i, 1)});
        ++i;
    }
    return tokens;
}

} // namespace zv
