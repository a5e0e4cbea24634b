#include "state/code_facts.h"

#include "base/text.h"

#include <algorithm>

namespace zv {

bool CodeFacts::SameName(std::string_view a, std::string_view b) {
    return SameTextCI(a, b);
}

void CodeFacts::SetFields(std::vector<std::uint64_t> hashes) {
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    fields_ = std::move(hashes);
}

bool CodeFacts::IsField(std::uint64_t hash) const {
    return std::binary_search(fields_.begin(), fields_.end(), hash);
}

void CodeFacts::Add(Kind what, std::string_view name, std::string_view value) {
    const std::uint64_t hash = HashOf(name);
    if (name.empty() || !IsField(hash) || text_.size() + name.size() + value.size() > UINT32_MAX)
        return;
    Entry e{hash, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()),
            0,    static_cast<std::uint32_t>(value.size()), what};
    text_ += name;
    e.ValueAt = static_cast<std::uint32_t>(text_.size());
    text_ += value;
    entries_.push_back(e);
}

void CodeFacts::AddKeptClass(std::string_view cls) {
    for (const std::string& kept : keptClasses_)
        if (SameTextCI(kept, cls))
            return;
    keptClasses_.emplace_back(cls);
}

void CodeFacts::Seal() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.Hash < b.Hash; });
}

std::vector<CodeFacts::Entry>::const_iterator CodeFacts::LowerBound(std::uint64_t hash) const {
    return std::lower_bound(entries_.begin(), entries_.end(), hash,
                            [](const Entry& e, std::uint64_t h) { return e.Hash < h; });
}

} // namespace zv
