/*
 * Keeps block starts sorted by address, so that adding, removing and looking up share one binary
 * search.
 */
#include "base/block_starts.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace zv {

namespace {

// Addresses in different blocks compare through std::less only.
bool Before(const void* a, const void* b) {
    return std::less<const void*>{}(a, b);
}

// The first start after at.
auto After(const std::vector<std::pair<const void*, std::size_t>>& starts, const void* at) {
    return std::upper_bound(starts.begin(), starts.end(), at,
                            [](const void* x, const auto& s) { return Before(x, s.first); });
}

} // namespace

void BlockStarts::Add(const void* start, std::size_t block) {
    starts_.insert(After(starts_, start), {start, block});
}

void BlockStarts::Remove(const void* start) {
    const auto at = After(starts_, start);
    // Only the entry just before can equal start; an unknown start changes nothing.
    if (at != starts_.begin() && std::prev(at)->first == start)
        starts_.erase(std::prev(at));
}

std::size_t BlockStarts::Of(const void* at) const {
    // With starts 100 and 200, address 150 gives the block at 100; some start must lie at or below
    // it.
    return std::prev(After(starts_, at))->second;
}

} // namespace zv
