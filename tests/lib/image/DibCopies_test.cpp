/*
 * Checks the copy operations of 8- and 24-bit images against PixelModel, a per-pixel model taken
 * from an image. ExpectedCopy replays a rectangle copy on the model, placing each source pixel as
 * is, flipped or mirrored, and skipping key-coloured ones. Each test then compares the real result
 * with SamePixels. Rectangle copies clip to both images, even from coordinates near the int
 * limits, and work within one image as if reading from a copy. Row, column, span and diagonal
 * operations instead return 0 unless the whole run fits. Rectangle, row, column and list copies
 * refuse a source of the other depth or an empty one.
 */
#include "tests/lib/image/ImageFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace {

// The target's own pixels: recognisably different from every source pixel.
int TargetPattern(int x, int y, int c) { return 200 + (x * 3 + y * 5 + c) % 50; }

// Every third pixel is black (the default key); the others are distinct and never black.
int SourcePattern(int x, int y, int c) { return (x + y) % 3 == 0 ? 0 : (1 + x + 10 * y + 80 * c) & 0xFF; }

// How ExpectedCopy places source column k, row i: Flip reverses the rows and Mirror the columns of
// the target rectangle.
enum class Mapping { Plain, Flip, Mirror };

struct Rect {
    // Target corner and size, then source corner; a width or height of zero or below gives no
    // pixels in the model.
    int x, y, width, height, sourceX, sourceY;
};

// Pixel k, i of the source rectangle goes to its place in the target when both pixels exist.
PixelModel ExpectedCopy(PixelModel target, const PixelModel& source, const Rect& r, Mapping mapping,
                        const BYTE* skipped) {
    // 64-bit counters keep sums like sourceX + k from overflowing.
    for (long long i = 0; i < r.height; ++i) {
        for (long long k = 0; k < r.width; ++k) {
            const long long sx = r.sourceX + k;
            const long long sy = r.sourceY + i;
            // Only a source pixel inside its image can be skipped, and the key is compared over
            // the model's pixel width in bytes.
            if (skipped && source.Inside(sx, sy) && std::memcmp(source.At(sx, sy), skipped, source.bytes) == 0) {
                continue;
            }
            // Mirror sends k = 0 to the rectangle's right column, x + width - 1; Flip sends i = 0
            // to its top row, y + height - 1.
            const long long tx = mapping == Mapping::Mirror ? r.x + r.width - 1 - k : r.x + k;
            const long long ty = mapping == Mapping::Flip ? r.y + r.height - 1 - i : r.y + i;
            target.CopyPixel(tx, ty, source, sx, sy);
        }
    }
    return target;
}

// Sources are 7 x 9 and targets 10 x 8 in the test below, so these rectangles clip on every side
// of both images.
const Rect kRects[] = {
    {0, 0, 7, 9, 0, 0},       // the whole source
    {-3, 2, 10, 10, 0, 0},    // off the left edge
    {2, 1, 5, 5, -2, 0},      // source starts left of its image
    {2, 1, 5, 5, 0, -3},      // source starts below its image
    {6, 5, 20, 20, 1, 1},     // runs past the target's right and top
    {-4, -4, 30, 30, -2, -1}, // larger than both in every direction
    {1, 2, 4, 3, 5, 7},       // runs past the source's right and top
    {3, 3, 0, 5, 0, 0},       // no width
    {3, 3, 4, -2, 0, 0},      // negative height
    {12, 0, 3, 3, 0, 0},      // beside the target
    {0, 0, 3, 3, 7, 0},       // beside the source
};

}  // namespace

TEST(DibCopies, RectangleCopiesMatchTheReferenceForBothDepths) {
    for (int bits : {8, 24}) {
        for (const Rect& r : kRects) {
            SCOPED_TRACE(testing::Message() << bits << " bit, rect " << r.x << "," << r.y << " " << r.width << "x"
                                            << r.height << " from " << r.sourceX << "," << r.sourceY);
            const auto source = MakeImage(bits, 7, 9, SourcePattern);
            const PixelModel from = PixelModel::Of(*source);
            const BYTE explicitKey[3] = {from.At(2, 1)[0], from.At(2, 1)[1], from.At(2, 1)[2]};
            struct Operation {
                const char* name;
                Mapping mapping;
                const BYTE* skipped;
                std::function<int(CDib&)> run;
            };
            const BYTE noKey[3] = {0, 0, 0};
            // Each operation pairs the real call with the mapping and skip key the model applies.
            const Operation operations[] = {
                {"Blt", Mapping::Plain, nullptr,
                 [&](CDib& t) { return t.Blt(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY); }},
                {"FlipCopy", Mapping::Flip, nullptr,
                 [&](CDib& t) { return t.FlipCopy(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY); }},
                {"MirrorCopy", Mapping::Mirror, nullptr,
                 [&](CDib& t) {
                     return t.MirrorCopy(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY);
                 }},
                {"CopyTransparent without key", Mapping::Plain, noKey,
                 [&](CDib& t) {
                     return t.CopyTransparent(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY,
                                              nullptr);
                 }},
                {"CopyTransparent with key", Mapping::Plain, explicitKey,
                 [&](CDib& t) {
                     return t.CopyTransparent(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY,
                                              explicitKey);
                 }},
            };
            for (const Operation& operation : operations) {
                SCOPED_TRACE(operation.name);
                // A fresh target for every operation, so none sees another's output.
                const auto target = MakeImage(bits, 10, 8, TargetPattern);
                const PixelModel expected =
                    ExpectedCopy(PixelModel::Of(*target), from, r, operation.mapping, operation.skipped);
                // Each call returns 1 even when the rectangle has no size or misses an image, as
                // in the last four rectangles.
                EXPECT_EQ(operation.run(*target), 1);
                EXPECT_TRUE(SamePixels(expected, *target));
            }
        }
    }
}

TEST(DibCopies, KnownMappings) {
    const auto source = MakeImage(8, 10, 10, [](int x, int y, int) { return 1 + x + 10 * y; });
    // Reads an 8-bit pixel's index as an int so failed comparisons print numbers.
    const auto at = [](const CDib& image, int x, int y) { return int{*image.GetPixelAddress(x, y)}; };

    auto target = MakeImage(8, 20, 10, TargetPattern);
    // Target x = -3 puts source column 3 at target column 0. Target column 6 gets source column 9,
    // the last, and column 7 keeps its own pixel.
    target->Blt(-3, 2, 10, 3, source.get(), 0, 0);
    EXPECT_EQ(at(*target, 0, 2), at(*source, 3, 0));
    EXPECT_EQ(at(*target, 6, 4), at(*source, 9, 2));
    EXPECT_EQ(at(*target, 7, 2), TargetPattern(7, 2, 0));

    target = MakeImage(8, 20, 10, TargetPattern);
    // Source x = -2 leaves target columns 4 and 5 without a source pixel, so they keep theirs, and
    // column 6 gets source column 0.
    target->Blt(4, 0, 5, 1, source.get(), -2, 0);
    EXPECT_EQ(at(*target, 4, 0), TargetPattern(4, 0, 0));
    EXPECT_EQ(at(*target, 5, 0), TargetPattern(5, 0, 0));
    EXPECT_EQ(at(*target, 6, 0), at(*source, 0, 0));

    target = MakeImage(8, 20, 10, TargetPattern);
    // Flip into rows 5 to 7: source row 0 goes to row 7 and source row 2 to row 5.
    target->FlipCopy(0, 5, 4, 3, source.get(), 0, 0);
    EXPECT_EQ(at(*target, 1, 7), at(*source, 1, 0));
    EXPECT_EQ(at(*target, 1, 5), at(*source, 1, 2));

    target = MakeImage(8, 20, 10, TargetPattern);
    // Mirror into columns 10 to 13: source column 0 lands at 13 and column 3 at 10.
    target->MirrorCopy(10, 0, 4, 2, source.get(), 0, 0);
    EXPECT_EQ(at(*target, 13, 1), at(*source, 0, 1));
    EXPECT_EQ(at(*target, 10, 1), at(*source, 3, 1));
}

TEST(DibCopies, FarAwayCoordinatesClipWithoutOverflow) {
    const auto source = MakeImage(8, 7, 9, SourcePattern);
    const auto target = MakeImage(8, 10, 8, TargetPattern);
    const auto reference = MakeImage(8, 10, 8, TargetPattern);
    // Starts two billion pixels off the left: only the last five columns land, at x = 0.
    EXPECT_EQ(target->Blt(-2000000000, 0, 2000000005, 4, source.get(), -2000000000, 0), 1);
    EXPECT_EQ(reference->Blt(0, 0, 5, 4, source.get(), 0, 0), 1);
    EXPECT_TRUE(SamePixels(PixelModel::Of(*reference), *target));
    // Here x + width lies far past INT_MAX and y + height sums to -1. Both calls must clip to
    // nothing, so the target still matches the reference.
    EXPECT_EQ(target->MirrorCopy(INT_MAX - 2, 0, INT_MAX, 3, source.get(), INT_MIN, 0), 1);
    EXPECT_EQ(target->FlipCopy(0, INT_MIN, 3, INT_MAX, source.get(), 0, INT_MAX), 1);
    EXPECT_TRUE(SamePixels(PixelModel::Of(*reference), *target));
}

TEST(DibCopies, BltWithinOneImageReadsEveryRowBeforeOverwritingIt) {
    // One rectangle moves pixels toward larger coordinates and the other toward smaller ones, so
    // overlap is met in both directions; the model reads from the untouched copy.
    for (const Rect& r : {Rect{1, 2, 6, 5, 0, 0}, Rect{0, 0, 6, 5, 2, 3}}) {
        const auto image = MakeImage(8, 10, 8, SourcePattern);
        const PixelModel before = PixelModel::Of(*image);
        const PixelModel expected = ExpectedCopy(before, before, r, Mapping::Plain, nullptr);
        EXPECT_EQ(image->Blt(r.x, r.y, r.width, r.height, image.get(), r.sourceX, r.sourceY), 1);
        EXPECT_TRUE(SamePixels(expected, *image));
    }
}

TEST(DibCopies, CopiesBetweenDepthsAreRefused) {
    const auto wide = MakeImage(24, 6, 6, SourcePattern);
    const auto indexed = MakeImage(8, 6, 6, SourcePattern);
    CDib8Bit empty;
    const int offsets[] = {0};
    for (auto [target, source] : {std::pair{indexed.get(), static_cast<const CDib*>(wide.get())},
                                  std::pair{wide.get(), static_cast<const CDib*>(indexed.get())},
                                  std::pair{indexed.get(), static_cast<const CDib*>(&empty)}}) {
        const PixelModel before = PixelModel::Of(*target);
        // Every operation returns 0 on refusal, and the target is compared unchanged afterwards.
        EXPECT_EQ(target->Blt(0, 0, 6, 6, source, 0, 0), 0);
        EXPECT_EQ(target->FlipCopy(0, 0, 6, 6, source, 0, 0), 0);
        EXPECT_EQ(target->MirrorCopy(0, 0, 6, 6, source, 0, 0), 0);
        EXPECT_EQ(target->CopyTransparent(0, 0, 6, 6, source, 0, 0, nullptr), 0);
        EXPECT_EQ(target->CopyRowToColumn(0, 0, 2, source, 0, 0, 1), 0);
        EXPECT_EQ(target->CopyColumnToRow(0, 0, 2, source, 0, 0, 1), 0);
        EXPECT_EQ(target->CopyPixelList(0, 0, source, 0, 0, 1, offsets, offsets), 0);
        EXPECT_TRUE(SamePixels(before, *target));
    }
}

TEST(DibCopies, RowAndColumnTransfers) {
    struct Case {
        int x, y, count, sourceX, sourceY, direction, result;
    };
    // Target 5 x 7, source 6 x 5. Row to column: a source row into a target column.
    const Case rowToColumn[] = {
        {1, 0, 5, 0, 2, 1, 1}, {4, 6, 6, 0, 4, 0, 1}, {0, 1, 6, 0, 0, 1, 1},
        {1, 0, 0, 0, 2, 1, 0},   // no pixels
        {5, 0, 2, 0, 0, 1, 0},   // column beside the target
        {0, 3, 5, 0, 0, 1, 0},   // runs past the top
        {0, 2, 4, 0, 0, 0, 0},   // runs below row 0
        {0, 0, 3, 4, 0, 1, 0},   // runs past the source row's end
        {0, 0, 2, 0, 5, 1, 0},   // row above the source
        {0, 0, 2, -1, 0, 1, 0},  // source starts left of its image
    };
    // Column to row: a source column into a target row.
    const Case columnToRow[] = {
        {0, 3, 5, 2, 0, 1, 1}, {4, 6, 5, 5, 0, 0, 1},
        {0, 0, 0, 0, 0, 1, 0},   // no pixels
        {0, 7, 2, 0, 0, 1, 0},   // row above the target
        {1, 0, 5, 0, 0, 1, 0},   // runs past the right end
        {3, 0, 5, 0, 0, 0, 0},   // runs left of column 0
        {0, 0, 3, 0, 3, 1, 0},   // runs past the source column's top
        {0, 0, 2, 6, 0, 1, 0},   // column beside the source
    };
    for (int bits : {8, 24}) {
        for (bool rows : {true, false}) {
            for (const Case& c : rows ? std::span<const Case>(rowToColumn) : std::span<const Case>(columnToRow)) {
                SCOPED_TRACE(testing::Message() << bits << " bit " << (rows ? "row to column" : "column to row")
                                                << " " << c.x << "," << c.y << " count " << c.count << " from "
                                                << c.sourceX << "," << c.sourceY << " direction " << c.direction);
                const auto source = MakeImage(bits, 6, 5, SourcePattern);
                const auto target = MakeImage(bits, 5, 7, TargetPattern);
                PixelModel expected = PixelModel::Of(*target);
                const PixelModel from = PixelModel::Of(*source);
                // Direction 1 steps forward and 0 backward through the target. For example, {4, 6,
                // 6, 0, 4, 0} fills target column 4 from row 6 down to row 1 with source row 4,
                // columns 0 to 5.
                const int step = c.direction ? 1 : -1;
                // A refused case expects the target untouched, so a run that would leave either
                // image is refused whole rather than clipped, e.g. rows 3 to 7 of a 7-row target.
                if (c.result == 1) {
                    for (int k = 0; k < c.count; ++k) {
                        if (rows) {
                            expected.CopyPixel(c.x, c.y + step * k, from, c.sourceX + k, c.sourceY);
                        } else {
                            expected.CopyPixel(c.x + step * k, c.y, from, c.sourceX, c.sourceY + k);
                        }
                    }
                }
                const int result =
                    rows ? target->CopyRowToColumn(c.x, c.y, c.count, source.get(), c.sourceX, c.sourceY, c.direction)
                         : target->CopyColumnToRow(c.x, c.y, c.count, source.get(), c.sourceX, c.sourceY,
                                                   c.direction);
                EXPECT_EQ(result, c.result);
                EXPECT_TRUE(SamePixels(expected, *target));
            }
        }
    }
}

TEST(DibCopies, MirrorDiagonalFollowsTheOppositeTriangle) {
    struct Square {
        int x, y, size;
    };
    for (int bits : {8, 24}) {
        for (const Square& q : {Square{1, 2, 5}, Square{0, 0, 8}, Square{6, 5, 3}, Square{4, 4, 1}}) {
            const int s = q.size - 1;
            for (int corner = 0; corner < 4; ++corner) {
                const bool left = corner % 2 == 0;
                const bool bottom = corner < 2;
                SCOPED_TRACE(testing::Message() << bits << " bit, square " << q.x << "," << q.y << " size " << q.size
                                                << (left ? " left" : " right") << (bottom ? " bottom" : " top"));
                const auto image = MakeImage(bits, 9, 8, SourcePattern);
                const PixelModel before = PixelModel::Of(*image);
                PixelModel expected = before;
                for (int v = 0; v <= s; ++v) {
                    for (int u = 0; u <= s; ++u) {
                        const bool antiDiagonal = left == bottom;  // the diagonal that misses the corner
                        // The replaced triangle is the corner's own side of that diagonal: for the
                        // left-bottom corner, u + v < s.
                        const bool replaced = antiDiagonal ? (bottom ? u + v < s : u + v > s) : (bottom ? v < u : v > u);
                        if (!replaced) continue;
                        // Each replaced pixel takes its reflection across the diagonal. With size
                        // 5 (s = 4) and the left-bottom corner, (1, 0) takes (4, 3). For the
                        // right-bottom corner, which reflects across u = v, (4, 0) takes (0, 4).
                        const int fromU = antiDiagonal ? s - v : v;
                        const int fromV = antiDiagonal ? s - u : u;
                        expected.CopyPixel(q.x + u, q.y + v, before, q.x + fromU, q.y + fromV);
                    }
                }
                // The corner is given in image coordinates, e.g. (x, y) for left-bottom and (x +
                // s, y + s) for right-top; size 1 replaces nothing yet returns 1.
                EXPECT_EQ(image->MirrorDiagonal(q.x, q.y, q.size, left ? q.x : q.x + s, bottom ? q.y : q.y + s), 1);
                EXPECT_TRUE(SamePixels(expected, *image));
            }
        }
    }
    const auto image = MakeImage(8, 9, 8, SourcePattern);
    const PixelModel before = PixelModel::Of(*image);
    EXPECT_EQ(image->MirrorDiagonal(1, 2, 5, 2, 2), 0);   // not a corner
    EXPECT_EQ(image->MirrorDiagonal(1, 2, 5, 1, 5), 0);   // not a corner
    EXPECT_EQ(image->MirrorDiagonal(5, 5, 5, 5, 5), 0);   // over the edge
    EXPECT_EQ(image->MirrorDiagonal(-1, 0, 3, -1, 0), 0); // left of the image
    EXPECT_EQ(image->MirrorDiagonal(0, 0, 0, 0, 0), 0);   // no square
    EXPECT_TRUE(SamePixels(before, *image));
}

TEST(DibCopies, InvertSpan) {
    const auto indexed = MakeImage(8, 5, 2, [](int x, int, int) { return std::array{0, 100, 215, 220, 255}[x]; });
    EXPECT_EQ(indexed->InvertSpan(0, 0, 5), 1);
    const BYTE* row = indexed->GetPixelAddress(0, 0);
    // Each index becomes 215 minus itself, modulo 256: 0 gives 215, 100 gives 115, and 220 gives
    // -5, that is 251.
    EXPECT_EQ(std::vector<int>(row, row + 5), (std::vector<int>{215, 115, 0, 251, 216}));

    const auto wide = MakeImage(24, 3, 2, [](int x, int, int c) { return 10 * x + c; });
    // Each byte of a 24-bit pixel becomes 255 minus itself, only over the span: byte 0 of (1, 1)
    // is 10, so it becomes 245; neighbours keep theirs.
    EXPECT_EQ(wide->InvertSpan(1, 1, 2), 1);
    EXPECT_EQ(wide->GetPixelAddress(1, 1)[0], 245);
    EXPECT_EQ(wide->GetPixelAddress(2, 1)[2], 255 - 22);
    EXPECT_EQ(wide->GetPixelAddress(0, 1)[0], 0);
    EXPECT_EQ(wide->GetPixelAddress(1, 0)[0], 10);

    // Spans past the right end, on rows outside the image, starting left of 0, or of zero length
    // are refused with 0.
    for (auto [x, y, count] : {std::array{3, 0, 3}, std::array{0, 2, 1}, std::array{0, -1, 1}, std::array{-1, 0, 2},
                               std::array{0, 0, 0}}) {
        EXPECT_EQ(indexed->InvertSpan(x, y, count), 0) << x << "," << y << " count " << count;
    }
}

TEST(DibCopies, CopyPixelListUnpacksSignedRowsAndColumns) {
    // Packs a row into the high 16 bits and a column into the low 16, so negative offsets survive
    // as two's complement.
    const auto pack = [](int column, int row) { return static_cast<int>((static_cast<unsigned>(row) << 16) |
                                                                        (static_cast<unsigned>(column) & 0xFFFF)); };
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const auto source = MakeImage(bits, 6, 6, SourcePattern);
        const auto target = MakeImage(bits, 6, 6, TargetPattern);
        PixelModel expected = PixelModel::Of(*target);
        const PixelModel from = PixelModel::Of(*source);
        // Traced: target (3, 3) + (-1, 2) is (2, 5), and source (2, 2) + (-2, 0) is (0, 2). The
        // last target offset (9, 0) lands at x = 12, beyond the 6-wide image.
        const int targetOffsets[] = {pack(0, 0), pack(-1, 2), pack(2, -3), pack(-3, -3), pack(9, 0)};
        const int sourceOffsets[] = {pack(1, 1), pack(-2, 0), pack(0, 2), pack(1, -1), pack(0, 0)};
        // Around target (3, 3) from source (2, 2); the last pair lies outside the target and is skipped.
        expected.CopyPixel(3, 3, from, 3, 3);
        expected.CopyPixel(2, 5, from, 0, 2);
        expected.CopyPixel(5, 0, from, 2, 4);
        expected.CopyPixel(0, 0, from, 3, 1);
        // The call returns 1 even though one pair lies outside, because pairs are skipped one by
        // one.
        EXPECT_EQ(target->CopyPixelList(3, 3, source.get(), 2, 2, 5, targetOffsets, sourceOffsets), 1);
        EXPECT_TRUE(SamePixels(expected, *target));
    }
}

TEST(DibCopies, CopyWhereMaskAndReplaceAllExcept) {
    const auto target = MakeImage(8, 6, 5, TargetPattern);
    const auto source = MakeImage(8, 6, 5, SourcePattern);
    const auto mask = MakeImage(8, 6, 5, [](int x, int y, int) { return (x * y) % 2; });
    PixelModel expected = PixelModel::Of(*target);
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 4; ++x) {
            if ((x * y) % 2 == 1) expected.CopyPixel(x, y, PixelModel::Of(*source), x, y);
        }
    }
    const BYTE key = 1;
    const POINT origin{1, 1};
    // Pixels copy where the mask byte equals the key 1; in the 3 x 2 region from (1, 1), only (1,
    // 1) and (3, 1) have odd x * y.
    EXPECT_EQ(target->CopyWhereMask(source.get(), mask.get(), &origin, 3, 2, &key), 1);
    EXPECT_TRUE(SamePixels(expected, *target));

    const auto smallMask = MakeImage(8, 5, 5, [](int, int, int) { return 1; });
    const auto wideMask = MakeImage(24, 6, 5, [](int, int, int) { return 1; });
    const POINT outside{4, 0};
    // A mask of another size, a 24-bit mask, or a region from x = 4 that reaches past the 6-wide
    // images is refused with 0 and no change.
    EXPECT_EQ(target->CopyWhereMask(source.get(), smallMask.get(), &origin, 3, 2, &key), 0);
    EXPECT_EQ(target->CopyWhereMask(source.get(), wideMask.get(), &origin, 3, 2, &key), 0);
    EXPECT_EQ(target->CopyWhereMask(source.get(), mask.get(), &outside, 3, 2, &key), 0);
    EXPECT_TRUE(SamePixels(expected, *target));

    const auto image = MakeImage(8, 4, 3, [](int x, int y, int) { return (x + y) % 3; });
    const BYTE keep = 1;
    const BYTE value = 9;
    // Every pixel other than keep becomes value: here 0 and 2 turn to 9, while 1 stays.
    EXPECT_EQ(image->ReplaceAllExcept(&keep, &value), 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(*image->GetPixelAddress(x, y), (x + y) % 3 == 1 ? 1 : 9);
    }
}
