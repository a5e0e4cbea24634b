#pragma once

#include "app/window_view.h"
#include "state/review.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zv {

// The columns of the Review page's list.
enum class ReviewColumn { File, Line, Text };

// What the Review page lists: the findings of the pair shown, warnings only
// unless notes are asked for, in the review list's order or sorted by a
// column, and the counts its tab caption gives.
class ReviewTable {
  public:
    // The findings of a pair, and the unit its findings in a unit name.
    void SetFindings(std::vector<Finding> findings, std::string unit);
    void SetShowNotes(bool show);
    // Sorts by the column, ascending; the same column again reverses the
    // order. Rows that compare equal keep the review list's order.
    void SortBy(ReviewColumn column);

    const std::vector<ReviewRow>& Rows() const { return rows_; }
    // The finding a row shows; null past the end.
    const Finding* At(std::size_t row) const;
    const std::string& Unit() const { return unit_; }
    // "Review", or with counts: "Review (12 warnings, 40 notes)".
    std::string Caption() const;

  private:
    void Refresh();

    std::vector<Finding> findings_;
    std::string unit_;
    bool showNotes_ = false;
    bool sorted_ = false;
    ReviewColumn column_ = ReviewColumn::File;
    bool descending_ = false;
    std::vector<ReviewRow> all_;     // a row for every finding
    std::vector<std::size_t> shown_; // indexes into findings_, in row order
    std::vector<ReviewRow> rows_;
};

} // namespace zv
