#pragma once

#include "migrate/pair_result.h"
#include "migrate/review_summary.h"
#include "rules/rule_set.h"

#include <map>
#include <string>
#include <vector>

namespace zv {

// The counts of a migration, added up pair by pair in the pairs' order.
struct MigrationSummary {
    int Converted = 0;
    int Failed = 0;
    int Warnings = 0;
    int Notes = 0;
    std::map<std::string, int> Skipped; // by reason
    std::vector<std::string> Failures;  // "RELATIVE: message"

    void Add(const PairResult& result);
    int SkippedCount() const;
    // The lines printed at the end.
    std::string Text() const;
};

// "Interrupted: 3 pairs were not started".
std::string NotStartedText(std::size_t notStarted);

// The version of the report's layout (docs/report-schema.md): changed only
// when a key goes or changes its meaning.
constexpr int ReportVersion = 1;

// One pair of the report, as a JSON object on one line.
std::string PairJson(const PairResult& result);
// The same with the kind of each finding already found.
std::string PairJson(const PairResult& result, const std::vector<const FindingKind*>& kinds);
// The "rules" member of the report: the rules file with its SHA-256, each
// rule with the times it applied, and the file's own findings.
std::string RulesJson(const RuleSet& rules, const RuleHits& hits,
                      const std::vector<Finding>& findings);
// The "summary" member of the report.
std::string SummaryJson(const MigrationSummary& summary, const ReviewSummary& kinds,
                        std::size_t notStarted);

} // namespace zv
