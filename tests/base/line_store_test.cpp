#include "base/held_bytes.h"
#include "base/line_store.h"
#include "base/packed_view.h"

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

TEST(Hold, TheLastHolderFreesTheBytes) {
    static int alive = 0;
    struct Counted : HeldBytes {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        Hold first = MakeHeld<Counted>();
        Hold second = first;
        EXPECT_EQ(first, second);
        first.reset();
        EXPECT_EQ(alive, 1);
        Hold third = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(PackedView, ReadsBackTheViewAndRefusesOneTooLong) {
    const std::string text = "object Band1: TZVBand";
    const PackedView name(std::string_view(text).substr(7, 5));
    EXPECT_EQ(name, "Band1");
    EXPECT_EQ(name.data(), text.data() + 7);
    EXPECT_TRUE(PackedView().empty());
    const std::string huge(70000, 'n');
    EXPECT_THROW(PackedView{huge}, std::length_error);
}

} // namespace
} // namespace zv
