/*
 * Checks the text that sums up the findings of a run. Findings are added report by report, and
 * Text then groups them by message template, with the parts that vary shown as dots, counts
 * findings and reports for each kind, and names the reports with the most warnings.
 */
#include "migrate/review_summary.h"

#include <gtest/gtest.h>

namespace zv {

namespace {

// Only severity and message vary. The file name R.dfm does not turn up in the expected text, since
// the summary names a report by the first argument of Add.
Finding Made(Finding::Severity level, std::string message) {
    return {level, "R.dfm", 1, "", "", std::move(message)};
}

} // namespace

TEST(ReviewSummary, GroupsByKindAndNamesTheReportsWithMostWarnings) {
    const auto W = Finding::Severity::Warning;
    const auto N = Finding::Severity::Note;
    ReviewSummary summary;
    summary.Add("a/One.dfm",
                {Made(W, "B (TZVBand): the BeforePrint event handler BBP was removed; re-attach it "
                         "by hand"),
                 Made(W, "C (TZVBand): the AfterPrint event handler CAP was removed; re-attach it "
                         "by hand"),
                 Made(N, "B (TZVBand): property Left = 1 was removed")});
    summary.Add("b/Two.dfm", {Made(N, "R (TZorvane): property Top = 8 was removed"),
                              Made(N, "R (TZorvane): property Tag was removed")});
    summary.Add("c/Three.dfm", {Made(W, "uses clause without the unit Zorvan to replace; add "
                                        "Zorvax, ZVExpr and Zvctrls by hand"),
                                Made(W, "B (TZVBand): the BeforePrint event handler X was removed; "
                                        "re-attach it by hand"),
                                Made(W, "a text of no template")});
    // Three handler warnings, two from One and one from Three, give "3 in 2 reports". Kinds come
    // by falling count, and the two that tie at 1 stand in alphabetical order. Two.dfm has only
    // notes, so it is missing from the last list.
    EXPECT_EQ(summary.Text(2),
              "Warnings by kind:\n"
              "  the ... event handler ... was removed; re-attach it by hand: 3 in 2 reports\n"
              "    most often: BeforePrint 2, AfterPrint 1\n"
              "  other: 1 in 1 reports\n"
              "  uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr and Zvctrls "
              "by hand: 1 in 1 reports\n"
              "Notes by kind:\n"
              "  property ... = ... was removed: 2 in 2 reports\n"
              "  property ... was removed: 1 in 1 reports\n"
              "Reports with most warnings:\n"
              "  c/Three.dfm: 3 warnings\n"
              "  a/One.dfm: 2 warnings\n");
    // Without findings there are no headings either, just an empty text.
    EXPECT_EQ(ReviewSummary().Text(10), "");
}

} // namespace zv
