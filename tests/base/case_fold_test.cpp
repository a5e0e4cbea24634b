#include "base/case_fold.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace zv {

// Only "a" to "z" fold; names the quick hash cannot tell apart (alike in
// size and in their first and last eight bytes, or in all but the case bit
// of a byte that is no letter) are told apart by comparing them.
TEST(CaseFoldTable, FindsNamesLetterCaseAsideAndNothingElse) {
    constexpr std::array<std::string_view, 6> names = {"Font.Name",   "Frame.DrawBottom",
                                                       "Size.Values", "Frame.Middle.A.Bottom",
                                                       "\xc9t\xe9",   "a.b"};
    const CaseFoldTable table(names);
    for (std::string_view yes : {"font.name", "FRAME.DRAWBOTTOM", "Size.Values",
                                 "frame.middle.a.bottom", "\xc9T\xe9", "A.B"})
        EXPECT_TRUE(table.Contains(yes)) << yes;
    for (std::string_view no :
         {"Font.Nam", "Frame.DrawBottomX", "Frame.Middle.B.Bottom", "\xe9t\xe9",
          "a\x0e"
          "b",
          "", "Font_Name"})
        EXPECT_FALSE(table.Contains(no)) << no;
    EXPECT_FALSE(CaseFoldTable().Contains("Name"));
    const std::array<std::string_view, 1> empty = {""};
    EXPECT_TRUE(CaseFoldTable(empty).Contains(""));
}

} // namespace zv
