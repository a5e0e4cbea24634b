#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zv {

// One word or sign of unit source, where it stands in the text.
struct PascalToken {
    enum class Kind { Word, Sign };
    Kind Type;
    std::size_t At;
    std::string_view Text;

    bool IsWord() const { return Type == Kind::Word; }
    bool Is(char sign) const { return Type == Kind::Sign && Text.size() == 1 && Text[0] == sign; }
    // A word, letter case aside.
    bool Is(std::string_view word) const;
};

// The next token of s at or after i, with i moved past it; an empty text at
// the end of s. open is the comment still open where s starts ('{', '(' for
// "(*", or none) and is left as the one still open where s ends, so that a
// text read a line at a time reads as the whole.
PascalToken NextPascalToken(std::string_view s, std::size_t& i, char& open);

// The words (identifiers, keywords, numbers) and signs of unit source;
// comments, compiler directives and string literals give no token, so a
// name in them is not taken for a use.
std::vector<PascalToken> PascalTokens(std::string_view text);

} // namespace zv
