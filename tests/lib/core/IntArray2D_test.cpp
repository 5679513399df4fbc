/*
 * Checks the layout and refusals of CIntArray2D, its segment-aligned variant and CRadiusIntArray2D
 * through the distance of each row pointer from the start of the data. Rows of the plain array
 * follow one another. The segment-aligned array starts a row at the next 64K boundary whenever it
 * would cross one.
 */
#include "lib/core/IntArray2D.h"
#include "lib/core/IntArray2D_SegmentAligned.h"
#include "lib/core/IntegerTables.h"
#include "lib/core/RadiusIntArray2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// Distance in ints from the start of the data to the row's first element.
std::ptrdiff_t Offset(const CIntArray2D& array, int row) { return array[row] - array.GetData(); }

}  // namespace

TEST(IntArray2D, RowsFollowOneAnother) {
    CIntArray2D array;
    ASSERT_EQ(array.Alloc(7, 5), 0);
    EXPECT_EQ(array.GetColumns(), 7);
    EXPECT_EQ(array.GetRows(), 5);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Offset(array, row), 7 * row);
    EXPECT_EQ(array[4][6], 0);
    // A second Alloc on an allocated array is refused and keeps the old shape.
    EXPECT_EQ(array.Alloc(3, 3), -1);
    EXPECT_EQ(array.GetColumns(), 7);
}

TEST(IntArray2D, SegmentAlignedRowsNeverCrossA64KBoundary) {
    CIntArray2D_SegmentAligned array;
    ASSERT_EQ(array.Alloc(100, 200), 0);
    // 163 rows of 400 bytes fill a segment; the other 37 start the next one.
    EXPECT_EQ(Offset(array, 162), 162 * 100);
    // A row of 100 ints is 400 bytes, and 65536/400 leaves 163 whole rows, so row 163 starts at
    // byte 65536, which is int 16384.
    EXPECT_EQ(Offset(array, 163), 16384);
    EXPECT_EQ(Offset(array, 199), 16384 + 36 * 100);
    for (int row = 0; row < 200; ++row) {
        const std::ptrdiff_t start = Offset(array, row) * 4;
        // A row's first and last byte must lie in the same 64K segment.
        ASSERT_EQ(start / 65536, (start + 399) / 65536) << row;
    }
    array[199][99] = 5;  // the last int of the block

    CIntArray2D_SegmentAligned full;
    ASSERT_EQ(full.Alloc(16384, 3), 0);
    // A row of 16384 ints fills exactly one segment, so these rows still follow each other with no
    // gap.
    EXPECT_EQ(Offset(full, 2), 2 * 16384);
}

TEST(IntArray2D, RefusalsLeaveTheArrayEmpty) {
    struct Case {
        const char* name;
        int columns;
        int rows;
    };
    for (const Case& c : {Case{"no columns", 0, 5}, Case{"no rows", 5, 0}, Case{"negative", -3, 5},
                          Case{"row wider than a segment", 16385, 2}}) {
        CIntArray2D_SegmentAligned aligned;
        EXPECT_EQ(aligned.Alloc(c.columns, c.rows), -1) << c.name;
        EXPECT_FALSE(aligned.IsAllocated()) << c.name;
    }
    CIntArray2D plain;
    EXPECT_EQ(plain.Alloc(0, 5), -1);
    EXPECT_EQ(plain.Alloc(INT_MAX, INT_MAX), -1);  // more bytes than an address reaches
    EXPECT_FALSE(plain.IsAllocated());

    for (int failing : {0, 1}) {
        CIntArray2D_SegmentAligned array;
        // An allocation failure injected at setting 0 and at setting 1 both refuse and leave
        // nothing allocated. Once the setting is cleared, the same array allocates.
        GlobalBlock::FailAllocationAfterForTesting(failing);
        EXPECT_EQ(array.Alloc(10, 10), -1);
        GlobalBlock::FailAllocationAfterForTesting(-1);
        EXPECT_FALSE(array.IsAllocated());
        EXPECT_EQ(array.Alloc(10, 10), 0);
    }
}

TEST(IntArray2D, RadiusArrayKeepsTheRadiiInside) {
    CRadiusIntArray2D radii;
    ASSERT_EQ(radii.Alloc(10, 8), 0);
    EXPECT_EQ(radii.ComputeRadius(3, 4), 5);
    EXPECT_EQ(radii[4][3], 5);
    // Nine and seven give the square root of 130, about 11.4, answered as 11. Values are stored at
    // [row y][column x].
    EXPECT_EQ(radii.ComputeRadius(9, 7), 11);
    EXPECT_EQ(radii[7][9], 11);
    EXPECT_EQ(radii.ComputeRadius(12, 5), 13);  // outside: computed, not stored
    EXPECT_EQ(radii.ComputeRadius(-3, 4), 5);
    // Far outside the array, the answer stops at 8191.
    EXPECT_EQ(radii.ComputeRadius(100000, 100000), 8191);
}
