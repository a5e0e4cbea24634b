#include "app/window_geometry.h"

#include <gtest/gtest.h>

namespace zv::layout {
namespace {

TEST(WindowGeometryTest, PathBoxesWidenAndTheirNeighboursMoveOnlyPastTheFirstWidth) {
    struct Case {
        int Client;
        int Growth;
    };
    for (const Case c : {Case{640, 0}, Case{500, 0}, Case{641, 1}, Case{1200, 560}}) {
        const int growth = Growth(c.Client, 640);
        EXPECT_EQ(growth, c.Growth);
        const Place edit = Followed(SrcEdit, Follow::Widens, growth);
        const Place button = Followed(btnSrc, Follow::Moves, growth);
        const Place label = Followed(Label1, Follow::Stays, growth);
        EXPECT_EQ(edit.X, SrcEdit.X);
        EXPECT_EQ(edit.Width, SrcEdit.Width + c.Growth);
        // The button stays at the box's right edge.
        EXPECT_EQ(button.X, edit.X + edit.Width);
        EXPECT_EQ(button.Width, btnSrc.Width);
        EXPECT_EQ(label.X, Label1.X);
        EXPECT_EQ(label.Width, Label1.Width);
    }
}

TEST(WindowGeometryTest, LeftPaneKeepsItsShareOfTheWidth) {
    PaneSplit split(632);
    // The layout's width at the first size and below it.
    EXPECT_EQ(split.LeftWidth(632), LeftPaneWidth);
    EXPECT_EQ(split.LeftWidth(400), LeftPaneWidth);
    EXPECT_EQ(split.LeftWidth(1264), 2 * LeftPaneWidth);
    // Moved by the user: that share from then on.
    split.Moved(500, 1000);
    EXPECT_EQ(split.LeftWidth(1000), 500);
    EXPECT_EQ(split.LeftWidth(1500), 750);
    EXPECT_EQ(split.LeftWidth(632), 316);
}

} // namespace
} // namespace zv::layout
