#pragma once

#include "base/text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zv {

// Names compared as Pascal and the form reader compare them, "a" to "z"
// alike in either case, looked up without a copy of the name.
struct CaseFoldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(UpperAZ(c))) * 1099511628211ull;
        return h;
    }
};
struct CaseFoldEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameTextCI(a, b); }
};

template <class Key, class Value>
using CaseFoldMap = std::unordered_map<Key, Value, CaseFoldHash, CaseFoldEqual>;
template <class Key> using CaseFoldSet = std::unordered_set<Key, CaseFoldHash, CaseFoldEqual>;

} // namespace zv
