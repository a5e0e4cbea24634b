#pragma once

#include "base/held_bytes.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace zv {

// Room for the lines that lists add or change. Bytes are only ever appended,
// so a line once kept never moves or changes; lists that share a store, even
// on different threads, each keep their lines in it without disturbing the
// others. One store for the many small lists of one text (a component tree)
// costs a few large blocks instead of a block for every list.
class LineStore : public HeldBytes {
  public:
    LineStore() = default;
    // A store that also keeps these blocks alive, for lists whose other
    // lines point into them.
    explicit LineStore(Hold base) : base_(std::move(base)) {}
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    // A copy of bytes followed by more.
    std::string_view Keep(std::string_view bytes, std::string_view more = {}) {
        return Keep({bytes, more});
    }
    // A copy of the pieces, one after another.
    std::string_view Keep(std::initializer_list<std::string_view> pieces);

  private:
    // A copy of the pieces in the current block, which has room for them.
    std::string_view Append(std::initializer_list<std::string_view> pieces, std::size_t size);
    // A short line kept lately with these bytes, or none.
    std::string_view KeptLately(std::initializer_list<std::string_view> pieces, std::size_t size,
                                std::size_t& slot);

    Hold base_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeSize_ = 0;
    std::size_t lastBlockSize_ = 0;
    // Passes write some lines again and again ("DataSet = tblMain" in every
    // printable): a large store keeps a short line once while it is among
    // those kept lately, found by its hash. Small stores keep no such table.
    std::size_t keptBytes_ = 0;
    std::unique_ptr<std::string_view[]> lately_;
};

} // namespace zv
