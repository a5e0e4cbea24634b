#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Names of components, without regard to case, each with a text of its own
// (empty unless given), all in one text: the thousands of detail links of a
// large form take a few bytes each, not a hash node each. Names are added
// first, then sealed; only then are they looked up.
class ComponentNames {
  public:
    void Add(std::string_view name, std::string_view value = {});
    void Seal();
    bool Empty() const { return entries_.empty(); }
    bool Contains(std::string_view name) const;
    // The text given with that name, where it was added more than once the
    // last; none when the name is not here.
    std::optional<std::string_view> ValueOf(std::string_view name) const;
    // Takes every name that is name out.
    void Erase(std::string_view name);

  private:
    struct Entry {
        std::size_t at;
        std::uint32_t nameSize;
        std::uint32_t valueSize : 31;
        std::uint32_t gone : 1;
    };
    std::string_view NameOf(const Entry& e) const {
        return std::string_view(text_).substr(e.at, e.nameSize);
    }
    // The places of the entries of a name, from and up to, in the order the
    // name was added.
    std::pair<std::size_t, std::size_t> Find(std::string_view name) const;

    std::string text_;
    std::vector<Entry> entries_;
};

} // namespace zv
