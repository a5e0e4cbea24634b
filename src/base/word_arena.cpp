#include "base/word_arena.h"

#include <algorithm>

namespace zv {

WordArena::Word* WordArena::Take(std::size_t count) {
    if (count > left_) {
        const std::size_t size = std::max(
            count, std::min(blocks_.empty() ? FirstBlockWords : 2 * lastSize_, BlockWords));
        lastSize_ = size;
        blocks_.push_back(std::make_unique_for_overwrite<Word[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
        starts_.Add(free_, blocks_.size() - 1);
    }
    Word* const taken = free_;
    free_ += count;
    left_ -= count;
    return taken;
}

void WordArena::FreeBlock(std::size_t block) {
    std::unique_ptr<Word[]>& words = blocks_[block];
    if (!words)
        return;
    // The block being handed out from, the last: the next piece comes from
    // a new one.
    if (block + 1 == blocks_.size()) {
        free_ = nullptr;
        left_ = 0;
    }
    starts_.Remove(words.get());
    words.reset();
}

} // namespace zv
