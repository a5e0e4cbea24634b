#include "base/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// Fills a store past the point from which it looks for lines kept lately.
void FillLarge(LineStore& store) {
    for (int i = 0; i < 5000; ++i)
        store.Keep("  Left = " + std::to_string(i) + " filler filler filler");
}

TEST(LineStore, ALargeStoreKeepsAShortLineWrittenAgainOnce) {
    LineStore store;
    FillLarge(store);
    const std::string_view first = store.Keep("  DataSet = ", "tblMain");
    const std::string_view again = store.Keep("  DataSet = tblMain");
    EXPECT_EQ(first, "  DataSet = tblMain");
    EXPECT_EQ(again.data(), first.data());
    // Other bytes, or a line too long to look for, are copies of their own.
    const std::string_view other = store.Keep("  DataSet = tblMaim");
    EXPECT_EQ(other, "  DataSet = tblMaim");
    EXPECT_NE(other.data(), first.data());
    const std::string longLine(100, 'x');
    EXPECT_NE(store.Keep(longLine).data(), store.Keep(longLine).data());
}

TEST(LineStore, ASmallStoreCopiesEveryLine) {
    LineStore store;
    const std::string_view a = store.Keep("  Master = Report");
    const std::string_view b = store.Keep("  Master = Report");
    EXPECT_EQ(a, b);
    EXPECT_NE(a.data(), b.data());
}

} // namespace
} // namespace zv
