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

std::string_view LineStore::Keep(std::string_view bytes, std::string_view more) {
    const std::size_t size = bytes.size() + more.size();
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
    if (!bytes.empty())
        std::memcpy(free_, bytes.data(), bytes.size());
    if (!more.empty())
        std::memcpy(free_ + bytes.size(), more.data(), more.size());
    const std::string_view kept(free_, size);
    free_ += size;
    freeSize_ -= size;
    return kept;
}

} // namespace zv
