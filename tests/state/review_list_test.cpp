#include "state/review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(ReviewList, SortsByFileInTheGivenOrderThenByLineKeepingTies) {
    using S = Finding::Severity;
    ReviewList list;
    list.Add({S::Warning, "b.pas", 3, "", "", "u3"});
    list.Add({S::Note, "a.dfm", 9, "", "", "f9"});
    list.Add({S::Warning, "other", 1, "", "", "o1"});
    list.Add({S::Warning, "a.dfm", 2, "", "", "f2 first"});
    list.Add({S::Note, "a.dfm", 2, "", "", "f2 second"});
    list.Add({S::Warning, "b.pas", 1, "", "", "u1"});
    list.SortByFileAndLine({"a.dfm", "b.pas"});
    std::vector<std::string> printed;
    for (const Finding& f : list.Findings())
        printed.push_back(FormatFinding(f));
    EXPECT_EQ(printed,
              (std::vector<std::string>{"a.dfm(2): Warning: f2 first", "a.dfm(2): Note: f2 second",
                                        "a.dfm(9): Note: f9", "b.pas(1): Warning: u1",
                                        "b.pas(3): Warning: u3", "other(1): Warning: o1"}));
    EXPECT_EQ(list.Count(S::Note), 2u);
}

TEST(ReviewList, ReworkKeepsEveryFindingItKeepsWhole) {
    using S = Finding::Severity;
    ReviewList list;
    for (const char* text : {"before", "kept first", "dropped", "kept second", "kept third"})
        list.Add({S::Warning, "f.dfm", 1, "C", "TC", text});
    // Nothing dropped before the first kept ones, so they stay where they are.
    list.Rework(1, [](Finding& f) {
        f.Line = 2;
        return f.Message != "dropped";
    });
    std::vector<std::string> printed;
    for (const Finding& f : list.Findings())
        printed.push_back(FormatFinding(f) + " " + f.Component + " " + f.Class);
    EXPECT_EQ(printed, (std::vector<std::string>{"f.dfm(1): Warning: before C TC",
                                                 "f.dfm(2): Warning: kept first C TC",
                                                 "f.dfm(2): Warning: kept second C TC",
                                                 "f.dfm(2): Warning: kept third C TC"}));
}

} // namespace
} // namespace zv
