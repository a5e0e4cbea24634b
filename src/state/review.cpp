#include "state/review.h"

#include <algorithm>

namespace zv {

std::size_t ReviewList::Count(Finding::Severity level) const {
    return static_cast<std::size_t>(std::count_if(
        findings_.begin(), findings_.end(), [&](const Finding& f) { return f.Level == level; }));
}

std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
