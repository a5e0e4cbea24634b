#include "state/review.h"

#include <algorithm>
#include <iterator>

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
    // Into place along each cycle of the order, without a second list: the
    // finding at position at comes from keys[at].index, which then points
    // at itself.
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start)
            continue;
        Finding first = std::move(findings_[start]);
        std::size_t at = start;
        while (keys[at].index != start) {
            const std::size_t from = keys[at].index;
            findings_[at] = std::move(findings_[from]);
            keys[at].index = at;
            at = from;
        }
        findings_[at] = std::move(first);
        keys[at].index = at;
    }
}

std::vector<Finding> ReviewList::Take() {
    std::vector<Finding> taken(std::make_move_iterator(findings_.begin()),
                               std::make_move_iterator(findings_.end()));
    findings_.clear();
    return taken;
}

std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
