#pragma once

#include "migrate/migrate_report.h"
#include "migrate/pair_result.h"
#include "migrate/review_summary.h"
#include "migrate/spill_file.h"
#include "rules/rule_set.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Text for an HTML page: decoded to UTF-8 (TextToUtf8) and with < > & " '
// escaped.
std::string HtmlText(std::string_view bytes);

// The report for people: one page that needs nothing from outside. The
// summary and the findings by kind are written as HTML; every pair, skipped
// and failed ones with their reasons, is one record of a JSON block that the
// page's own script shows as a folded list, each report's findings (with
// the text of their source lines) drawn only when it is opened, with filters
// by severity, kind and status and a search box. A finding keeps its
// message as the index of the template it was made from and the values put
// into it, each value once per report: the page stays small however many
// findings a report has. Each pair's record goes to disk as the pair is
// done; nothing of it is held until the end.
class HtmlReport {
  public:
    // What a pair adds to the page, made from the pair alone, so that it can
    // be made on any thread.
    struct Entry {
        std::string Record;
    };
    static Entry Prepare(const PairResult& result, const std::vector<const FindingKind*>& kinds);

    void Add(const PairResult& result, std::size_t index);
    void Add(Entry entry, std::size_t index);
    // Everything before the pairs' records, once every pair is added;
    // rulesSection (from RulesSection) follows the summary.
    std::string Head(const MigrationSummary& summary, const ReviewSummary& kinds,
                     const std::vector<std::string>& walkFailures, std::size_t notStarted,
                     std::string_view rulesSection = {}) const;
    // The run's rules file as the summary names it: its path and SHA-256,
    // how often each rule applied, and the file's own findings (stale rules,
    // targets Zorvane 3 lacks).
    static std::string RulesSection(const RuleSet& rules, const RuleHits& hits,
                                    const std::vector<Finding>& findings);
    SpillFile& Body() { return body_; }
    // The end of the records, the page's script and the end of the page.
    static std::string Tail();

  private:
    SpillFile body_;
    std::size_t records_ = 0;
};

} // namespace zv
