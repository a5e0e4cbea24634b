#pragma once

#include "base/string_list.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace zv {

// The units of a descendant's ancestors, nearest first, shared by all of
// the ancestor's descendants, with what the code check reads of them worked
// out once for all of them.
struct AncestorUnits {
    std::vector<StringList> Units;

    // The hashes of the field names their interface parts declare; made by
    // the first pair that asks, under the flag, since pairs run in parallel.
    template <class Make> const std::vector<std::uint64_t>& Fields(Make make) const {
        std::call_once(fieldsOnce_, [&] { fields_ = make(Units); });
        return fields_;
    }

  private:
    mutable std::once_flag fieldsOnce_;
    mutable std::vector<std::uint64_t> fields_;
};

} // namespace zv
