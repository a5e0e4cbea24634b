#include "state/review.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zv {

namespace {

std::uint32_t Size32(const std::string& text) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
}

} // namespace

void ReviewList::Clear() {
    entries_.clear();
    files_.clear();
    lastFile_ = 0;
    store_.reset();
}

ReviewList::Entry ReviewList::Pack(const Finding& finding) {
    if (lastFile_ >= files_.size() || files_[lastFile_] != finding.File) {
        const auto at = std::find(files_.begin(), files_.end(), finding.File);
        lastFile_ = static_cast<std::uint32_t>(at - files_.begin());
        if (at == files_.end())
            files_.push_back(finding.File);
    }
    if (!store_)
        store_ = std::make_shared<LineStore>();
    Entry entry;
    entry.componentSize = Size32(finding.Component);
    entry.classSize = Size32(finding.Class);
    entry.messageSize = Size32(finding.Message);
    entry.text = store_
                     ->Keep({std::string_view(finding.Component).substr(0, entry.componentSize),
                             std::string_view(finding.Class).substr(0, entry.classSize),
                             std::string_view(finding.Message).substr(0, entry.messageSize)})
                     .data();
    entry.line = finding.Line;
    entry.file = lastFile_;
    entry.level = finding.Level;
    return entry;
}

Finding ReviewList::At(std::size_t index) const {
    const Entry& e = entries_[index];
    const char* text = e.text;
    Finding f;
    f.Level = e.level;
    f.File = files_[e.file];
    f.Line = e.line;
    f.Component.assign(text, e.componentSize);
    f.Class.assign(text + e.componentSize, e.classSize);
    f.Message.assign(text + e.componentSize + e.classSize, e.messageSize);
    return f;
}

std::size_t ReviewList::Count(Finding::Severity level) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

void ReviewList::SortByFileAndLine(const std::vector<std::string>& files) {
    // Each file's place is worked out once: comparing paths on every step
    // of the sort would cost more than the passes that filed the findings.
    std::vector<std::size_t> rank(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i)
        rank[i] = static_cast<std::size_t>(std::find(files.begin(), files.end(), files_[i]) -
                                           files.begin());
    // Entries are small: sorted as they are, stably, so that findings on one
    // line keep the order in which they were added.
    std::vector<Entry> sorted(entries_.begin(), entries_.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) {
        const std::size_t ra = rank[a.file], rb = rank[b.file];
        if (ra != rb)
            return ra < rb;
        if (ra == files.size() && a.file != b.file)
            return files_[a.file] < files_[b.file];
        return a.line < b.line;
    });
    std::copy(sorted.begin(), sorted.end(), entries_.begin());
}

std::vector<Finding> ReviewList::Take() {
    std::vector<Finding> taken;
    taken.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        taken.push_back(At(i));
    Clear();
    return taken;
}

std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
