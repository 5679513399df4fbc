/*
 * Tests the triangle-cell copies of the image classes and the offset tables they read. The tables
 * are global: BuildTriangleTables fills them up to a size limit, FreeTriangleTables empties them,
 * and copies return 0 while none are built, so the fixture builds them with limit 8 before each
 * test and frees them after it. Each entry packs a pixel offset from a cell's anchor, the row in
 * the high 16 bits and the column in the low 16. CellPixels and TrianglePixels rebuild the same
 * pixel sets by hand from TriangleCellAnchor. Copies are compared with whole-image models or with
 * bytes that name their source pixel, and refused copies must leave the destination blank.
 */
#include "tests/lib/image/ImageFixtures.h"

#include "lib/image/DibGeometry.h"
#include "lib/image/TriangleTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

namespace {

// 12 x 8 cells.
constexpr int kWidth = 51;
constexpr int kHeight = 56;

using Pixel = std::pair<int, int>;

// The pixels of one cell: seven rows of 1 to 7 pixels widening away from the anchor, upward
// for a cell that points down (column + row odd), downward for one that points up.
std::set<Pixel> CellPixels(int column, int row) {
    const POINT cell{column, row};
    POINT anchor;
    TriangleCellAnchor(&anchor, &cell);
    // An odd column + row gives away = +1, so the rows step toward larger y; an even one steps
    // toward smaller y.
    const int away = (column + row) % 2 != 0 ? 1 : -1;
    std::set<Pixel> pixels;
    // Row t spans dx from -(t+1)/2 to t/2, so rows of even width lean left: t = 1 covers -1..0 and
    // t = 6 covers -3..3, giving 1 + 2 + … + 7 = 28 pixels per cell.
    for (int t = 0; t < 7; ++t)
        for (int dx = -(t + 1) / 2; dx <= t / 2; ++dx) pixels.insert({anchor.x + dx, anchor.y + away * t});
    return pixels;
}

// A triangle of size s is the pyramid of cells below (pointing up) or above (down) its anchor cell.
std::set<Pixel> TrianglePixels(int column, int row, int size) {
    // Level k holds 2k + 1 cells whose parity alternates along the level, so they point
    // alternately up and down. A size-s triangle covers s² cells, and the set drops any pixel two
    // cells share.
    const int away = (column + row) % 2 != 0 ? 1 : -1;
    std::set<Pixel> pixels;
    for (int k = 0; k < size; ++k)
        for (int j = -k; j <= k; ++j) pixels.merge(CellPixels(column + j, row + away * k));
    return pixels;
}

POINT Anchor(int column, int row) {
    const POINT cell{column, row};
    POINT anchor;
    TriangleCellAnchor(&anchor, &cell);
    return anchor;
}

std::unique_ptr<CDib> MakeSource(int bits) {
    // Channel values run from 1 to 253 and are never 0, so every copied pixel differs from the
    // all-zero destination.
    return MakeImage(bits, kWidth, kHeight, [](int x, int y, int c) { return (x + 51 * y + 97 * c) % 253 + 1; });
}

std::unique_ptr<CDib> MakeDestination(int bits) {
    return MakeImage(bits, kWidth, kHeight, [](int, int, int) { return 0; });
}

class TriangleCells : public testing::Test {
protected:
    // Limit 8 covers every size these tests copy; size 9 is refused as beyond the built size.
    void SetUp() override { ASSERT_NE(BuildTriangleTables(8), 0); }
    void TearDown() override { FreeTriangleTables(); }
};

TEST(TriangleTables, AreBuiltOnlyWhenAskedAndCopiesWaitForThem) {
    // A plain test rather than the fixture, so it frees first to start with no tables.
    FreeTriangleTables();
    const auto source = MakeSource(8);
    const auto destination = MakeDestination(8);
    EXPECT_EQ(TriangleOffsets(TriangleTable::Up), nullptr);
    // Both kinds of copy return 0 without tables, and the destination still equals a fresh blank
    // one.
    EXPECT_EQ(destination->CopyTriangleCell(2, 2, 1, source.get(), 4, 4), 0);
    EXPECT_EQ(destination->CopyTriangleCellReflected(5, 5, source.get(), 5, 2, 3, false), 0);
    EXPECT_TRUE(SamePixels(PixelModel::Of(*MakeDestination(8)), *destination));

    ASSERT_NE(BuildTriangleTables(), 0);
    EXPECT_EQ(TriangleTablesSizeLimit(), kTriangleSizeLimit);
    // The count grows with the square of the side reserved by the limit: limit 42 below gives
    // 28·44·44.
    EXPECT_EQ(TriangleTableEntries(), std::size_t{28} * 216 * 216);
    const int* up = TriangleOffsets(TriangleTable::Up);
    ASSERT_NE(up, nullptr);
    // The first 28 entries are one cell: rows of 1 to 7 pixels from dy = 0 down to -6.
    int entry = 0;
    for (int t = 0; t < 7; ++t) {
        // Row t of the first cell holds t + 1 entries with dy = -t and dx from -(t+1)/2 to t/2,
        // the ranges CellPixels uses.
        for (int dx = -(t + 1) / 2; dx <= t / 2; ++dx, ++entry) {
            // An arithmetic right shift recovers the signed row; the low half read as short
            // recovers the signed column.
            EXPECT_EQ(up[entry] >> 16, -t);
            EXPECT_EQ(static_cast<short>(up[entry] & 0xFFFF), dx);
        }
    }
    // Entry (-3, -6) of the up triangle reflects over its right side to (7, 0).
    const int at = 21;
    EXPECT_EQ(up[at], static_cast<int>(0xFFFAFFFDu));
    EXPECT_EQ(TriangleOffsets(TriangleTable::UpRightReflected)[at], 7);
    // A size above the built limit is refused even with tables present, while size 1 then
    // succeeds.
    EXPECT_EQ(destination->CopyTriangleCell(2, 2, kTriangleSizeLimit + 1, source.get(), 4, 4), 0);
    EXPECT_EQ(destination->CopyTriangleCell(2, 2, 1, source.get(), 4, 4), 1);

    FreeTriangleTables();
    // Freeing empties every table, so copies fail again.
    EXPECT_EQ(TriangleOffsets(TriangleTable::Down), nullptr);
    EXPECT_EQ(destination->CopyTriangleCell(2, 2, 1, source.get(), 4, 4), 0);

    // A smaller limit, as the palette holder's build uses; a failed allocation leaves nothing.
    ASSERT_NE(BuildTriangleTables(42), 0);
    EXPECT_EQ(TriangleTableEntries(), std::size_t{28} * 44 * 44);
    // The build's third allocation fails: BuildTriangleTables returns 0 and leaves no table and a
    // limit of 0, not a partial set. The failure count is reset with -1 before the checks.
    GlobalBlock::FailAllocationAfterForTesting(3);
    EXPECT_EQ(BuildTriangleTables(42), 0);
    GlobalBlock::FailAllocationAfterForTesting(-1);
    EXPECT_EQ(TriangleOffsets(TriangleTable::DownRightReflected), nullptr);
    EXPECT_EQ(TriangleTablesSizeLimit(), 0);
}

// A reflected entry evaluated as the side's formula reads, rounding by floor(v + 0.5):
// m is the side's x at row dy, o the pixel's distance inside it scaled by sqrt(65) / 8.
Pixel ReflectedEntry(TriangleTable table, int dx, int dy) {
    const double k7 = 7 / std::sqrt(65.0);
    const double k4 = 4 / std::sqrt(65.0);
    const double q = std::sqrt(65.0) / 8;
    // q·k4 = 1/2 and q·k7 = 7/8, so the new point lies (m - dx)/2 across and 7(m - dx)/8 along
    // from (m, dy), with each case's signs. Because o is clamped at 0, a pixel on or outside the
    // side maps to the side's own point.
    const auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    switch (table) {
    case TriangleTable::UpRightReflected: {
        // For (-3, -6): m = 26/7 and m - dx = 47/7, so x = 26/7 + 47/14 ≈ 7.07 and y = -6 + 47/8 ≈
        // -0.13, which round to (7, 0).
        const double m = 2.0 / 7 - 4.0 * dy / 7;
        const double o = std::max(0.0, (m - dx) * q);
        return {round(m + o * k4), round(dy + o * k7)};
    }
    case TriangleTable::UpLeftReflected: {
        const double m = 4.0 * dy / 7 - 2.0 / 7;
        const double o = std::max(0.0, (dx - m) * q);
        return {round(m - o * k4), round(dy + o * k7)};
    }
    case TriangleTable::DownLeftReflected: {
        const double m = -4.0 * dy / 7 - 2.0 / 7;
        const double o = std::max(0.0, (dx - m) * q);
        return {round(m - o * k4), round(dy - o * k7)};
    }
    case TriangleTable::DownRightReflected: {
        const double m = 4.0 * dy / 7 + 2.0 / 7;
        const double o = std::max(0.0, (m - dx) * q);
        return {round(m + o * k4), round(dy - o * k7)};
    }
    default:
        // Up and Down are not reflections and map each entry to itself.
        return {dx, dy};
    }
}

// Every entry of the full-size tables, including the pixels that land exactly half-way
// between two and must round towards the greater one.
TEST(TriangleTables, ReflectedEntriesFollowTheSideFormulaExactly) {
    ASSERT_NE(BuildTriangleTables(), 0);
    // Only the entries of sizes up to the limit are compared, 28 per cell over (limit + 1)² cells.
    const std::size_t used = std::size_t{28} * (kTriangleSizeLimit + 1) * (kTriangleSizeLimit + 1);
    const auto entry = [](const int* offsets, std::size_t i) {
        return Pixel{OffsetColumn(offsets[i]), OffsetRow(offsets[i])};
    };
    // Up feeds both up reflections and Down both down reflections, entry by entry at the same
    // index.
    for (const auto& [from, table] : {std::pair{TriangleTable::Up, TriangleTable::UpRightReflected},
                                      std::pair{TriangleTable::Up, TriangleTable::UpLeftReflected},
                                      std::pair{TriangleTable::Down, TriangleTable::DownLeftReflected},
                                      std::pair{TriangleTable::Down, TriangleTable::DownRightReflected}}) {
        const int* original = TriangleOffsets(from);
        const int* reflected = TriangleOffsets(table);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const Pixel p = entry(original, i);
            const Pixel expected = ReflectedEntry(table, p.first, p.second);
            // Only the first mismatch of a table is printed, while differing counts every mismatch
            // for the check below.
            if (entry(reflected, i) != expected && differing++ == 0) {
                ADD_FAILURE() << "table " << static_cast<int>(table) << ": (" << p.first << ", " << p.second
                              << ") became (" << entry(reflected, i).first << ", " << entry(reflected, i).second
                              << "), not (" << expected.first << ", " << expected.second << ")";
            }
        }
        EXPECT_EQ(differing, 0u) << "table " << static_cast<int>(table);
    }
    // Two entries of the up triangle over its right side: a plain one, and one whose new
    // column 9.5 is an exact half.
    const int* up = TriangleOffsets(TriangleTable::Up);
    const int* upRight = TriangleOffsets(TriangleTable::UpRightReflected);
    for (const auto& [original, expected] :
         {std::pair{Pixel{-3, -6}, Pixel{7, 0}}, std::pair{Pixel{-1, -10}, Pixel{10, -4}}}) {
        // PixelOffset packs the pair as the tables do, so the index found in Up also indexes the
        // reflected table. For (-1, -10): m = 6 and m - dx = 7, so x = 6 + 3.5 rounds up to 10 and
        // y = -10 + 49/8 ≈ -3.88 rounds to -4.
        const int* at = std::find(up, up + used, PixelOffset(original.first, original.second));
        ASSERT_NE(at, up + used);
        EXPECT_EQ(entry(upRight, static_cast<std::size_t>(at - up)), expected)
            << original.first << "," << original.second;
    }
    FreeTriangleTables();
}

TEST_F(TriangleCells, TheTablesListEachPixelOfTheTriangleOnce) {
    for (const int size : {1, 3, 8}) {
        for (const auto& [table, column, row] :
             {std::tuple{TriangleTable::Up, 8, 8}, std::tuple{TriangleTable::Down, 8, 9}}) {
            const POINT anchor = Anchor(column, row);
            std::set<Pixel> listed;
            const int* offsets = TriangleOffsets(table);
            for (int i = 0; i < 28 * size * size; ++i) {
                listed.insert({anchor.x + static_cast<short>(offsets[i] & 0xFFFF), anchor.y + (offsets[i] >> 16)});
            }
            // A set as large as the entry count shows that no offset is listed twice, and equality
            // with TrianglePixels shows that the pixels are the right ones.
            EXPECT_EQ(listed.size(), std::size_t(28 * size * size));
            EXPECT_EQ(listed, TrianglePixels(column, row, size)) << size;
        }
    }
}

TEST_F(TriangleCells, CopiesMoveExactlyTheTrianglesPixels) {
    struct Copy {
        int dstColumn, dstRow, size, srcColumn, srcRow;
    };
    // Up to up and down to down, small and as large as the grid allows.
    const Copy copies[] = {{2, 2, 1, 4, 4}, {9, 5, 1, 3, 1}, {5, 7, 3, 6, 4}, {4, 1, 3, 7, 0},
                           {5, 7, 6, 5, 7}, {5, 0, 6, 5, 0}, {8, 4, 2, 3, 3}};
    for (const int bits : {8, 24}) {
        const auto source = MakeSource(bits);
        const PixelModel from = PixelModel::Of(*source);
        for (const Copy& c : copies) {
            SCOPED_TRACE(testing::Message() << "bits " << bits << " to " << c.dstColumn << "," << c.dstRow << " size "
                                            << c.size << " from " << c.srcColumn << "," << c.srcRow);
            const auto destination = MakeDestination(bits);
            PixelModel expected = PixelModel::Of(*destination);
            const POINT to = Anchor(c.dstColumn, c.dstRow);
            const POINT at = Anchor(c.srcColumn, c.srcRow);
            for (const auto& [x, y] : TrianglePixels(c.srcColumn, c.srcRow, c.size)) {
                // Each source pixel moves by the difference between the two anchors.
                expected.CopyPixel(to.x + x - at.x, to.y + y - at.y, from, x, y);
            }
            ASSERT_EQ(destination->CopyTriangleCell(c.dstColumn, c.dstRow, c.size, source.get(), c.srcColumn,
                                                    c.srcRow),
                      1);
            EXPECT_TRUE(SamePixels(expected, *destination));
        }
    }
}

TEST_F(TriangleCells, CopiesThatDoNotFitOrTurnAreRefused) {
    const auto source = MakeSource(24);
    const auto destination = MakeDestination(24);
    const auto indexed = MakeDestination(8);
    struct Refused {
        const char* name;
        int result;
    };
    // Cell (2, 2) points up and (3, 4) down, so the first two cases turn the triangle. Size 9
    // exceeds the limit of 8 built by the fixture, and (5, 4) and (5, 2) both point down.
    const Refused refused[] = {
        {"down to up", destination->CopyTriangleCell(2, 2, 1, source.get(), 3, 4)},
        {"up to down", destination->CopyTriangleCell(2, 3, 1, source.get(), 4, 4)},
        {"past the source's left", destination->CopyTriangleCell(5, 7, 3, source.get(), 1, 7)},
        {"past the destination's right", destination->CopyTriangleCell(11, 7, 2, source.get(), 5, 7)},
        {"below the grid", destination->CopyTriangleCell(5, 7, 3, source.get(), 5, 1)},
        {"above the grid", destination->CopyTriangleCell(5, 6, 3, source.get(), 5, 6)},
        {"size 0", destination->CopyTriangleCell(4, 4, 0, source.get(), 4, 4)},
        {"beyond the built size", destination->CopyTriangleCell(4, 4, 9, source.get(), 4, 4)},
        {"between depths", indexed->CopyTriangleCell(2, 2, 1, source.get(), 4, 4)},
        {"no source", destination->CopyTriangleCell(2, 2, 1, nullptr, 4, 4)},
        {"reflected into the same direction",
         destination->CopyTriangleCellReflected(5, 4, source.get(), 5, 2, 3, false)},
        {"reflected past the grid", destination->CopyTriangleCellReflected(5, 5, source.get(), 2, 3, 3, false)},
    };
    for (const Refused& r : refused) EXPECT_EQ(r.result, 0) << r.name;
    // Every call has run by now, so none of them may have written a pixel.
    EXPECT_TRUE(SamePixels(PixelModel::Of(*MakeDestination(24)), *destination));
}

// Grids of two sizes, so that each image's own edges count: 12 x 7 cells and 13 x 8 cells.
constexpr int kEdgeSourceWidth = 51;
constexpr int kEdgeSourceHeight = 49;
constexpr int kEdgeDestinationWidth = 55;
constexpr int kEdgeDestinationHeight = 56;

struct EdgeCopy {
    const char* name;
    int dstColumn, dstRow, srcColumn, srcRow;
    // The expected outcome: true means a return of 1 and the model copy, false a return of 0 and
    // an untouched destination.
    bool copied;
};

TEST_F(TriangleCells, CopiesReachEveryEdgeOfBothGridsAndNoFurther) {
    // The largest triangle that a row of 12 cells holds, at each edge of either grid, and one
    // cell past each edge (a step that keeps the way the cell points).
    constexpr int kSize = 6;
    const EdgeCopy copies[] = {
        {"up, source's last column and row to destination's first", 5, 5, 6, 6, true},
        {"up, source's first column and row to destination's last", 7, 7, 5, 5, true},
        {"down, source's last column and row to destination's first", 5, 0, 6, 1, true},
        {"down, source's first column and row to destination's last", 7, 2, 5, 0, true},
        {"up, past the source's last column", 5, 5, 7, 5, false},
        {"up, past the source's last row", 5, 5, 5, 7, false},
        {"up, past the source's first column", 5, 5, 4, 6, false},
        {"up, past the source's first row", 5, 5, 6, 4, false},
        {"down, past the source's last column", 5, 0, 7, 0, false},
        {"down, past the source's last row", 5, 0, 5, 2, false},
        {"down, past the source's first column", 5, 0, 4, 1, false},
        {"down, past the source's first row", 5, 0, 6, -1, false},
        {"up, past the destination's last column", 8, 6, 6, 6, false},
        {"up, past the destination's last row", 6, 8, 6, 6, false},
        {"up, past the destination's first column", 4, 6, 6, 6, false},
        {"up, past the destination's first row", 6, 4, 6, 6, false},
        {"down, past the destination's last column", 8, 1, 6, 1, false},
        {"down, past the destination's last row", 6, 3, 6, 1, false},
        {"down, past the destination's first column", 4, 1, 6, 1, false},
        {"down, past the destination's first row", 6, -1, 6, 1, false},
    };
    for (const int bits : {8, 24}) {
        const auto source = MakeImage(bits, kEdgeSourceWidth, kEdgeSourceHeight,
                                      [](int x, int y, int c) { return (x + 51 * y + 97 * c) % 253 + 1; });
        // 51 × 49 gives 12 × 7 cells, and the destination's 55 × 56 gives 13 × 8.
        ASSERT_EQ(source->GetTriangleGridSize(), CSize(12, 7));
        const PixelModel from = PixelModel::Of(*source);
        for (const EdgeCopy& c : copies) {
            SCOPED_TRACE(testing::Message() << "bits " << bits << ": " << c.name);
            const auto destination =
                MakeImage(bits, kEdgeDestinationWidth, kEdgeDestinationHeight, [](int, int, int) { return 0; });
            ASSERT_EQ(destination->GetTriangleGridSize(), CSize(13, 8));
            PixelModel expected = PixelModel::Of(*destination);
            if (c.copied) {
                const POINT to = Anchor(c.dstColumn, c.dstRow);
                const POINT at = Anchor(c.srcColumn, c.srcRow);
                for (const auto& [x, y] : TrianglePixels(c.srcColumn, c.srcRow, kSize)) {
                    // A passing case is first checked to lie wholly inside both images, so it
                    // really sits at an edge and not past one.
                    ASSERT_TRUE(from.Inside(x, y) && expected.Inside(to.x + x - at.x, to.y + y - at.y));
                    expected.CopyPixel(to.x + x - at.x, to.y + y - at.y, from, x, y);
                }
            }
            // In failing cases expected stays blank, so a refused copy must write nothing.
            EXPECT_EQ(destination->CopyTriangleCell(c.dstColumn, c.dstRow, kSize, source.get(), c.srcColumn, c.srcRow),
                      c.copied ? 1 : 0);
            EXPECT_TRUE(SamePixels(expected, *destination));
        }
    }
}

TEST_F(TriangleCells, ReflectedCopiesKeepAMarginCellAtEveryEdgeOfBothGridsAndNoLess) {
    // A reflected copy keeps one cell clear of each edge: a triangle of 4 cells right at that
    // limit on every side of either grid, and one cell past each limit.
    constexpr int kSize = 4;
    // Source and destination cells point opposite ways: (7, 2) points down and (8, 6) up, and
    // likewise for each pair.
    const EdgeCopy copies[] = {
        {"down at the source's last limits to up at the destination's", 8, 6, 7, 2, true},
        {"down at the source's first limits to up at the destination's", 4, 4, 4, 1, true},
        {"up at the source's last limits to down at the destination's", 8, 3, 7, 5, true},
        {"up at the source's first limits to down at the destination's", 4, 1, 4, 4, true},
        {"down, past the source's last column", 8, 6, 8, 1, false},
        {"down, past the source's last row", 8, 6, 6, 3, false},
        {"down, past the source's first column", 8, 6, 3, 2, false},
        {"down, past the source's first row", 8, 6, 5, 0, false},
        {"up, past the source's last column", 8, 3, 8, 4, false},
        {"up, past the source's last row", 8, 3, 6, 6, false},
        {"up, past the source's first column", 8, 3, 3, 5, false},
        {"up, past the source's first row", 8, 3, 5, 3, false},
        {"to up, past the destination's last column", 9, 5, 7, 2, false},
        {"to up, past the destination's last row", 7, 7, 7, 2, false},
        {"to up, past the destination's first column", 3, 5, 7, 2, false},
        {"to up, past the destination's first row", 5, 3, 7, 2, false},
        {"to down, past the destination's last column", 9, 2, 7, 5, false},
        {"to down, past the destination's last row", 7, 4, 7, 5, false},
        {"to down, past the destination's first column", 3, 2, 7, 5, false},
        {"to down, past the destination's first row", 5, 0, 7, 5, false},
    };
    // Each source pixel names itself: x + 1, y + 1 and a mark.
    constexpr int kMark = 0xA5;
    // Coordinates plus one fit in a byte for a 51 × 49 source and never equal the zero background.
    const auto source = MakeImage(24, kEdgeSourceWidth, kEdgeSourceHeight,
                                  [](int x, int y, int c) { return c == 0 ? x + 1 : c == 1 ? y + 1 : kMark; });
    const PixelModel blank = PixelModel::Of(
        *MakeImage(24, kEdgeDestinationWidth, kEdgeDestinationHeight, [](int, int, int) { return 0; }));
    for (const EdgeCopy& c : copies) {
        // Reflection over either side must meet the same edge limits.
        for (const bool otherSide : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (otherSide ? ", other side" : ""));
            const auto destination =
                MakeImage(24, kEdgeDestinationWidth, kEdgeDestinationHeight, [](int, int, int) { return 0; });
            EXPECT_EQ(destination->CopyTriangleCellReflected(c.dstColumn, c.dstRow, source.get(), c.srcColumn,
                                                             c.srcRow, kSize, otherSide),
                      c.copied ? 1 : 0);
            if (!c.copied) {
                EXPECT_TRUE(SamePixels(blank, *destination));
                continue;
            }
            // Every pixel of the destination triangle, and nothing else, comes from the source
            // triangle, to within the pixel that rounding may move it.
            const std::set<Pixel> written = TrianglePixels(c.dstColumn, c.dstRow, kSize);
            const std::set<Pixel> read = TrianglePixels(c.srcColumn, c.srcRow, kSize);
            // Accepts a read at the named pixel or at any of its eight neighbours.
            const auto nearRead = [&read](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (read.contains({x + dx, y + dy})) return true;
                return false;
            };
            for (int y = 0; y < kEdgeDestinationHeight; ++y) {
                for (int x = 0; x < kEdgeDestinationWidth; ++x) {
                    const BYTE* pixel = destination->GetPixelAddress(x, y);
                    if (!written.contains({x, y})) {
                        // Channel 2 separates written from unwritten pixels: only the destination
                        // triangle may carry the mark.
                        ASSERT_EQ(pixel[2], 0) << x << "," << y;
                        continue;
                    }
                    ASSERT_EQ(pixel[2], kMark) << x << "," << y << " not written";
                    ASSERT_TRUE(nearRead(pixel[0] - 1, pixel[1] - 1))
                        << x << "," << y << " from " << pixel[0] - 1 << "," << pixel[1] - 1;
                }
            }
        }
    }
}

// Reflecting a triangle over one side keeps the two corners on that side and moves the third
// across it. The source triangle is painted by nearest corner; each destination pixel must
// show the source corner that the reflection brings to its own nearest corner.
TEST_F(TriangleCells, ReflectedCopiesMirrorTheTriangleOverEitherSide) {
    constexpr int kSize = 3;
    struct Reflection {
        const char* name;
        int srcColumn, srcRow, dstColumn, dstRow;
        bool otherSide;
        // Which source corner lands on destination corners 0, 1 and 2 (apex, then left and
        // right of the wide edge); source corners are numbered the same way.
        std::array<int, 3> fromCorner;
    };
    const Reflection reflections[] = {
        {"down over its left side", 5, 2, 5, 5, false, {1, 2, 0}},
        {"down over its right side", 5, 2, 5, 5, true, {2, 0, 1}},
        {"up over its left side", 5, 5, 5, 2, false, {1, 2, 0}},
        {"up over its right side", 5, 5, 5, 2, true, {2, 0, 1}},
    };
    // Corners in pixel coordinates: the apex at the anchor and the wide edge 7·size - 1 rows away,
    // its ends 4·size to either side, which for size 3 is 20 rows and ±12 columns.
    const auto corners = [](int column, int row) {
        const POINT anchor = Anchor(column, row);
        const int away = (column + row) % 2 != 0 ? 1 : -1;
        const double wide = anchor.y + away * (7.0 * kSize - 1);
        return std::array<std::pair<double, double>, 3>{
            {{anchor.x, anchor.y}, {anchor.x - 4.0 * kSize, wide}, {anchor.x + 4.0 * kSize, wide}}};
    };
    // The index of the closest corner by Euclidean distance; on a tie the lower index wins.
    const auto nearest = [](const std::array<std::pair<double, double>, 3>& points, const Pixel& p) {
        int best = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::hypot(p.first - points[i].first, p.second - points[i].second) <
                std::hypot(p.first - points[best].first, p.second - points[best].second)) {
                best = i;
            }
        }
        return best;
    };
    for (const Reflection& r : reflections) {
        SCOPED_TRACE(r.name);
        auto source = MakeDestination(8);
        const auto sourceCorners = corners(r.srcColumn, r.srcRow);
        for (const Pixel& p : TrianglePixels(r.srcColumn, r.srcRow, kSize))
            *source->GetPixelAddress(p.first, p.second) = static_cast<BYTE>(1 + nearest(sourceCorners, p));
        auto destination = MakeDestination(8);
        ASSERT_EQ(destination->CopyTriangleCellReflected(r.dstColumn, r.dstRow, source.get(), r.srcColumn, r.srcRow,
                                                         kSize, r.otherSide),
                  1);
        const std::set<Pixel> triangle = TrianglePixels(r.dstColumn, r.dstRow, kSize);
        const auto destinationCorners = corners(r.dstColumn, r.dstRow);
        int agreeing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const BYTE value = *destination->GetPixelAddress(x, y);
                if (!triangle.contains({x, y})) {
                    // Outside the destination triangle every pixel must stay 0.
                    EXPECT_EQ(value, 0) << x << "," << y;
                } else if (value == 1 + r.fromCorner[static_cast<std::size_t>(nearest(destinationCorners, {x, y}))]) {
                    ++agreeing;
                }
            }
        }
        // Pixels near the borders between corner regions may round into a neighbouring region, so
        // nine tenths must agree: for size 3 the triangle has 252 pixels, and the integer bound is
        // 226.
        EXPECT_GE(agreeing, static_cast<int>(triangle.size() * 9 / 10)) << "of " << triangle.size();
    }
}

}  // namespace
