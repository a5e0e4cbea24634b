#include "state/review.h"

#include <algorithm>

namespace zv {

std::size_t ReviewList::Count(Finding::Severity level) const {
    return static_cast<std::size_t>(std::count_if(
        findings_.begin(), findings_.end(), [&](const Finding& f) { return f.Level == level; }));
}

void ReviewList::SortByFileAndLine(const std::vector<std::string>& files) {
    // Each finding's place is worked out once: comparing paths on every
    // step of the sort would cost more than the passes that filed them.
    struct Key {
        std::size_t rank;
        int line;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(findings_.size());
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        auto at = std::find(files.begin(), files.end(), f.File);
        keys.push_back({static_cast<std::size_t>(at - files.begin()), f.Line, i});
    }
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == files.size() && findings_[a.index].File != findings_[b.index].File)
            return findings_[a.index].File < findings_[b.index].File;
        if (a.line != b.line)
            return a.line < b.line;
        return a.index < b.index;
    });
    std::vector<Finding> sorted;
    sorted.reserve(findings_.size());
    for (const Key& k : keys)
        sorted.push_back(std::move(findings_[k.index]));
    findings_ = std::move(sorted);
}

std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
