/*
 * Keeps the Review list in layers: findings_ and all_ run in step by index, shown_ holds the
 * indexes that pass the filter, in row order, and rows_ is the copy to display. SetFindings,
 * SetShowNotes and SortBy change their own inputs and then call Refresh, which rebuilds shown_ and
 * rows_ from scratch. The filter and the sort order therefore carry over to a new set of findings.
 */
#include "app/review_table.h"

#include "app/review_rows.h"
#include "app/window_texts.h"

#include <algorithm>
#include <tuple>

namespace zv {

namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

void ReviewTable::SetFindings(std::vector<Finding> findings, std::string unit) {
    findings_ = std::move(findings);
    unit_ = std::move(unit);
    all_ = ReviewRows(findings_);
    Refresh();
}

void ReviewTable::SetShowNotes(bool show) {
    if (show == showNotes_)
        return;
    showNotes_ = show;
    Refresh();
}

void ReviewTable::SortBy(ReviewColumn column) {
    // Must come before the two assignments below, since it compares with the previous column.
    // Clicking Line three times gives ascending, descending, ascending; another column starts
    // ascending again.
    descending_ = sorted_ && column_ == column && !descending_;
    sorted_ = true;
    column_ = column;
    Refresh();
}

// The pointer leads into findings_, so it must not be kept across the next SetFindings.
const Finding* ReviewTable::At(std::size_t row) const {
    return row < shown_.size() ? &findings_[shown_[row]] : nullptr;
}

std::string ReviewTable::Caption() const {
    const auto warnings = static_cast<std::size_t>(
        std::count_if(findings_.begin(), findings_.end(),
                      [](const Finding& f) { return f.Level == Finding::Severity::Warning; }));
    if (findings_.empty())
        return ui_text::Page4;
    return std::string(ui_text::Page4) + " (" + Count(warnings, "warning", "warnings") + ", " +
           Count(findings_.size() - warnings, "note", "notes") + ")";
}

void ReviewTable::Refresh() {
    shown_.clear();
    for (std::size_t i = 0; i < findings_.size(); ++i)
        if (showNotes_ || findings_[i].Level == Finding::Severity::Warning)
            shown_.push_back(i);
    if (sorted_) {
        auto less = [&](std::size_t a, std::size_t b) {
            const ReviewRow& x = all_[a];
            const ReviewRow& y = all_[b];
            switch (column_) {
            case ReviewColumn::File:
                return std::tie(x.FileName, x.LineNumber) < std::tie(y.FileName, y.LineNumber);
            case ReviewColumn::Line:
                return x.LineNumber < y.LineNumber;
            case ReviewColumn::Text:
                return x.Text < y.Text;
            }
            return false;
        };
        // Descending swaps the arguments instead of reversing the result, because a reversal would
        // also turn round rows that compare equal.
        std::stable_sort(shown_.begin(), shown_.end(), [&](std::size_t a, std::size_t b) {
            return descending_ ? less(b, a) : less(a, b);
        });
    }
    rows_.clear();
    rows_.reserve(shown_.size());
    for (std::size_t i : shown_)
        rows_.push_back(all_[i]);
}

} // namespace zv
