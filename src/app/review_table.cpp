/*
 * Turns a pair's findings into the rows, kind filter and caption of a list. The findings stay in
 * their given order; filtering and sorting work on indexes into them, from which the visible rows
 * are copied. Each setter changes one piece of state and then runs Refresh, which rebuilds the
 * kinds and the rows from scratch, so the getters only read finished results. The filter, search
 * and sort order outlive a change of findings.
 */
#include "app/review_table.h"

#include "app/review_rows.h"
#include "app/window_texts.h"
#include "base/errors.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zv {

namespace {

// Folds only A to Z; other bytes, such as those of UTF-8 letters, stay as they are, so a search
// matches those exactly.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The needle must already be in lower case, as SetSearch stores it, since only the text is folded
// here.
bool Holds(const std::string& text, const std::string& lowerNeedle) {
    return Lower(text).find(lowerNeedle) != std::string::npos;
}

std::string LabelOf(const std::string& id) {
    for (const FindingKind& k : FindingKinds())
        if (id == k.Id)
            return k.Label();
    // An id missing from the table is shown as it stands, so a kind chosen earlier still gets a
    // label.
    return id;
}

} // namespace

void ReviewTable::SetFindings(std::vector<Finding> findings, std::string unit) {
    findings_ = std::move(findings);
    unit_ = std::move(unit);
    // all_ and kindOf_ run parallel to findings_: index i means the same finding in all three, so
    // they must be rebuilt together, before Refresh reads them.
    all_ = ReviewRows(findings_);
    kindOf_.clear();
    kindOf_.reserve(findings_.size());
    for (const Finding& f : findings_)
        kindOf_.push_back(KindOf(f).Id);
    Refresh();
}

void ReviewTable::SetShowNotes(bool show) {
    if (show == showNotes_)
        return;
    showNotes_ = show;
    Refresh();
}

void ReviewTable::SetKind(std::string id) {
    kind_ = std::move(id);
    Refresh();
}

void ReviewTable::SetSearch(std::string text) {
    search_ = Lower(std::move(text));
    Refresh();
}

void ReviewTable::SortBy(ReviewColumn column) {
    // Reads the old sort state, so it must come before the two lines below. Clicking Line three
    // times gives ascending, descending, ascending; another column then starts ascending again.
    descending_ = sorted_ && column_ == column && !descending_;
    sorted_ = true;
    column_ = column;
    Refresh();
}

const Finding* ReviewTable::At(std::size_t row) const {
    // The row goes through shown_ to the finding, whatever the sorting. The pointer is good until
    // the next SetFindings, which replaces the findings.
    return row < shown_.size() ? &findings_[shown_[row]] : nullptr;
}

std::size_t ReviewTable::KindIndex() const {
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].Id == kind_)
            return i;
    return 0;
}

std::string ReviewTable::Caption() const {
    // Counted over all findings, whether notes are shown or not: with notes hidden, 12 warnings
    // and 40 notes still give both counts.
    const auto warnings = static_cast<std::size_t>(
        std::count_if(findings_.begin(), findings_.end(),
                      [](const Finding& f) { return f.Level == Finding::Severity::Warning; }));
    if (findings_.empty())
        return ui_text::Page4;
    std::string caption =
        std::string(ui_text::Page4) + " (" +
        CountOf(static_cast<long long>(warnings), "warning", "warnings") + ", " +
        CountOf(static_cast<long long>(findings_.size() - warnings), "note", "notes");
    // Filtered, the rows shown of those the severity gives: the caption
    // stays short enough for its tab.
    if (!kind_.empty() || !search_.empty())
        return std::string(ui_text::Page4) + " (" + std::to_string(rows_.size()) + " of " +
               std::to_string(ofSeverity_) + " shown)";
    return caption + ")";
}

void ReviewTable::ListKinds() {
    // By severity, then in the order kinds are first met.
    std::map<std::pair<int, std::string>, std::size_t> counts;
    // The map sorts by id, so the order in which kinds are first met is kept apart here.
    std::vector<std::pair<int, std::string>> order;
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const bool warning = findings_[i].Level == Finding::Severity::Warning;
        if (!warning && !showNotes_)
            continue;
        // The severity is part of the key: a kind found both as warning and as note gets two
        // entries with the same id, and choosing either one filters by that id alone.
        const std::pair<int, std::string> key{warning ? 0 : 1, kindOf_[i]};
        if (counts[key]++ == 0)
            order.push_back(key);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    kinds_.assign(1, {"", ui_text::AllKinds});
    bool chosenListed = kind_.empty();
    for (const auto& key : order) {
        kinds_.push_back({key.second, (key.first == 0 ? "Warning: " : "Note: ") +
                                          LabelOf(key.second) + " (" + std::to_string(counts[key]) +
                                          ")"});
        chosenListed = chosenListed || key.second == kind_;
    }
    // Without this entry KindIndex would fall back to 0 and the filter would read as all kinds
    // while it still hides rows. It happens, for example, when a note's kind is chosen and notes
    // are then hidden.
    if (!chosenListed)
        kinds_.push_back({kind_, LabelOf(kind_) + " (0)"});
}

void ReviewTable::Refresh() {
    ListKinds();
    shown_.clear();
    ofSeverity_ = 0;
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        if (!showNotes_ && findings_[i].Level != Finding::Severity::Warning)
            continue;
        // Counted before the kind and search filters, as this is the total in the caption's "3 of
        // 12 shown".
        ++ofSeverity_;
        if (!kind_.empty() && kindOf_[i] != kind_)
            continue;
        const ReviewRow& r = all_[i];
        if (!search_.empty() && !Holds(r.FileName, search_) && !Holds(r.Line, search_) &&
            !Holds(r.Text, search_))
            continue;
        shown_.push_back(i);
    }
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
        std::stable_sort(shown_.begin(), shown_.end(), [&](std::size_t a, std::size_t b) {
            // Descending swaps the arguments instead of negating the result: a negated less would
            // call equal rows smaller both ways, which stable_sort does not allow, and equal rows
            // would lose their order.
            return descending_ ? less(b, a) : less(a, b);
        });
    }
    rows_.clear();
    rows_.reserve(shown_.size());
    for (std::size_t i : shown_)
        rows_.push_back(all_[i]);
}

} // namespace zv
