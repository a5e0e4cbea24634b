#pragma once

#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zv {

// Names compared as Pascal and the form reader compare them, "a" to "z"
// alike in either case, looked up without a copy of the name.
inline std::uint64_t CaseFoldHashOf(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        h = (h ^ (u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u)) * 1099511628211ull;
    }
    return h;
}
// A quick hash of a name alike for names alike letter case aside: its size
// and its first and last eight bytes, each with the bit of letter case
// cleared. Names it does not tell apart are told apart by comparing them.
inline std::uint64_t QuickFoldHashOf(std::string_view s) {
    constexpr std::uint64_t caseBits = 0xDFDFDFDFDFDFDFDFull;
    std::uint64_t head = 0, tail = 0;
    if (s.size() >= 8) {
        std::memcpy(&head, s.data(), 8);
        std::memcpy(&tail, s.data() + s.size() - 8, 8);
    } else {
        for (std::size_t i = 0; i < s.size(); ++i)
            head |= std::uint64_t(static_cast<unsigned char>(s[i])) << (8 * i);
    }
    std::uint64_t h = ((head & caseBits) ^ ((tail & caseBits) * 0x9E3779B97F4A7C15ull) ^ s.size()) *
                      0xFF51AFD7ED558CCDull;
    return h ^ (h >> 29);
}

struct CaseFoldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return QuickFoldHashOf(s); }
};
struct CaseFoldEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameTextCI(a, b); }
};

template <class Key, class Value>
using CaseFoldMap = std::unordered_map<Key, Value, CaseFoldHash, CaseFoldEqual>;
template <class Key> using CaseFoldSet = std::unordered_set<Key, CaseFoldHash, CaseFoldEqual>;

// A fixed set of names, made once and asked often: open addressing over
// their hashes, a name compared only where its hash matches.
class CaseFoldTable {
  public:
    CaseFoldTable() = default;
    template <class Names> explicit CaseFoldTable(const Names& names) {
        std::size_t size = 8;
        while (size < 2 * std::size(names))
            size *= 2;
        slots_.resize(size);
        for (std::string_view name : names) {
            if (name.empty()) {
                empty_ = true;
                continue;
            }
            const std::uint64_t hash = QuickFoldHashOf(name);
            std::size_t at = hash & (size - 1);
            while (!slots_[at].Name.empty() && !SameTextCI(slots_[at].Name, name))
                at = (at + 1) & (size - 1);
            slots_[at] = {hash, name};
        }
    }
    bool Contains(std::string_view name) const {
        if (name.empty() || slots_.empty())
            return name.empty() && empty_;
        const std::uint64_t hash = QuickFoldHashOf(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; !slots_[at].Name.empty(); at = (at + 1) & mask)
            if (slots_[at].Hash == hash && SameTextCI(slots_[at].Name, name))
                return true;
        return false;
    }

  private:
    struct Slot {
        std::uint64_t Hash = 0;
        std::string_view Name;
    };
    std::vector<Slot> slots_;
    bool empty_ = false;
};

} // namespace zv
