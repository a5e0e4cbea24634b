/*
 * Checks that ReviewList gives back findings just as they were filed, in filing order until
 * SortByFileAndLine changes it. Findings go in through Add, are sorted, reworked or taken out, and
 * are then compared either as FormatFinding lines or field by field. The long, repeated and nearly
 * equal texts are there because the list shares and shortens what it stores, so a mistake there
 * would show up as a changed byte in a finding read back.
 */
#include "state/review.h"

#include "base/messages.h"
#include "state/finding_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(ReviewList, SortsByFileInTheGivenOrderThenByLineKeepingTies) {
    using S = Finding::Severity;
    ReviewList list;
    // The fields are level, file, line, component, class and message, in that order.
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

// Compares the list's own sort with std::stable_sort on the same 500 findings. Three files with 40
// line numbers each make 120 places at most, so ties are certain, and each message is its filing
// index, so two tied findings that changed places would show.
TEST(ReviewList, SortsALongListAsAStableSortWould) {
    using S = Finding::Severity;
    const std::vector<std::string> files = {"a.dfm", "a.pas"};
    ReviewList list;
    std::vector<Finding> expected;
    unsigned seed = 7;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char* file = (seed >> 8) % 5 == 0 ? "z.inc" : (seed >> 9) % 2 ? "a.pas" : "a.dfm";
        Finding f{S::Warning, file, static_cast<int>((seed >> 12) % 40), "", "", std::to_string(i)};
        list.Add(f);
        expected.push_back(f);
    }
    // A file that is not in files gets the end position, here 2, and so sorts after both listed
    // ones.
    auto rank = [&](const Finding& f) {
        return std::find(files.begin(), files.end(), f.File) - files.begin();
    };
    std::stable_sort(expected.begin(), expected.end(), [&](const Finding& a, const Finding& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        // Two different listed files never have the same rank, so names decide only among unlisted
        // files.
        if (a.File != b.File)
            return a.File < b.File;
        // Equal lines compare as equal, which leaves the filing order to the stable sort.
        return a.Line < b.Line;
    });
    list.SortByFileAndLine(files);
    ASSERT_EQ(list.Findings().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(FormatFinding(list.Findings()[i]), FormatFinding(expected[i])) << i;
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
    // FormatFinding prints neither component nor class, so they are added by hand to show that
    // they stayed with their finding.
    std::vector<std::string> printed;
    for (const Finding& f : list.Findings())
        printed.push_back(FormatFinding(f) + " " + f.Component + " " + f.Class);
    EXPECT_EQ(printed, (std::vector<std::string>{"f.dfm(1): Warning: before C TC",
                                                 "f.dfm(2): Warning: kept first C TC",
                                                 "f.dfm(2): Warning: kept second C TC",
                                                 "f.dfm(2): Warning: kept third C TC"}));
}

TEST(ReviewList, ReadsBackEveryFieldByteForByteAndTakeEmptiesIt) {
    using S = Finding::Severity;
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    const std::string odd("N\0\xE9", 3);
    // "Band1" with "TZVBand" and "Band" with "1TZVBand" join to the same text, so storage that
    // lost the border between component and class would mix them up.
    const std::vector<Finding> added = {
        {S::Note, "a.dfm", 4, odd, "TZVLabel", "m\xE9ssage " + odd},
        {S::Warning, "b.pas", 0, "", "", ""},
        {S::Warning, "a.dfm", 7, "Band1", "", std::string(70000, 'x')},
        // Names too long for an entry's sizes.
        {S::Note, "a.dfm", 8, std::string(65535, 'c'), "TZVBand", "m"},
        {S::Note, "a.dfm", 9, "Band1", std::string(70000, 'k'), "m"},
        // Shared with the findings before: a component's name, a message.
        {S::Note, "a.dfm", 10, "Band1", "", "m"},
        {S::Note, "a.dfm", 11, "Band1", "TZVBand", "m"},
        {S::Note, "a.dfm", 12, "Band", "1TZVBand", "m\xE9ssage " + odd},
        {S::Warning, "a.dfm", 13, odd, "TZVLabel", ""},
        // The kind the maker gave, which the text need not show.
        {S::Warning, "a.dfm", 14, "", "", "m", &FindingKinds().front()},
        {S::Note, "a.dfm", 15, "", "", "m", &FindingKinds().back()},
        {S::Note, "a.dfm", 16, "", "", "m", &KindOf("of no kind")},
        {S::Warning, "a.dfm", 17, "", "", "m", &KindMadeBy(msg::ReviewUnknownProperties), true},
    };
    ReviewList list;
    for (const Finding& f : added)
        list.Add(f);
    // Kinds are compared by address: the finding must come back with the very kind object it was
    // filed with.
    auto same = [](const Finding& a, const Finding& b) {
        return a.Level == b.Level && a.File == b.File && a.Line == b.Line &&
               a.Component == b.Component && a.Class == b.Class && a.Message == b.Message &&
               a.Kind == b.Kind && a.Listed == b.Listed;
    };
    ASSERT_EQ(list.Findings().size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_TRUE(same(list.Findings()[i], added[i])) << i;
    // More messages than are remembered for sharing, each filed twice.
    std::vector<Finding> many;
    // The 5000 findings have only 1500 different messages: numbers 0 and 1500 both say "Left = 0",
    // but under components C0 and C2.
    for (int i = 0; i < 5000; ++i)
        many.push_back({S::Note, "a.dfm", i, "C" + std::to_string(i % 7), "T",
                        "property Left = " + std::to_string(i % 1500) + " was removed"});
    for (int round = 0; round < 2; ++round)
        for (const Finding& f : many)
            list.Add(f);
    ASSERT_EQ(list.Findings().size(), added.size() + 2 * many.size());
    for (std::size_t i = 0; i < 2 * many.size(); ++i)
        ASSERT_TRUE(same(list.Findings()[added.size() + i], many[i % many.size()])) << i;
    // The 8 notes and 5 warnings are those in added; all of many are notes.
    EXPECT_EQ(list.Count(S::Note), 2 * many.size() + 8);
    EXPECT_EQ(list.Count(S::Warning), 5u);
    const std::vector<Finding> taken = list.Take();
    EXPECT_TRUE(list.Findings().empty());
    ASSERT_EQ(taken.size(), added.size() + 2 * many.size());
    EXPECT_TRUE(same(taken[2], added[2]));
    // A list emptied by Take can be filled again, and the new finding is then its first.
    list.Add(added[1]);
    EXPECT_TRUE(same(list.Findings().front(), added[1]));
}

TEST(ReviewList, ReadsBackMessagesThatDifferOnlyInTheirNumbers) {
    using S = Finding::Severity;
    // Each after the first is kept as the digits of a message like it, or
    // whole where it is not quite like any: read back, all are as filed.
    const std::vector<std::string> messages = {
        "Band1 (TZVBand): property Left = 120 was removed",
        "Band2 (TZVBand): property Left = 8 was removed",
        "Band007 (TZVBand): property Left = 0 was removed",
        "Band12345678901234567890 (TZVBand): property Left = 99 was removed",
        "Band (TZVBand): property Left = 99 was removed",
        "Band3 (TZVBand): property Left = 99 was removed!",
        "Band3 (TZVBand): property Left = 9x9 was removed",
        "Band3 (TZVBanc): property Left = 1 was removed",
        "1",
        "22",
        "",
        "333 and 4444",
        "5 and 6",
        "5 and 6 and 7",
        "x5 and 6",
        "Link9 (TZVDetailLink) was removed; its settings went to band Sub9 (line 10)",
        "Link10 (TZVDetailLink) was removed; its settings went to band Sub10 (line 2014)",
    };
    ReviewList list;
    // The second round files each message again when all the others are already in the list.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < messages.size(); ++i)
            list.Add({S::Note, "a.dfm", static_cast<int>(i), "C", "T", messages[i]});
    ASSERT_EQ(list.Findings().size(), 2 * messages.size());
    for (std::size_t i = 0; i < 2 * messages.size(); ++i)
        EXPECT_EQ(list.Findings()[i].Message, messages[i % messages.size()]) << i;
}

} // namespace
} // namespace zv
