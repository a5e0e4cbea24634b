#pragma once

#include "migrate/migrate_report.h"
#include "migrate/pair_result.h"
#include "migrate/review_summary.h"
#include "migrate/spill_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Text for an HTML page: decoded to UTF-8 (TextToUtf8) and with < > & " '
// escaped.
std::string HtmlText(std::string_view bytes);

// The report for people: one page that needs nothing from outside, with the
// summary, a table of the reports, and each report's warnings (its notes
// folded away), with filters by severity and kind and a search box. Each
// pair's findings are written to disk as the pair is done; only a row of
// counts per pair is held until the end.
class HtmlReport {
    struct Row {
        std::string Relative;
        PairResult::Status State;
        int Warnings = 0;
        int Notes = 0;
        std::vector<std::pair<const FindingKind*, int>> Kinds; // of its warnings
        bool Section = false;                                  // has findings or a failure
    };

  public:
    // What a pair adds to the page, made from the pair alone, so that it can
    // be made on any thread.
    struct Entry {
        Row Counts;
        std::string Failure; // the failure's paragraph, if it failed
        std::string Warnings;
        std::string Notes;
    };
    static Entry Prepare(const PairResult& result, const std::vector<const FindingKind*>& kinds);

    void Add(const PairResult& result, std::size_t index);
    void Add(Entry entry, std::size_t index);
    // Everything before the pairs' findings, once every pair is added.
    std::string Head(const MigrationSummary& summary, const ReviewSummary& kinds,
                     const std::vector<std::string>& walkFailures, std::size_t notStarted) const;
    SpillFile& Body() { return body_; }
    // The filters' script and the end of the page.
    static std::string Tail();

  private:
    std::vector<Row> rows_;
    SpillFile body_;
};

} // namespace zv
