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
// unless notes are asked for, of one kind or all, those holding the search
// text, in the review list's order or sorted by a column, and the counts its
// tab caption gives.
class ReviewTable {
  public:
    // An entry of the kind filter: a kind's id (empty: all kinds) and what
    // the filter shows for it.
    struct KindEntry {
        std::string Id;
        std::string Text;
    };

    // The findings of a pair, and the unit its findings in a unit name.
    void SetFindings(std::vector<Finding> findings, std::string unit);
    void SetShowNotes(bool show);
    // Only findings of this kind (KindOf's id); empty: every kind. A kind
    // the findings do not have stays chosen, listed with no findings.
    void SetKind(std::string id);
    // Only rows whose file name, line or text hold the text, in any letter
    // case; empty: every row.
    void SetSearch(std::string text);
    // Sorts by the column, ascending; the same column again reverses the
    // order. Rows that compare equal keep the review list's order.
    void SortBy(ReviewColumn column);

    const std::vector<ReviewRow>& Rows() const { return rows_; }
    // The finding a row shows; null past the end.
    const Finding* At(std::size_t row) const;
    const std::string& Unit() const { return unit_; }
    const std::string& Kind() const { return kind_; }
    // "All kinds", then each kind of the findings the severity shows, with
    // its count, warnings' kinds first.
    const std::vector<KindEntry>& Kinds() const { return kinds_; }
    // The entry of the kind chosen.
    std::size_t KindIndex() const;
    // "Review", or with counts: "Review (12 warnings, 40 notes)"; while the
    // kind or the search hides rows, "Review (3 of 12 shown)" out of the rows
    // of the severities shown.
    std::string Caption() const;

  private:
    void Refresh();
    void ListKinds();

    std::vector<Finding> findings_;
    std::vector<std::string> kindOf_; // each finding's kind id
    std::string unit_;
    bool showNotes_ = false;
    std::string kind_;
    std::string search_; // in lower case
    bool sorted_ = false;
    ReviewColumn column_ = ReviewColumn::File;
    bool descending_ = false;
    std::vector<ReviewRow> all_;     // a row for every finding
    std::vector<std::size_t> shown_; // indexes into findings_, in row order
    std::size_t ofSeverity_ = 0;     // the findings of the severities shown
    std::vector<ReviewRow> rows_;
    std::vector<KindEntry> kinds_;
};

} // namespace zv
