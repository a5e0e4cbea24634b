#include "base/line_store.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Blocks start small, since most lists change a line or two, and grow to
// this size for lists that are written line by line.
constexpr std::size_t FirstBlockSize = 64;
constexpr std::size_t LargestBlockSize = std::size_t{1} << 20;

} // namespace

std::string_view LineStore::Keep(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    if (size == 0)
        return {};
    std::lock_guard<std::mutex> lock(mutex_);
    if (freeSize_ < size) {
        const std::size_t blockSize =
            std::max(size, std::clamp(lastBlockSize_ * 2, FirstBlockSize, LargestBlockSize));
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        free_ = blocks_.back().get();
        freeSize_ = blockSize;
        lastBlockSize_ = blockSize;
    }
    const std::string_view kept(free_, size);
    for (const std::string_view piece : pieces)
        if (!piece.empty()) {
            std::memcpy(free_, piece.data(), piece.size());
            free_ += piece.size();
        }
    freeSize_ -= size;
    return kept;
}

} // namespace zv
