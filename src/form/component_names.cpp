/*
 * Keeps names and their values end to end in one string, with small entries that point into it.
 * Seal sorts the entries, which the binary searches behind the lookups and Erase depend on, so
 * each Add has to come before it.
 */
#include "form/component_names.h"

#include "base/text.h"

#include <algorithm>
#include <stdexcept>

namespace zv {

void ComponentNames::Add(std::string_view name, std::string_view value) {
    // The value's size is kept in 31 bits; a larger one would be cut.
    constexpr std::size_t Most = UINT32_MAX >> 1;
    if (name.size() > Most || value.size() > Most)
        throw std::length_error("name too long");
    const std::string lowered = LowerAZ(name);
    // The offset is taken before the text grows: with 10 bytes there, Ab with the value xyz gets
    // at 10, and its value starts at 12.
    entries_.push_back({text_.size(), static_cast<std::uint32_t>(lowered.size()),
                        static_cast<std::uint32_t>(value.size()), 0});
    text_ += lowered;
    text_ += value;
}

void ComponentNames::Seal() {
    // Stable, so that equal names stay in the order they were added and ValueOf can take the last.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return NameOf(a) < NameOf(b); });
}

std::pair<std::size_t, std::size_t> ComponentNames::Find(std::string_view name) const {
    const std::string lowered = LowerAZ(name);
    const std::string_view n = lowered;
    const auto from =
        std::lower_bound(entries_.begin(), entries_.end(), n,
                         [&](const Entry& e, std::string_view x) { return NameOf(e) < x; });
    const auto to = std::upper_bound(
        from, entries_.end(), n, [&](std::string_view x, const Entry& e) { return x < NameOf(e); });
    return {static_cast<std::size_t>(from - entries_.begin()),
            static_cast<std::size_t>(to - entries_.begin())};
}

bool ComponentNames::Contains(std::string_view name) const {
    return ValueOf(name).has_value();
}

std::optional<std::string_view> ComponentNames::ValueOf(std::string_view name) const {
    const auto [from, to] = Find(name);
    for (std::size_t i = to; i > from; --i)
        if (const Entry& e = entries_[i - 1]; !e.gone)
            return std::string_view(text_).substr(e.at + e.nameSize, e.valueSize);
    return std::nullopt;
}

void ComponentNames::Erase(std::string_view name) {
    const auto [from, to] = Find(name);
    // Entries are marked, not removed, so the sorted order holds; Empty still counts them.
    for (std::size_t i = from; i < to; ++i)
        entries_[i].gone = 1;
}

} // namespace zv
