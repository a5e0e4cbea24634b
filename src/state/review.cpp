#include "state/review.h"

#include <algorithm>

namespace zv {

std::size_t ReviewList::Count(Finding::Severity level) const {
    return static_cast<std::size_t>(std::count_if(
        findings_.begin(), findings_.end(), [&](const Finding& f) { return f.Level == level; }));
}

void ReviewList::SortByFileAndLine(const std::vector<std::string>& files) {
    auto rank = [&](const Finding& f) {
        return static_cast<std::size_t>(std::find(files.begin(), files.end(), f.File) -
                                        files.begin());
    };
    std::stable_sort(findings_.begin(), findings_.end(), [&](const Finding& a, const Finding& b) {
        std::size_t ra = rank(a), rb = rank(b);
        if (ra != rb)
            return ra < rb;
        if (ra == files.size() && a.File != b.File)
            return a.File < b.File;
        return a.Line < b.Line;
    });
}

std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
