/*
 * Checks how the findings of many reports shrink to a short summary and one line of advice.
 * Findings are added report by report; Text groups them by the wording of their message, with the
 * changing parts shown as dots, and RemedyText speaks only when one kind makes up more than half
 * of the warnings and something deals with that kind at once. The expected texts are exact, so the
 * wording of the messages and these tests must change together.
 */
#include "migrate/review_summary.h"

#include <gtest/gtest.h>

namespace zv {

namespace {

// Every finding carries the same file and line, so the report names in the summary can only come
// from the path given to Add.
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
    // The handler warnings are two in a/One.dfm and one in c/Three.dfm, hence 3 in 2 reports, with
    // BeforePrint named twice and AfterPrint once. The message that fits no template is counted
    // under other. b/Two.dfm has notes only and so is not listed among the reports with most
    // warnings.
    EXPECT_EQ(summary.Text(2),
              "Warnings by kind:\n"
              "  the ... event handler ... was removed; re-attach it by hand: 3 in 2 reports\n"
              "    most often: BeforePrint 2, AfterPrint 1\n"
              "  other: 1 in 1 report\n"
              "  uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr and Zvctrls "
              "by hand: 1 in 1 report\n"
              "Notes by kind:\n"
              "  property ... = ... was removed: 2 in 2 reports\n"
              "  property ... was removed: 1 in 1 report\n"
              "Reports with most warnings:\n"
              "  c/Three.dfm: 3 warnings\n"
              "  a/One.dfm: 2 warnings\n");
    // Without findings even the headings are left out.
    EXPECT_EQ(ReviewSummary().Text(10), "");
    // 3 of 5 warnings are removed handlers: --preserve deals with them.
    EXPECT_EQ(summary.RemedyText(), "Most warnings (3 of 5) are of removed event handlers: run "
                                    "again with --preserve to keep those whose headings fit\n");
}

TEST(ReviewSummary, AKindOfMostWarningsNamesWhatDealsWithIt) {
    const auto W = Finding::Severity::Warning;
    // One message that names three properties is still one warning.
    const std::string unknown = "L (TZVLabel): Zorvane 3 has no properties A, B and C; Delphi "
                                "stops loading the form at the first. Remove them with "
                                "--drop-unknown or map them";
    const std::string uses =
        "uses clause without the unit Zorvan to replace; add Zorvax, ZVExpr and Zvctrls by hand";
    ReviewSummary half;
    half.Add("a.dfm", {Made(W, unknown), Made(W, uses)});
    // Half is not most.
    EXPECT_EQ(half.RemedyText(), "");
    half.Add("b.dfm", {Made(W, unknown)});
    // Two of the three warnings are of this kind, which is more than half. The share counts
    // warnings, not properties: A, B and C do not make it 6.
    EXPECT_EQ(half.RemedyText(),
              "Most warnings (2 of 3) name properties Zorvane 3 does not have: run again with "
              "--drop-unknown to remove them (a note for each), or map them\n");
    // Each property of the list counts as a subject of its own.
    EXPECT_NE(half.Text(10).find("    most often: A 2, B 2, C 2\n"), std::string::npos)
        << half.Text(10);
    // A kind nothing deals with at once says nothing.
    ReviewSummary other;
    other.Add("a.dfm", {Made(W, uses)});
    // This kind is 1 of 1 warnings, so the share alone does not bring out advice.
    EXPECT_EQ(other.RemedyText(), "");
}

} // namespace zv
