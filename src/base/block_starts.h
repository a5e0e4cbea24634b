#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zv {

// Where each block of memory still held starts, with its number, in the
// order of their addresses: finds the block that holds an address, for
// owners that free blocks one by one and must know which one a piece lies in.
class BlockStarts {
  public:
    void Add(const void* start, std::size_t block);
    void Remove(const void* start);
    // The number of the block that holds at, which must be one still held.
    std::size_t Of(const void* at) const;
    void Clear() { starts_.clear(); }

  private:
    std::vector<std::pair<const void*, std::size_t>> starts_;
};

} // namespace zv
