#pragma once

#include "base/block_starts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

// Room for many small word arrays at once, handed out in pieces of large
// blocks: one heap block per thousands of arrays instead of one each, which
// costs a small array as much again. A block is given back all at once,
// when its owner knows that no array uses its room any more, or with the
// arena.
class WordArena {
  public:
    using Word = std::uint64_t;

    WordArena() = default;
    WordArena(const WordArena&) = delete;
    WordArena& operator=(const WordArena&) = delete;

    // Room for count words, which stays the arena's.
    Word* Take(std::size_t count);
    // How many blocks there have been, freed ones included.
    std::size_t Blocks() const { return blocks_.size(); }
    // The block that holds a word taken from the arena.
    std::size_t BlockOf(const Word* w) const { return starts_.Of(w); }
    // Frees a block whose room no array uses any more; the arena takes no
    // more from it.
    void FreeBlock(std::size_t block);
    void Clear() {
        blocks_.clear();
        starts_.Clear();
        free_ = nullptr;
        left_ = 0;
        lastSize_ = 0;
    }

  private:
    // Small at first, as most forms are, so that their room comes from the
    // heap; then doubling up to a size for which the system gives pages of
    // their own, and so takes them back whole.
    static constexpr std::size_t FirstBlockWords = 256;
    static constexpr std::size_t BlockWords = std::size_t{1} << 16;
    // Freed blocks stay as empty places, so that blocks keep their numbers.
    std::vector<std::unique_ptr<Word[]>> blocks_;
    BlockStarts starts_;
    Word* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t lastSize_ = 0;
};

} // namespace zv
