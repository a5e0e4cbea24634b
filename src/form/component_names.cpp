#include "form/component_names.h"

#include "base/text.h"

#include <algorithm>

namespace zv {

void ComponentNames::Add(std::string_view name) {
    const std::string lowered = LowerAZ(name);
    entries_.push_back({text_.size(), static_cast<std::uint32_t>(lowered.size()), 0});
    text_ += lowered;
}

void ComponentNames::Seal() {
    std::sort(entries_.begin(), entries_.end(),
              [&](const Entry& a, const Entry& b) { return NameOf(a) < NameOf(b); });
}

std::pair<std::size_t, std::size_t> ComponentNames::Find(std::string_view name) const {
    const std::string lowered = LowerAZ(name);
    const auto from =
        std::lower_bound(entries_.begin(), entries_.end(), lowered,
                         [&](const Entry& e, const std::string& n) { return NameOf(e) < n; });
    auto to = from;
    while (to != entries_.end() && NameOf(*to) == lowered)
        ++to;
    return {static_cast<std::size_t>(from - entries_.begin()),
            static_cast<std::size_t>(to - entries_.begin())};
}

bool ComponentNames::Contains(std::string_view name) const {
    const auto [from, to] = Find(name);
    for (std::size_t i = from; i < to; ++i)
        if (!entries_[i].gone)
            return true;
    return false;
}

void ComponentNames::Erase(std::string_view name) {
    const auto [from, to] = Find(name);
    for (std::size_t i = from; i < to; ++i)
        entries_[i].gone = 1;
}

} // namespace zv
