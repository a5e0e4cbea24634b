/*
 * Records which property was written on which object and answers lookups by binary search. Add
 * appends each key to one text and leaves the entries unsorted; the first Contains after that
 * sorts them and drops repeats. A batch of adds before the lookups is therefore cheap, while
 * alternating the two sorts again and again.
 */
#include "state/written_properties.h"

#include "base/text.h"

#include <algorithm>
#include <stdexcept>

namespace zv {

// A name not met before gets the next index, even when Contains asks, and indices hold until
// Clear, so stored keys stay valid. With Top as the third name, Label1 gives the bytes 0 and 2,
// then LABEL1.
std::string WrittenProperties::Key(std::string_view object, std::string_view property) const {
    const std::string name = UpperAZ(property);
    std::size_t id = 0;
    while (id < properties_.size() && properties_[id] != name)
        ++id;
    if (id == properties_.size()) {
        if (id > UINT16_MAX)
            throw std::length_error("written properties");
        properties_.push_back(name);
    }
    std::string key(2, static_cast<char>(id >> 8));
    key[1] = static_cast<char>(id & 0xFF);
    key += UpperAZ(object);
    return key;
}

void WrittenProperties::Add(std::string_view object, std::string_view property) {
    const std::string key = Key(object, property);
    // The same object's properties come one after the other: a repeat of the
    // last one costs nothing.
    if (!entries_.empty() && KeyOf(entries_.back()) == key)
        return;
    if (text_.size() + key.size() > UINT32_MAX)
        throw std::length_error("written properties");
    entries_.push_back(
        {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(key.size())});
    text_ += key;
    sorted_ = false;
}

void WrittenProperties::Sort() const {
    const auto less = [this](const Entry& a, const Entry& b) { return KeyOf(a) < KeyOf(b); };
    std::sort(entries_.begin(), entries_.end(), less);
    // Only the entries of repeats go; their bytes stay in text_, because the other entries hold
    // offsets into it.
    entries_.erase(
        std::unique(entries_.begin(), entries_.end(),
                    [this](const Entry& a, const Entry& b) { return KeyOf(a) == KeyOf(b); }),
        entries_.end());
    entries_.shrink_to_fit();
    sorted_ = true;
}

bool WrittenProperties::Contains(std::string_view object, std::string_view property) const {
    if (!sorted_)
        Sort();
    const std::string key = Key(object, property);
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), std::string_view(key),
                         [this](const Entry& e, std::string_view k) { return KeyOf(e) < k; });
    return it != entries_.end() && KeyOf(*it) == key;
}

void WrittenProperties::Clear() {
    // Swapping with empty ones gives the memory back, which clear() need not do.
    std::vector<std::string>().swap(properties_);
    std::string().swap(text_);
    std::vector<Entry>().swap(entries_);
    sorted_ = true;
}

} // namespace zv
