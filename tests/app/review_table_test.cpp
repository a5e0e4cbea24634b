/*
 * Feeds findings to a table and checks the rows, caption and list of kinds it shows as severity,
 * kind, search text and sort column change. Each test keeps changing one table, so an expectation
 * rests on the filters and the sort left by the steps before it. Rows are compared as flat
 * strings, and a row's index is handed back to the table to see that it leads to the finding
 * behind that row.
 */
#include "app/review_table.h"
#include "base/errors.h"
#include "base/messages.h"
#include "state/finding_kinds.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

using Level = Finding::Severity;

// Each message repeats its severity letter and line number, so a row paired with the wrong finding
// shows at once. The lines come unsorted, and 2 against 10 tells numeric order from text order.
std::vector<Finding> Findings() {
    return {{Level::Warning, "/src/a.dfm", 5, "Band1", "TZVBand", "w5"},
            {Level::Note, "/src/a.dfm", 2, "Rep", "TZorvane", "n2"},
            {Level::Warning, "/src/a.pas", 1, "", "", "w1"},
            {Level::Note, "/src/b.dfm", 10, "", "", "n10"},
            {Level::Warning, "/src/a.dfm", 12, "", "", "w12"}};
}

// Each row as "FILE:LINE TEXT".
std::vector<std::string> Shown(const ReviewTable& table) {
    std::vector<std::string> rows;
    for (const ReviewRow& r : table.Rows())
        rows.push_back(r.FileName + ":" + r.Line + " " + r.Text);
    return rows;
}

TEST(ReviewTableTest, WarningsFirstThenNotesSortedByAnyColumn) {
    ReviewTable table;
    EXPECT_EQ(table.Caption(), "Review");
    table.SetFindings(Findings(), "/src/a.pas");
    // The counts cover all five findings although the notes are still hidden; only a kind or a
    // search turns the caption into "n of m shown".
    EXPECT_EQ(table.Caption(), "Review (3 warnings, 2 notes)");
    // Before the first SortBy the rows keep the order in which the findings were set: w5, w1, w12,
    // with the notes between them left out.
    EXPECT_EQ(Shown(table), (std::vector<std::string>{"a.dfm:5 Warning: w5", "a.pas:1 Warning: w1",
                                                      "a.dfm:12 Warning: w12"}));
    EXPECT_TRUE(table.Rows()[0].Warning);
    EXPECT_EQ(table.At(1)->File, "/src/a.pas");
    // Three rows are shown, so index 3 is one past the end and gives a null pointer.
    EXPECT_EQ(table.At(3), nullptr);

    table.SetShowNotes(true);
    ASSERT_EQ(table.Rows().size(), 5u);
    EXPECT_FALSE(table.Rows()[1].Warning);
    // At counts the rows now shown: n2 takes index 1, where w1 stood while notes were hidden.
    EXPECT_EQ(table.At(1)->Message, "n2");

    struct Case {
        ReviewColumn Column;
        std::vector<std::string> Rows;
    };
    // Line sorts as a number, 2 before 10. File breaks ties by line, so a.dfm gives 2, 5, 12
    // although 5 was set first. Text compares characters, which puts n10 before n2 and w12 before
    // w5.
    const Case cases[] = {{ReviewColumn::Line,
                           {"a.pas:1 Warning: w1", "a.dfm:2 Note: n2", "a.dfm:5 Warning: w5",
                            "b.dfm:10 Note: n10", "a.dfm:12 Warning: w12"}},
                          {ReviewColumn::File,
                           {"a.dfm:2 Note: n2", "a.dfm:5 Warning: w5", "a.dfm:12 Warning: w12",
                            "a.pas:1 Warning: w1", "b.dfm:10 Note: n10"}},
                          {ReviewColumn::Text,
                           {"b.dfm:10 Note: n10", "a.dfm:2 Note: n2", "a.pas:1 Warning: w1",
                            "a.dfm:12 Warning: w12", "a.dfm:5 Warning: w5"}}};
    for (const Case& c : cases) {
        // Each case names another column than the one before it, so this first call sorts upwards.
        table.SortBy(c.Column);
        EXPECT_EQ(Shown(table), c.Rows);
        // The same column again: the other way round.
        table.SortBy(c.Column);
        EXPECT_EQ(Shown(table), std::vector<std::string>(c.Rows.rbegin(), c.Rows.rend()));
        // Rows lead to the finding they show.
        EXPECT_EQ(table.At(0)->Message, Shown(table)[0].substr(Shown(table)[0].rfind(' ') + 1));
    }

    // The sort holds for the next pair's findings; the filter too.
    table.SetShowNotes(false);
    table.SetFindings({Findings()[0], Findings()[1]}, "");
    EXPECT_EQ(table.Caption(), "Review (1 warning, 1 note)");
    EXPECT_EQ(Shown(table), std::vector<std::string>{"a.dfm:5 Warning: w5"});
}

TEST(ReviewTableTest, KindAndSearchNarrowTheRowsOfTheSeveritiesShown) {
    // Two messages filled from one template with different arguments must fall into one kind,
    // since KindOf works from the message text.
    const std::string removed =
        FillMessage(msg::ReviewDroppedProperty, {"lblA", "TZVLabel", "Left", "8"});
    const std::string removedToo =
        FillMessage(msg::ReviewDroppedProperty, {"Band1", "TZVBand", "Top", "2"});
    const std::string unknown =
        FillMessage(msg::ReviewUnknownProperty, {"lblA", "TZVLabel", "SynLigne"});
    const std::string removedKind = KindOf(removed).Id;
    const std::string unknownKind = KindOf(unknown).Id;
    ReviewTable table;
    table.SetFindings({{Level::Note, "/src/a.dfm", 3, "", "", removed},
                       {Level::Warning, "/src/a.dfm", 4, "", "", unknown},
                       {Level::Note, "/src/B.DFM", 9, "", "", removedToo}},
                      "/src/a.pas");
    // The kinds of the severities shown, warnings first, with their counts.
    ASSERT_EQ(table.Kinds().size(), 2u);
    EXPECT_EQ(table.Kinds()[0].Text, "All kinds");
    EXPECT_EQ(table.Kinds()[1].Id, unknownKind);
    table.SetShowNotes(true);
    ASSERT_EQ(table.Kinds().size(), 3u);
    EXPECT_EQ(table.Kinds()[1].Id, unknownKind);
    // The count joins both notes of the kind, and the label carries the severity in front.
    EXPECT_EQ(table.Kinds()[2].Text, "Note: " + KindOf(removed).Label() + " (2)");

    struct Case {
        std::string Kind, Search;
        std::vector<std::string> Rows;
        std::string Caption;
    };
    const std::string all = "Review (1 warning, 2 notes)";
    // Kind and search must both hold. In the last case "band1" occurs only in a message of the
    // other kind, so no row is left.
    const Case cases[] = {
        {"",
         "",
         {"a.dfm:3 Note: " + removed, "a.dfm:4 Warning: " + unknown, "B.DFM:9 Note: " + removedToo},
         all},
        {removedKind,
         "",
         {"a.dfm:3 Note: " + removed, "B.DFM:9 Note: " + removedToo},
         "Review (2 of 3 shown)"},
        // Any letter case, in the file name, the line or the text.
        {"",
         "LBLA",
         {"a.dfm:3 Note: " + removed, "a.dfm:4 Warning: " + unknown},
         "Review (2 of 3 shown)"},
        {"", "b.dfm", {"B.DFM:9 Note: " + removedToo}, "Review (1 of 3 shown)"},
        {"", "9", {"B.DFM:9 Note: " + removedToo}, "Review (1 of 3 shown)"},
        {unknownKind, "band1", {}, "Review (0 of 3 shown)"},
    };
    for (const Case& c : cases) {
        // Both filters are set in each round, so nothing carries over from the case before.
        table.SetKind(c.Kind);
        table.SetSearch(c.Search);
        EXPECT_EQ(Shown(table), c.Rows) << c.Kind << " " << c.Search;
        EXPECT_EQ(table.Caption(), c.Caption);
        EXPECT_EQ(table.Kinds()[table.KindIndex()].Id, c.Kind);
        if (!c.Rows.empty()) {
            // "a.dfm:" and "B.DFM:" are both six characters long, so the line number starts at
            // index 6, and stoi stops at the space after it: "a.dfm:3 Note" gives 3.
            EXPECT_EQ(table.At(0)->Line, std::stoi(c.Rows[0].substr(6)));
        }
    }

    // Notes hidden: a note's kind stays chosen and lists no rows.
    table.SetSearch("");
    table.SetKind(removedKind);
    table.SetShowNotes(false);
    EXPECT_TRUE(table.Rows().empty());
    EXPECT_EQ(table.Kinds().back().Id, removedKind);
    EXPECT_EQ(table.Kinds().back().Text, KindOf(removed).Label() + " (0)");
}

} // namespace
} // namespace zv::test
