#pragma once

#include "base/string_list.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

namespace zv {

// One word (identifier, keyword, number) or sign of unit source, and where
// it stands. Comments, compiler directives and string literals give none.
struct CodeToken {
  public:
    std::string_view Text;
    std::uint32_t Line = 0;   // index in the list
    std::uint32_t Column = 0; // of its first byte in the line
    bool Word = false;

    bool IsWord() const { return Word; }
    bool Is(char sign) const { return !Word && Text.size() == 1 && Text[0] == sign; }
    // A word, letter case aside.
    bool Is(std::string_view word) const {
        return Word && Text.size() == word.size() && SameWord(word);
    }

  private:
    bool SameWord(std::string_view word) const;
};

// The tokens of a unit's lines, read as they are asked for: only a window
// of them is held at a time, so that a unit of a million lines costs no
// more than its lines. Tokens are numbered from 0; one asked for beyond the
// end, or before the window, reads as no token (empty text).
class UnitTokens {
  public:
    explicit UnitTokens(const StringList& lines) : lines_(lines) {}
    UnitTokens(const UnitTokens&) = delete;
    UnitTokens& operator=(const UnitTokens&) = delete;

    // Whether token k exists; reads up to it.
    bool Has(std::size_t k);
    const CodeToken& operator[](std::size_t k);
    // Tokens before k are not asked for any more.
    void Release(std::size_t k);
    // The 1-based line of the source unit that a line came from.
    int SourceLine(std::size_t line) const;
    const StringList& Lines() const { return lines_; }

  private:
    bool ReadOne();

    const StringList& lines_;
    std::deque<CodeToken> window_;
    std::size_t first_ = 0; // number of window_.front()
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    // The comment still open at the end of a line: '{', '(' for "(*", or none.
    char open_ = 0;
    CodeToken none_;
};

// Whether token i is a ":" that ends the names of a declaration ("A, B: T"),
// not ":=".
bool DeclarationColon(UnitTokens& t, std::size_t i);

// Calls each(name) for each name that the declaration colon at colon ends,
// from the last one back.
template <class Each> void ForEachDeclaredName(UnitTokens& t, std::size_t colon, Each each) {
    for (std::size_t k = colon; k-- > 0;) {
        if (!t[k].IsWord())
            break;
        each(t[k].Text);
        if (k == 0 || !t[k - 1].Is(','))
            break;
        --k;
    }
}

} // namespace zv
