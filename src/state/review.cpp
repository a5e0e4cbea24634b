#include "state/review.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace zv {

namespace {

// Messages longer than an entry counts are cut there.
constexpr std::size_t LongestMessage = (std::size_t{1} << 31) - 1;

} // namespace

void ReviewList::Clear() {
    entries_.clear();
    files_.clear();
    lastFile_ = 0;
    store_.reset();
    lastWho_ = Entry();
    recent_.clear();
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
    const std::string_view component = finding.Component;
    const std::string_view cls = finding.Class;
    if (component.size() >= LongWho || cls.size() >= LongWho) {
        const std::uint32_t sizes[2] = {
            static_cast<std::uint32_t>(std::min<std::size_t>(component.size(), UINT32_MAX)),
            static_cast<std::uint32_t>(std::min<std::size_t>(cls.size(), UINT32_MAX))};
        const std::string_view head(reinterpret_cast<const char*>(sizes), sizeof sizes);
        entry.who =
            store_->Keep({head, component.substr(0, sizes[0]), cls.substr(0, sizes[1])}).data();
        entry.componentSize = entry.classSize = LongWho;
    } else if (lastWho_.who && lastWho_.componentSize == component.size() &&
               lastWho_.classSize == cls.size() &&
               std::string_view(lastWho_.who, component.size()) == component &&
               std::string_view(lastWho_.who + component.size(), cls.size()) == cls) {
        entry.who = lastWho_.who;
        entry.componentSize = lastWho_.componentSize;
        entry.classSize = lastWho_.classSize;
    } else {
        entry.who = store_->Keep({component, cls}).data();
        entry.componentSize = static_cast<std::uint16_t>(component.size());
        entry.classSize = static_cast<std::uint16_t>(cls.size());
        lastWho_ = entry;
    }
    const std::string_view message = std::string_view(finding.Message).substr(0, LongestMessage);
    if (recent_.empty())
        recent_.resize(RecentMessages);
    std::string_view& recent = recent_[std::hash<std::string_view>()(message) % RecentMessages];
    if (recent != message)
        recent = store_->Keep(message);
    entry.message = recent.data();
    entry.messageSize = static_cast<std::uint32_t>(message.size());
    entry.line = finding.Line;
    entry.file = lastFile_;
    entry.note = finding.Level == Finding::Severity::Note;
    return entry;
}

Finding ReviewList::At(std::size_t index) const {
    const Entry& e = entries_[index];
    Finding f;
    f.Level = e.note ? Finding::Severity::Note : Finding::Severity::Warning;
    f.File = files_[e.file];
    f.Line = e.line;
    std::size_t componentSize = e.componentSize, classSize = e.classSize;
    const char* who = e.who;
    if (componentSize == LongWho && classSize == LongWho) {
        std::uint32_t sizes[2];
        std::memcpy(sizes, who, sizeof sizes);
        componentSize = sizes[0];
        classSize = sizes[1];
        who += sizeof sizes;
    }
    f.Component.assign(who, componentSize);
    f.Class.assign(who + componentSize, classSize);
    f.Message.assign(e.message, e.messageSize);
    return f;
}

std::size_t ReviewList::Count(Finding::Severity level) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return (e.note != 0) == (level == Finding::Severity::Note);
        }));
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
