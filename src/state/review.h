#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// What a conversion could not carry over by itself and a person should look
// at afterwards. Collecting findings never changes an output.
struct Finding {
    enum class Severity { Warning, Note };

    Severity Level = Severity::Warning;
    // The source form or source unit the finding is about.
    std::string File;
    // 1-based line in the source form text (for a binary form, in the text the
    // run derived from it) or in the source unit; 0 when there is none.
    int Line = 0;
    // The component and its class, where there is one.
    std::string Component;
    std::string Class;
    std::string Message;
};

// Findings are kept in pieces rather than one array, so that a long list
// grows without holding its old and new copies at once.
class ReviewList {
  public:
    void Add(Finding finding) { findings_.push_back(std::move(finding)); }
    void Clear() { findings_.clear(); }
    const std::deque<Finding>& Findings() const { return findings_; }
    // Hands the findings over and leaves the list empty.
    std::vector<Finding> Take();
    std::size_t Count(Finding::Severity level) const;
    // Orders the findings by file, in the order of files (any other file
    // after them), then by line; findings on one line keep the order in
    // which they were added, so the order never depends on anything else.
    void SortByFileAndLine(const std::vector<std::string>& files);
    // Calls rework(finding) for each finding from position from on and keeps
    // those for which it returns true.
    template <class Change> void Rework(std::size_t from, Change rework) {
        std::size_t kept = from;
        for (std::size_t i = from; i < findings_.size(); ++i) {
            if (!rework(findings_[i]))
                continue;
            // A finding moved onto itself would come out empty.
            if (kept != i)
                findings_[kept] = std::move(findings_[i]);
            ++kept;
        }
        findings_.resize(kept);
    }

  private:
    std::deque<Finding> findings_;
};

// A compiler-style line that IDEs and editors parse:
// "PATH(LINE): Warning: TEXT" or "PATH(LINE): Note: TEXT".
std::string FormatFinding(const Finding& finding);

} // namespace zv
