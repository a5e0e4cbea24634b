#pragma once

#include "base/string_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The check asks for tokens many times per token: the look-ups must not
// stay calls.
#if defined(__GNUC__)
#define ZV_TOKEN_INLINE inline __attribute__((always_inline))
#else
#define ZV_TOKEN_INLINE inline
#endif

namespace zv {

// The reserved words the code check steers by, told once per token as it
// is read rather than by comparing its text each time it is looked at.
enum class Keyword : std::uint8_t {
    None,
    As,
    Asm,
    Begin,
    Case,
    Constructor,
    Destructor,
    Do,
    End,
    Finalization,
    Function,
    Implementation,
    Initialization,
    Procedure,
    Property,
    Record,
    Try,
    Uses,
    With
};

// The keyword a word is, letter case aside; None for any other.
Keyword KeywordOf(std::string_view word);

// One word (identifier, keyword, number) or sign of unit source, and where
// it stands. Comments, compiler directives and string literals give none.
struct CodeToken {
  public:
    std::string_view Text;
    std::uint32_t Line = 0;   // index in the list
    std::uint32_t Column = 0; // of its first byte in the line
    bool Word = false;
    // The sign itself; none (0) for a word. Signs are looked at far more
    // often than their text is read.
    char Sign = 0;
    Keyword Key = Keyword::None;

    bool IsWord() const { return Word; }
    bool Is(char sign) const { return Sign == sign && sign != 0; }
    bool Is(Keyword key) const { return Key == key; }
    // A word, letter case aside.
    ZV_TOKEN_INLINE bool Is(std::string_view word) const {
        return Word && Text.size() == word.size() && SameWord(word);
    }

  private:
    bool SameWord(std::string_view word) const {
        for (std::size_t i = 0; i < word.size(); ++i)
            if (Fold(Text[i]) != Fold(word[i]))
                return false;
        return true;
    }
    static char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
};

// The tokens of a unit's lines, read as they are asked for: only a window
// of them is held at a time, so that a unit of a million lines costs no
// more than its lines. Tokens are numbered from 0; one asked for beyond the
// end, or before the window, reads as no token (empty text). A token asked
// for stays where it is until it is released.
class UnitTokens {
  public:
    explicit UnitTokens(const StringList& lines) : lines_(lines) {}
    UnitTokens(const UnitTokens&) = delete;
    UnitTokens& operator=(const UnitTokens&) = delete;

    // Whether token k exists; reads up to it.
    ZV_TOKEN_INLINE bool Has(std::size_t k) { return (k >= first_ && k < end_) || ReadUpTo(k); }
    ZV_TOKEN_INLINE const CodeToken& operator[](std::size_t k) {
        return k >= first_ && k < end_ ? Held(k) : Read(k);
    }
    // Tokens before k are not asked for any more.
    void Release(std::size_t k) {
        if (k <= first_)
            return;
        first_ = k < end_ ? k : end_;
        if (first_ - chunksFrom_ >= ChunkSize)
            DropChunks();
    }
    // The 1-based line of the source unit that a line came from.
    int SourceLine(std::size_t line) const;
    const StringList& Lines() const { return lines_; }

  private:
    // Tokens are held in chunks, so that those handed out stay put as more
    // are read, and a chunk passed over is used again.
    static constexpr std::size_t ChunkBits = 10;
    static constexpr std::size_t ChunkSize = std::size_t(1) << ChunkBits;
    using Chunk = std::array<CodeToken, ChunkSize>;

    ZV_TOKEN_INLINE const CodeToken& Held(std::size_t k) const {
        const std::size_t at = k - chunksFrom_;
        return (*chunks_[at >> ChunkBits])[at & (ChunkSize - 1)];
    }
    const CodeToken& Read(std::size_t k) { return ReadUpTo(k) ? Held(k) : none_; }
    bool ReadUpTo(std::size_t k);
    void DropChunks();
    bool ReadLine();

    const StringList& lines_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::unique_ptr<Chunk> spare_;
    std::size_t chunksFrom_ = 0; // number of the first token of chunks_[0]
    std::size_t first_ = 0;      // the first token not released
    std::size_t end_ = 0;        // past the last token read
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    // The comment still open at the end of a line: '{', '(' for "(*", or none.
    char open_ = 0;
    CodeToken none_;
};

// Whether token i is a ":" that ends the names of a declaration ("A, B: T"),
// not ":=".
ZV_TOKEN_INLINE bool DeclarationColon(UnitTokens& t, std::size_t i) {
    return t[i].Is(':') && i > 0 && t[i - 1].IsWord() && !t[i + 1].Is('=') && t.Has(i + 1);
}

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
