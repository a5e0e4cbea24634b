/*
 * Fills an array built of chunks of eight, cuts it back and fills it again, checking every element
 * so that a mistake at a chunk's edge shows.
 */
#include "base/chunked_array.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace zv {
namespace {

TEST(ChunkedArray, KeepsEveryElementAcrossChunksAndShrinksToAnySize) {
    ChunkedArray<int, 8> a;
    // Element i must equal i plus the offset; an offset of 7 fits the single 7 pushed near the
    // end.
    auto expectFirst = [&](std::size_t count, int offset) {
        ASSERT_EQ(a.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(a[i], static_cast<int>(i) + offset) << i;
    };
    for (int i = 0; i < 100; ++i)
        a.push_back(i);
    expectFirst(100, 0);
    // Within a chunk, at a chunk's end, to the first chunk.
    for (const std::size_t keep : {99u, 93u, 88u, 40u, 8u, 3u}) {
        a.shrink(keep);
        expectFirst(keep, 0);
    }
    a.shrink(10); // larger: nothing changes
    expectFirst(3, 0);
    // Growing again from 3 crosses the edges at 8, 16 and 24.
    for (int i = 3; i < 30; ++i)
        a.push_back(i);
    expectFirst(30, 0);
    a[29] = -1;
    EXPECT_EQ(a[29], -1);
    a.shrink(0);
    EXPECT_TRUE(a.empty());
    a.push_back(7);
    expectFirst(1, 7);
    a.clear();
    EXPECT_TRUE(a.empty());
}

} // namespace
} // namespace zv
