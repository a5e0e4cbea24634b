#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The properties the form passes wrote, each on the component of a name,
// letter case aside. All keys lie in one text, so that a form of a million
// components costs a few bytes an entry rather than a node and a string each.
class WrittenProperties {
  public:
    void Add(std::string_view object, std::string_view property);
    // Sorts the entries on the first look after an Add.
    bool Contains(std::string_view object, std::string_view property) const;
    void Clear();

  private:
    struct Entry {
        std::uint32_t At, Size;
    };
    std::string_view KeyOf(const Entry& e) const { return {text_.data() + e.At, e.Size}; }
    std::string Key(std::string_view object, std::string_view property) const;
    void Sort() const;

    // The few property names, upper case; a key is the name's index in two
    // bytes, then the object's name, upper case.
    mutable std::vector<std::string> properties_;
    std::string text_;
    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

} // namespace zv
