/*
 * Follows one table of findings through filtering, sorting and a change of data. The filter and
 * the sort decide which rows are shown and in what order, and At takes the index of a shown row
 * and leads back to the finding behind it. The table keeps its state between calls, so each
 * expectation depends on the calls before it.
 */
#include "app/review_table.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

using Level = Finding::Severity;

// The severities are mixed and the lines are 5, 2, 1, 10 and 12, so that order as numbers differs
// from order as text. Each message repeats its line, which makes a finding easy to recognise in a
// row.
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
    EXPECT_EQ(table.Caption(), "Review (3 warnings, 2 notes)");
    EXPECT_EQ(Shown(table), (std::vector<std::string>{"a.dfm:5 Warning: w5", "a.pas:1 Warning: w1",
                                                      "a.dfm:12 Warning: w12"}));
    EXPECT_TRUE(table.Rows()[0].Warning);
    EXPECT_EQ(table.At(1)->File, "/src/a.pas");
    // Three rows are shown, so index 3 is past the end although five findings are held.
    EXPECT_EQ(table.At(3), nullptr);

    table.SetShowNotes(true);
    ASSERT_EQ(table.Rows().size(), 5u);
    EXPECT_FALSE(table.Rows()[1].Warning);
    // Until a column is chosen the rows keep the order given, so the note that was second appears
    // at index 1.
    EXPECT_EQ(table.At(1)->Message, "n2");

    struct Case {
        ReviewColumn Column;
        std::vector<std::string> Rows;
    };
    // Lines sort as numbers, 2 before 10. Files tie on "a.dfm" and then go by line: 2, 5, 12.
    // Texts sort by character, so "n10" comes before "n2" and "w12" before "w5".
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
    // The caption counts the note although the filter hides it.
    table.SetFindings({Findings()[0], Findings()[1]}, "");
    EXPECT_EQ(table.Caption(), "Review (1 warning, 1 note)");
    EXPECT_EQ(Shown(table), std::vector<std::string>{"a.dfm:5 Warning: w5"});
}

} // namespace
} // namespace zv::test
