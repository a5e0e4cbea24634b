#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Names of components, without regard to case, in one text: the thousands
// of detail links of a large form take a few bytes each, not a hash node
// each. Names are added first, then sealed; only then are they looked up.
class ComponentNames {
  public:
    void Add(std::string_view name);
    void Seal();
    bool Empty() const { return entries_.empty(); }
    bool Contains(std::string_view name) const;
    // Takes every name that is name out.
    void Erase(std::string_view name);

  private:
    struct Entry {
        std::size_t at;
        std::uint32_t size;
        std::uint32_t gone;
    };
    std::string_view NameOf(const Entry& e) const {
        return std::string_view(text_).substr(e.at, e.size);
    }
    // The places of the entries of a name, from and up to.
    std::pair<std::size_t, std::size_t> Find(std::string_view name) const;

    std::string text_;
    std::vector<Entry> entries_;
};

} // namespace zv
