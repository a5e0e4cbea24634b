#include "base/word_arena.h"

#include <algorithm>
#include <functional>

namespace zv {

namespace {

using Word = WordArena::Word;

// Addresses in different blocks compare through std::less only.
bool Before(const Word* a, const Word* b) {
    return std::less<const Word*>{}(a, b);
}

} // namespace

Word* WordArena::Take(std::size_t count) {
    if (count > left_) {
        const std::size_t size = std::max(
            count, std::min(blocks_.empty() ? FirstBlockWords : 2 * lastSize_, BlockWords));
        lastSize_ = size;
        blocks_.push_back({std::make_unique_for_overwrite<Word[]>(size), size});
        Word* const words = blocks_.back().words.get();
        starts_.insert(
            std::upper_bound(starts_.begin(), starts_.end(), words,
                             [](const Word* w, const auto& s) { return Before(w, s.first); }),
            {words, blocks_.size() - 1});
        free_ = words;
        left_ = size;
    }
    Word* const taken = free_;
    free_ += count;
    left_ -= count;
    return taken;
}

std::size_t WordArena::BlockOf(const Word* w) const {
    const auto after =
        std::upper_bound(starts_.begin(), starts_.end(), w,
                         [](const Word* x, const auto& s) { return Before(x, s.first); });
    return std::prev(after)->second;
}

void WordArena::FreeBlock(std::size_t block) {
    Block& b = blocks_[block];
    if (!b.words)
        return;
    // The block being handed out from: the next piece comes from a new one.
    if (free_ && !Before(free_, b.words.get()) && !Before(b.words.get() + b.size, free_)) {
        free_ = nullptr;
        left_ = 0;
    }
    starts_.erase(std::find(starts_.begin(), starts_.end(),
                            std::pair<const Word*, std::size_t>{b.words.get(), block}));
    b.words.reset();
}

} // namespace zv
