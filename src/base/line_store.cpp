#include "base/line_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace zv {

namespace {

// Blocks start small, since most lists change a line or two, and grow to
// this size for lists that are written line by line.
constexpr std::size_t FirstBlockSize = 64;
constexpr std::size_t LargestBlockSize = std::size_t{1} << 20;

// Lines looked for among those kept lately: up to this size, in a table of
// this many, once the store holds this much.
constexpr std::size_t ShortLine = 64;
constexpr std::size_t LatelySlots = 1024;
constexpr std::size_t LatelyFrom = std::size_t{64} << 10;

} // namespace

std::string_view LineStore::Keep(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    if (size == 0)
        return {};
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t slot = LatelySlots;
    if (const std::string_view same = KeptLately(pieces, size, slot); !same.empty())
        return same;
    if (freeSize_ < size) {
        const std::size_t blockSize =
            std::max(size, std::clamp(lastBlockSize_ * 2, FirstBlockSize, LargestBlockSize));
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        free_ = blocks_.back().get();
        freeSize_ = blockSize;
        lastBlockSize_ = blockSize;
    }
    const std::string_view kept = Append(pieces, size);
    if (slot < LatelySlots)
        lately_[slot] = kept;
    return kept;
}

std::string_view LineStore::Append(std::initializer_list<std::string_view> pieces,
                                   std::size_t size) {
    const std::string_view kept(free_, size);
    for (const std::string_view piece : pieces)
        if (!piece.empty()) {
            std::memcpy(free_, piece.data(), piece.size());
            free_ += piece.size();
        }
    freeSize_ -= size;
    keptBytes_ += size;
    return kept;
}

std::string_view LineStore::KeptLately(std::initializer_list<std::string_view> pieces,
                                       std::size_t size, std::size_t& slot) {
    if (size > ShortLine || keptBytes_ < LatelyFrom)
        return {};
    if (!lately_)
        lately_ = std::make_unique<std::string_view[]>(LatelySlots);
    // The line in one piece, most often as it came.
    char joined[ShortLine];
    std::string_view line;
    for (const std::string_view piece : pieces)
        if (piece.size() == size)
            line = piece;
    if (line.empty()) {
        std::size_t at = 0;
        for (const std::string_view piece : pieces) {
            std::memcpy(joined + at, piece.data(), piece.size());
            at += piece.size();
        }
        line = std::string_view(joined, size);
    }
    slot = std::hash<std::string_view>{}(line) % LatelySlots;
    const std::string_view candidate = lately_[slot];
    return candidate == line ? candidate : std::string_view();
}

} // namespace zv
