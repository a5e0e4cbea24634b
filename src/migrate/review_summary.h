#pragma once

#include "state/finding_kinds.h"
#include "state/review.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// How many reports the summaries name as those with most warnings.
constexpr std::size_t MostWarningsListed = 10;
// How many subjects of a kind the terminal and the page name.
constexpr std::size_t SubjectsListed = 5;

// The kind of each finding, in order.
std::vector<const FindingKind*> KindsOf(const std::vector<Finding>& findings);

// The findings of a run grouped by kind, and the warnings of each report,
// added up report by report; only counts are kept, never the findings.
class ReviewSummary {
  public:
    struct KindCount {
        const FindingKind* Kind = nullptr;
        Finding::Severity Level = Finding::Severity::Warning;
        int Findings = 0;
        int Reports = 0; // reports with at least one
        // How often each subject (event, property...) came up, for warnings.
        std::map<std::string, int> Subjects;
    };
    struct ReportCount {
        std::string Report;
        int Warnings = 0;
    };

    void Add(const std::string& report, const std::vector<Finding>& findings);
    // The same, with the kind of each finding (KindOf) told beforehand.
    void Add(const std::string& report, const std::vector<Finding>& findings,
             const std::vector<const FindingKind*>& kinds);
    // Warnings first, then notes; the most frequent first, then by id.
    std::vector<KindCount> Kinds() const;
    // The reports with the most warnings (at most top), in the order they
    // were added among equals.
    std::vector<ReportCount> MostWarnings(std::size_t top) const;
    // The lines printed after the review list: the kinds of warnings and of
    // notes, then the reports with most warnings.
    std::string Text(std::size_t top) const;
    // When one kind makes up most of the warnings and an option deals with
    // it, the line that says so; else empty.
    std::string RemedyText() const;

    // The subjects of a kind of warning, the most frequent first (at most
    // top; 0: all), when there are two or more; else none.
    static std::vector<std::pair<std::string, int>> TopSubjects(const KindCount& kind,
                                                                std::size_t top = 0);
    // The first of them as a line's text ("BeforePrint 126, AfterPrint 99,
    // ..."); empty when there are none.
    static std::string SubjectsText(const KindCount& kind);

  private:
    std::map<std::pair<int, std::string>, KindCount> kinds_; // by severity and id
    std::vector<ReportCount> reports_;                       // those with warnings
};

} // namespace zv
