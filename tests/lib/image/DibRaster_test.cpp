/*
 * Tests the raster operations of CDib8Bit, and of 24-bit images built by MakeImage: line drawing,
 * rectangle fill, flood fill, box blur, index rotation, thresholds, additive blend, resolution
 * setters and inversion. Each test builds a deterministic image with MakeIndexed, Blank or Noise
 * and snapshots it into a PixelModel. It then works out the expected pixels with an independent
 * reference: the line walk's closed form, a breadth-first fill, a direct average or a plain loop.
 * Finally it runs the method and compares every pixel with SamePixels, so pixels that must stay
 * untouched are checked as well.
 */
#include "tests/lib/image/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<long long, long long>;

// Point k of a walk from (x0, y0) in the direction of (dx, dy) (sign -1: the opposite way): the
// major axis has moved k pixels, the minor one once for every whole major magnitude that the
// error, starting at half of it, has gathered.
Point WalkPoint(long long x0, long long y0, long long dx, long long dy, long long k, int sign) {
    // The larger magnitude picks the major axis; ties go to x, so a 45-degree line steps both axes
    // on every k.
    const long long ax = std::llabs(dx);
    const long long ay = std::llabs(dy);
    // Multiplying the step by sign mirrors the walk through its start, which lets callers pass a
    // negative k as its magnitude with sign -1.
    const long long sx = (dx < 0 ? -1 : 1) * sign;
    const long long sy = (dy < 0 ? -1 : 1) * sign;
    // Example: dx 99, dy 59, k 10 gives y0 + (49 + 590) / 99 = y0 + 6, so the point is (x0 + 10,
    // y0 + 6). At k = ax the error term adds exactly ay, so the walk lands on the end point.
    // Callers must not pass dx = dy = 0, because the division by ax would then divide by zero.
    if (ax >= ay) return {x0 + sx * k, y0 + sy * ((ax / 2 + k * ay) / ax)};
    return {x0 + sx * ((ay / 2 + k * ax) / ay), y0 + sy * k};
}

std::unique_ptr<CDib8Bit> Blank(int width, int height) {
    // Every pixel gets index 0, so any nonzero pixel after a call was written by that call.
    return MakeIndexed(width, height, [](int, int) { return 0; });
}

std::unique_ptr<CDib8Bit> Noise(int width, int height, unsigned seed, int levels = 256) {
    std::mt19937 random(seed);
    // The generator is seeded, so a given seed always yields the same image. A small levels value
    // such as 3 makes many equal neighbours, which gives winding regions for the fill tests.
    return MakeIndexed(width, height, [&](int, int) { return static_cast<int>(random() % levels); });
}

// The pixels reachable from (x, y) through 4-neighbours holding oldIndex become newIndex.
PixelModel ExpectedFill(PixelModel model, int x, int y, BYTE oldIndex, BYTE newIndex) {
    // The model is taken by value, so the caller's snapshot stays as it was.
    std::deque<Point> queue{{x, y}};
    *model.At(x, y) = newIndex;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        for (const Point& next : {Point{px + 1, py}, Point{px - 1, py}, Point{px, py + 1}, Point{px, py - 1}}) {
            // Only the four edge neighbours are followed, so regions that touch only at a corner
            // stay apart.
            if (model.Inside(next.first, next.second) && *model.At(next.first, next.second) == oldIndex) {
                *model.At(next.first, next.second) = newIndex;
                queue.push_back(next);
            }
        }
    }
    return model;
}

// Whether (u, v) of a square of side s + 1 lies between the corner and the diagonal that misses it.
bool InCornerTriangle(int u, int v, int s, bool left, bool bottom) {
    // When left equals bottom the corner lies at (0, 0) or (s, s), and the anti-diagonal u + v = s
    // misses it. The strict comparisons leave the diagonal itself out. With s = 4 at (0, 0), the
    // pixel (1, 2) is inside and (2, 2) is not.
    if (left == bottom) return bottom ? u + v < s : u + v > s;
    // The corners (s, 0) and (0, s) are cut off by the main diagonal u = v instead.
    return bottom ? v < u : v > u;
}

}  // namespace

TEST(DibRaster, DrawLineMatchesTheReferenceWalk) {
    struct Line {
        int x0, y0, x1, y1;
    };
    const Line lines[] = {
        {-5, 3, 400, 3},   // clamped at both ends: the whole row
        {10, 10, 10, 10},  // one pixel
        {0, 0, 99, 59},    {99, 0, 0, 59}, {20, 50, 25, 2}, {5, 40, 90, 35}, {50, -30, 50, 200}, {3, 7, 10, 10},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1);
        const auto image = Blank(100, 60);
        PixelModel expected = PixelModel::Of(*image);
        // DrawLine is expected to clamp each end point into the 100 x 60 image before drawing, so
        // {-5, 3, 400, 3} covers columns 0 to 99 of row 3.
        const long long x0 = std::clamp(l.x0, 0, 99), y0 = std::clamp(l.y0, 0, 59);
        const long long x1 = std::clamp(l.x1, 0, 99), y1 = std::clamp(l.y1, 0, 59);
        // One pixel is plotted for each unit along the major axis, both ends included, so a line
        // has steps + 1 pixels.
        const long long steps = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
        for (long long k = 0; k <= steps; ++k) {
            // A single-pixel line is handled on its own, because WalkPoint would divide by zero
            // when dx and dy are both 0.
            const Point p = steps == 0 ? Point{x0, y0} : WalkPoint(x0, y0, x1 - x0, y1 - y0, k, 1);
            *expected.At(p.first, p.second) = 9;
        }
        // Checks that the reference walk itself reaches the clamped end point, so the comparison
        // below tests the whole line.
        EXPECT_EQ(*expected.At(x1, y1), 9);
        const BYTE value = 9;
        EXPECT_EQ(image->DrawLine(l.x0, l.y0, l.x1, l.y1, 1, &value), 1);
        EXPECT_TRUE(SamePixels(expected, *image));
    }
    // A default-constructed image has no pixels, and drawing on it must report 0.
    CDib8Bit empty;
    const BYTE value = 9;
    EXPECT_EQ(empty.DrawLine(0, 0, 5, 5, 1, &value), 0);
}

TEST(DibRaster, DrawLineClippedDrawsTheWholeChord) {
    struct Case {
        int x0, y0, x1, y1, rectX, rectY, rectWidth, rectHeight, result;
    };
    const Case cases[] = {
        {10, 20, 30, 20, 0, 0, 100, 60, 1},    // the whole row of the image
        {0, 0, 7, 3, 20, 10, 50, 30, 1},       // enters from outside
        {40, 25, 41, 35, 20, 10, 50, 30, 1},   // steep, both ways out of the rectangle
        {60, 30, 55, 33, 20, 10, 50, 30, 1},   // left and up
        {0, 59, 10, 59, 20, 10, 50, 30, 1},    // misses the rectangle
        {30, 30, 30, 30, 20, 10, 50, 30, 1},   // equal points: the point alone
        {10, 20, 30, 20, 0, 0, 101, 60, 0},    // one pixel past the image
        {10, 20, 30, 20, -1, 0, 50, 50, 0},    // left of the image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1 << " in "
                                        << c.rectX << "," << c.rectY << " " << c.rectWidth << "x" << c.rectHeight);
        const auto image = Blank(100, 60);
        PixelModel expected = PixelModel::Of(*image);
        const auto inRect = [&](const Point& p) {
            return p.first >= c.rectX && p.first < c.rectX + c.rectWidth && p.second >= c.rectY &&
                   p.second < c.rectY + c.rectHeight;
        };
        // Equal end points give no direction to extend, so only that pixel is expected.
        if (c.result == 1 && c.x0 == c.x1 && c.y0 == c.y1) {
            *expected.At(c.x0, c.y0) = 9;
        } else if (c.result == 1) {
            // Walking 300 pixels both ways from the start is far more than the 100 x 60 image
            // needs. The expected line is therefore the whole infinite chord through the start and
            // end, kept only where it lies inside the rectangle, not just the segment between the
            // two points.
            for (long long k = -300; k <= 300; ++k) {
                // A negative k walks backwards: its magnitude is passed with sign -1.
                const Point p = WalkPoint(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0, std::llabs(k), k < 0 ? -1 : 1);
                if (inRect(p)) *expected.At(p.first, p.second) = 9;
            }
        }
        const BYTE value = 9;
        EXPECT_EQ(image->DrawLineClipped(c.x0, c.y0, c.x1, c.y1, c.rectX, c.rectY, c.rectWidth, c.rectHeight, &value),
                  c.result);
        EXPECT_TRUE(SamePixels(expected, *image));
    }
}

TEST(DibRaster, DrawLineClippedFromFarAwayDrawsTheWalksPixels) {
    // Lines from far outside, aimed at a point of the image or anywhere: the pixels must be those
    // the walk from the far start would plot, which are found here column by column (row by row
    // for steep lines) from the walk's closed form.
    std::mt19937 random(19);
    const auto uniform = [&](long long lo, long long hi) {
        return std::uniform_int_distribution<long long>(lo, hi)(random);
    };
    const int width = 100;
    const int height = 60;
    for (int i = 0; i < 300; ++i) {
        // One start in three is near (within 2000); the others are up to 2e8 away, which stresses
        // the arithmetic. In WalkPoint, k times the minor magnitude then stays near 4e16, well
        // within long long.
        const long long far = i % 3 == 0 ? 2000 : 200000000;
        const long long x0 = uniform(-far, far);
        const long long y0 = uniform(-far, far);
        long long x1 = uniform(0, width - 1);
        long long y1 = uniform(0, height - 1);
        // Here the end point sits next to the far start, so most of these lines never cross the
        // image.
        if (i % 4 == 3) {  // any direction, mostly missing
            x1 = x0 + uniform(-50, 50);
            y1 = y0 + uniform(-50, 50);
        }
        // Identical points have no direction, and WalkPoint would divide by zero on them.
        if (x0 == x1 && y0 == y1) continue;
        const int rectX = static_cast<int>(uniform(0, width - 1));
        const int rectY = static_cast<int>(uniform(0, height - 1));
        // The width is capped at width - rectX, so the rectangle always lies inside the image and
        // DrawLineClipped is expected to accept it.
        const int rectWidth = static_cast<int>(uniform(1, width - rectX));
        const int rectHeight = static_cast<int>(uniform(1, height - rectY));
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1 << " in " << rectX << ","
                                        << rectY << " " << rectWidth << "x" << rectHeight);
        const auto image = Blank(width, height);
        PixelModel expected = PixelModel::Of(*image);
        const long long dx = x1 - x0;
        const long long dy = y1 - y0;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const long long start = xMajor ? x0 : y0;
        // step is the walk's direction along the major axis, so k = (m - start) * step is the walk
        // index whose major coordinate equals m.
        const long long step = (xMajor ? dx : dy) < 0 ? -1 : 1;
        // Going from one before the first column or row to one past the last gives each major
        // coordinate exactly one walk point; inRect discards the points outside the rectangle.
        for (long long m = -1; m <= (xMajor ? width : height); ++m) {
            const long long k = (m - start) * step;
            const Point p = WalkPoint(x0, y0, dx, dy, std::llabs(k), k < 0 ? -1 : 1);
            if (p.first >= rectX && p.first < rectX + rectWidth && p.second >= rectY &&
                p.second < rectY + rectHeight) {
                *expected.At(p.first, p.second) = 9;
            }
        }
        const BYTE value = 9;
        // ASSERT stops the loop at the first failing line, so a bad case is not followed by up to
        // 299 more failures.
        ASSERT_EQ(image->DrawLineClipped(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                                         static_cast<int>(y1), rectX, rectY, rectWidth, rectHeight, &value),
                  1);
        ASSERT_TRUE(SamePixels(expected, *image));
    }
}

TEST(DibRaster, FillRectangleClipsToTheImage) {
    struct Case {
        int x, y, width, height, result;
    };
    const Case cases[] = {
        {-10, -10, 20, 20, 1}, {5, 5, 100, 100, 1}, {29, 19, 1, 1, 1},
        {30, 0, 5, 5, 0},   // at the width
        {-5, 3, 5, 2, 0},   // ends at column 0
        {0, 20, 5, 5, 0},   // at the height
        {2, 2, 0, 5, 0},    // no width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        // Noise rather than a blank image makes pixels outside the rectangle distinguishable, so
        // overfilling is caught.
        const auto image = Noise(30, 20, 1);
        PixelModel expected = PixelModel::Of(*image);
        // The reference fills the requested rectangle and drops pixels outside the image. A case
        // returns 0 when no pixel lands inside: {-5, 3, 5, 2} covers columns -5 to -1, and zero
        // width covers nothing.
        for (int y = c.y; y < c.y + c.height; ++y) {
            for (int x = c.x; x < c.x + c.width; ++x) {
                if (expected.Inside(x, y)) *expected.At(x, y) = 77;
            }
        }
        const BYTE value = 77;
        EXPECT_EQ(image->FillRectangle(c.x, c.y, c.width, c.height, &value), c.result);
        EXPECT_TRUE(SamePixels(expected, *image));
    }
}

TEST(DibRaster, FloodFillRefusals) {
    // With three levels the start pixel holds at most 2, so held + 1 below does not wrap and is
    // surely a different index.
    const auto image = Noise(10, 10, 2, 3);
    const PixelModel before = PixelModel::Of(*image);
    const BYTE held = *image->GetPixelAddress(4, 4);
    // Each call must be refused: x -1 is left of the image, y 10 equals the height, the old and
    // new indices are equal, and the start pixel does not hold the given old index.
    EXPECT_EQ(image->FloodFill(-1, 4, held, 9), 0);
    EXPECT_EQ(image->FloodFill(4, 10, held, 9), 0);
    EXPECT_EQ(image->FloodFill(4, 4, held, held), 0);
    EXPECT_EQ(image->FloodFill(4, 4, static_cast<BYTE>(held + 1), 9), 0);
    EXPECT_TRUE(SamePixels(before, *image));
}

TEST(DibRaster, FloodFillTakesExactlyThe4ConnectedRegion) {
    // A diagonal wall: the two halves touch only at corners, so the fill must not cross.
    const auto diagonal = MakeIndexed(8, 8, [](int x, int y) { return x + y == 7 ? 1 : 0; });
    EXPECT_EQ(diagonal->FloodFill(0, 0, 0, 5), 1);
    for (int y = 0; y < 8; ++y) {
        // Pixels above the wall (x + y < 7) are filled, the wall keeps 1, and the other side keeps
        // 0.
        for (int x = 0; x < 8; ++x) EXPECT_EQ(*diagonal->GetPixelAddress(x, y), x + y < 7 ? 5 : x + y == 7 ? 1 : 0);
    }

    // Scattered walls, so that regions touch the borders and wind around; the bounds reported
    // are those of the pixels that changed.
    for (unsigned seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        const auto image = Noise(64, 48, seed, 3);
        // The start points vary with the seed, so some fills start near the borders.
        const int x = static_cast<int>(seed * 11 % 64);
        const int y = static_cast<int>(seed * 7 % 48);
        const BYTE held = *image->GetPixelAddress(x, y);
        const PixelModel before = PixelModel::Of(*image);
        const PixelModel expected = ExpectedFill(before, x, y, held, 200);
        RECT filled{};
        EXPECT_EQ(image->FloodFill(x, y, held, 200, &filled), 1);
        EXPECT_TRUE(SamePixels(expected, *image));
        // The bounds start inverted so the first changed pixel sets them. Right and bottom are one
        // past the last changed column and row, matching the RECT that FloodFill is expected to
        // report.
        RECT changed{64, 48, 0, 0};
        for (int v = 0; v < 48; ++v) {
            for (int u = 0; u < 64; ++u) {
                if (*before.At(u, v) == *expected.At(u, v)) continue;
                changed = {std::min<LONG>(changed.left, u), std::min<LONG>(changed.top, v),
                           std::max<LONG>(changed.right, u + 1), std::max<LONG>(changed.bottom, v + 1)};
            }
        }
        EXPECT_EQ(std::tie(filled.left, filled.top, filled.right, filled.bottom),
                  std::tie(changed.left, changed.top, changed.right, changed.bottom));
    }
}

TEST(DibRaster, FloodFillOfLargeRegions) {
    // A serpentine corridor through a 1000 x 1000 picture: walls on odd rows with a gap at
    // alternating ends.
    const auto maze = MakeIndexed(1000, 1000, [](int x, int y) {
        if (y % 2 == 0) return 0;
        // Odd rows are walls with one gap, at column 999 when (y / 2) is even and at column 0
        // otherwise. Rows 1 and 3, for example, open at opposite ends, so the single corridor
        // zigzags through about half a million pixels.
        return (y / 2) % 2 == 0 ? (x == 999 ? 0 : 1) : (x == 0 ? 0 : 1);
    });
    const PixelModel expected = ExpectedFill(PixelModel::Of(*maze), 0, 0, 0, 3);
    EXPECT_EQ(maze->FloodFill(0, 0, 0, 3), 1);
    EXPECT_TRUE(SamePixels(expected, *maze));
    // Row 998 is the last open row, reached only after the whole corridor has been followed.
    EXPECT_EQ(*maze->GetPixelAddress(500, 998), 3);

    // Columns beyond 16 bits are reached as they are.
    const auto wide = Blank(70000, 3);
    EXPECT_EQ(wide->FloodFill(69999, 2, 0, 7), 1);
    EXPECT_EQ(wide->GetMaxIndexUsed(), 7);
    BYTE lowest = 0;
    BYTE highest = 0;
    // Blank holds only 0, so the smallest index above 0 being 7 shows that the fill wrote 7 and no
    // other nonzero value.
    wide->GetIndexRangeAbove(0, &lowest, &highest);
    EXPECT_EQ(lowest, 7);
}

TEST(DibRaster, BoxBlurMatchesTheDirectAverage) {
    struct Shape {
        int width, height;
    };
    for (int size : {2, 4, 8, 16, 32}) {
        // Images smaller than the box count everything outside as pad too.
        for (const Shape shape : {Shape{40, 37}, Shape{5, 3}, Shape{33, 1}, Shape{1, 40}}) {
            for (const BYTE pad : {BYTE{0}, BYTE{52}, BYTE{255}}) {
                SCOPED_TRACE(testing::Message() << "size " << size << " on " << shape.width << "x" << shape.height
                                                << " pad " << int{pad});
                const auto image = Noise(shape.width, shape.height, static_cast<unsigned>(size + pad));
                const PixelModel before = PixelModel::Of(*image);
                PixelModel expected = before;
                // The window covers size columns and rows, from n - 1 before the pixel to n after
                // it. For size 4 that is x - 1 to x + 2.
                const int n = size / 2;
                // shift becomes log2 of size * size, so the shift below floors the sum divided by
                // the box area; size 4 gives a shift of 4, that is, a division by 16.
                int shift = 0;
                while ((1 << shift) < size * size) ++shift;
                for (int y = 0; y < shape.height; ++y) {
                    for (int x = 0; x < shape.width; ++x) {
                        int sum = 0;
                        // The average is built from the untouched snapshot, so BoxBlur must not
                        // see its own partial output. Positions outside the image count as pad.
                        for (int v = y - n + 1; v <= y + n; ++v) {
                            for (int u = x - n + 1; u <= x + n; ++u) sum += before.Inside(u, v) ? *before.At(u, v) : pad;
                        }
                        *expected.At(x, y) = static_cast<BYTE>(sum >> shift);
                    }
                }
                EXPECT_EQ(image->BoxBlur(size, pad), 1);
                EXPECT_TRUE(SamePixels(expected, *image));
            }
        }
    }
}

TEST(DibRaster, BoxBlurRefusesOtherSizes) {
    const auto image = Noise(40, 40, 3);
    const PixelModel before = PixelModel::Of(*image);
    // Only the sizes 2 to 32 are accepted in the test above; 1 and 64 are refused along with
    // negative, zero and odd sizes, and the image is left unchanged.
    for (int size : {-2, 0, 1, 3, 6, 64}) EXPECT_EQ(image->BoxBlur(size, 0), 0) << size;
    EXPECT_TRUE(SamePixels(before, *image));
    CDib8Bit empty;
    EXPECT_EQ(empty.BoxBlur(4, 0), 0);
}

TEST(DibRaster, ShiftIndicesRotatesWithinTheRange) {
    struct Case {
        int delta, lo, hi;
        bool refused;
    };
    const Case cases[] = {
        {-1, 1, 255, false}, {1000, 0, 255, false}, {3, 10, 20, false}, {-7, 100, 100, false}, {-300, 0, 99, false},
        {5, 20, 10, true},   {1, -1, 255, true},    {1, 0, 256, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " in " << c.lo << ".." << c.hi);
        // x + 16 * y gives each index from 0 to 255 exactly once, so every value's mapping is
        // checked.
        const auto image = MakeIndexed(16, 16, [](int x, int y) { return x + 16 * y; });
        PixelModel expected = PixelModel::Of(*image);
        if (!c.refused) {
            const int range = c.hi - c.lo + 1;
            for (BYTE& v : expected.pixels) {
                // Values inside lo to hi rotate by delta modulo the range length; the second
                // modulo keeps negative deltas in range. Example: delta -1 in 1 to 255 maps 1 to 1
                // + ((0 - 1) % 255 + 255) % 255 = 255. Refused cases (lo above hi, lo below 0, hi
                // above 255) must leave every pixel as it was.
                if (v >= c.lo && v <= c.hi) v = static_cast<BYTE>(c.lo + ((v - c.lo + c.delta) % range + range) % range);
            }
        }
        image->ShiftIndices(c.delta, c.lo, c.hi);
        EXPECT_TRUE(SamePixels(expected, *image));
    }
    // Index 0 lies outside 1 to 255 and must not move; 1 wraps to 255, and 255 becomes 254.
    const auto image = MakeIndexed(3, 1, [](int x, int) { return std::array{0, 1, 255}[x]; });
    image->ShiftIndices(-1, 1, 255);
    EXPECT_EQ(*image->GetPixelAddress(0, 0), 0);
    EXPECT_EQ(*image->GetPixelAddress(1, 0), 255);
    EXPECT_EQ(*image->GetPixelAddress(2, 0), 254);
}

TEST(DibRaster, ThresholdsAndIndexRanges) {
    const auto values = [](int x, int y) { return std::array{0, 10, 50, 51, 100, 101, 200, 255}[(x + 3 * y) % 8]; };
    auto image = MakeIndexed(8, 5, values);
    BYTE lowest = 0;
    BYTE highest = 0;
    image->GetIndexRangeAbove(50, &lowest, &highest);
    EXPECT_EQ(lowest, 51);
    EXPECT_EQ(highest, 255);
    EXPECT_EQ(image->GetMaxIndexUsed(), 255);

    // Both thresholds are strict: ReplaceAbove leaves 100 as it is, and ReplaceBelow leaves 50 as
    // it is, as does GetIndexRangeAbove, which reported 51 as the lowest index above 50.
    image->ReplaceAbove(100, 7);
    const auto below = MakeIndexed(8, 5, values);
    below->ReplaceBelow(50, 9);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int v = values(x, y);
            EXPECT_EQ(*image->GetPixelAddress(x, y), v > 100 ? 7 : v);
            EXPECT_EQ(*below->GetPixelAddress(x, y), v < 50 ? 9 : v);
        }
    }

    image = Blank(9, 4);
    image->GetIndexRangeAbove(0, &lowest, &highest);
    // When no pixel is above the threshold, lowest stays at 255 and highest at 0.
    EXPECT_EQ(lowest, 255);
    EXPECT_EQ(highest, 0);
    CDib8Bit empty;
    EXPECT_EQ(empty.GetMaxIndexUsed(), 0);
}

TEST(DibRaster, AddBlendAddsModulo256ClippedAgainstBoth) {
    struct Rect {
        int x, y, width, height, sourceX, sourceY;
    };
    for (const Rect& r : {Rect{0, 0, 7, 9, 0, 0}, Rect{-3, 2, 20, 20, 1, -1}, Rect{8, 6, 5, 5, 5, 7}}) {
        const auto source = MakeIndexed(7, 9, [](int x, int y) { return 37 * x + 11 * y; });
        const auto target = MakeIndexed(10, 8, [](int x, int y) { return 200 + x + y; });
        PixelModel expected = PixelModel::Of(*target);
        const PixelModel from = PixelModel::Of(*source);
        for (int i = 0; i < r.height; ++i) {
            for (int k = 0; k < r.width; ++k) {
                // An offset counts only when both its target and source pixels exist. For {8, 6,
                // 5, 5, 5, 7} that is a 2 x 2 block. The BYTE addition wraps modulo 256.
                if (expected.Inside(r.x + k, r.y + i) && from.Inside(r.sourceX + k, r.sourceY + i)) {
                    *expected.At(r.x + k, r.y + i) += *from.At(r.sourceX + k, r.sourceY + i);
                }
            }
        }
        EXPECT_EQ(target->AddBlend(r.x, r.y, r.width, r.height, source.get(), r.sourceX, r.sourceY), 1);
        EXPECT_TRUE(SamePixels(expected, *target));
    }
}

TEST(DibRaster, ResolutionSettersReachCopiesToo) {
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const auto image = MakeImage(bits, 4, 4, [](int, int, int) { return 0; });
        // A value of 30 is not kept: the setter returns 5906 and the getter reports it, while 3000
        // is stored as given.
        EXPECT_EQ(image->SetXPelsPerMeter(30), 5906);
        EXPECT_EQ(image->SetYPelsPerMeter(3000), 3000);
        EXPECT_EQ(image->GetXPelsPerMeter(), 5906);
        EXPECT_EQ(image->GetYPelsPerMeter(), 3000);
        // The clone must carry the resolution that was set on the original.
        EXPECT_EQ(image->Clone()->GetYPelsPerMeter(), 3000);
    }
    CDib8Bit empty;
    EXPECT_EQ(empty.SetXPelsPerMeter(3000), 0);
    // An empty image refuses the setter with 0 and still reports 5906.
    EXPECT_EQ(empty.GetXPelsPerMeter(), 5906);
}

TEST(DibRaster, InvertRectangleAndTriangle) {
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        // Inversion is base minus each byte, with base depending on the bit depth as tested here;
        // model.bytes is the number of bytes per pixel.
        const BYTE base = bits == 8 ? 215 : 255;
        const auto invert = [&](PixelModel& model, int x, int y) {
            for (int c = 0; c < model.bytes; ++c) model.At(x, y)[c] = static_cast<BYTE>(base - model.At(x, y)[c]);
        };
        auto image = MakeImage(bits, 10, 8, [](int x, int y, int c) { return x * 20 + y + c; });
        PixelModel expected = PixelModel::Of(*image);
        // InvertRectangle(-2, 3, 5, 10) is clipped to columns 0 to 2 and rows 3 to 7 of the 10 x 8
        // image.
        for (int y = 3; y < 8; ++y) {
            for (int x = 0; x < 3; ++x) invert(expected, x, y);
        }
        EXPECT_EQ(image->InvertRectangle(-2, 3, 5, 10), 1);
        // A rectangle starting at column 10, the image width, covers no pixel and is refused.
        EXPECT_EQ(image->InvertRectangle(10, 0, 3, 3), 0);
        EXPECT_TRUE(SamePixels(expected, *image));

        for (int corner = 0; corner < 4; ++corner) {
            const bool left = corner % 2 == 0;
            const bool bottom = corner < 2;
            // The image is rebuilt for each corner, so inversions from earlier corners do not pile
            // up.
            image = MakeImage(bits, 10, 8, [](int x, int y, int c) { return x * 20 + y + c; });
            expected = PixelModel::Of(*image);
            for (int v = 0; v < 5; ++v) {
                for (int u = 0; u < 5; ++u) {
                    if (InCornerTriangle(u, v, 4, left, bottom)) invert(expected, 2 + u, 1 + v);
                }
            }
            // The square at (2, 1) with side 5 has its corners at x 2 or 6 and y 1 or 5. The last
            // two arguments name the corner whose triangle, without the diagonal, is inverted.
            EXPECT_EQ(image->InvertTriangleOfSquare(2, 1, 5, left ? 2 : 6, bottom ? 1 : 5), 1);
            EXPECT_TRUE(SamePixels(expected, *image)) << "corner " << corner;
        }
        const PixelModel before = PixelModel::Of(*image);
        // These are refused: (3, 1) is not a corner, a square at (6, 4) with side 5 goes past the
        // 10 x 8 image, and side 0 is empty. None of them may change a pixel.
        EXPECT_EQ(image->InvertTriangleOfSquare(2, 1, 5, 3, 1), 0);
        EXPECT_EQ(image->InvertTriangleOfSquare(6, 4, 5, 6, 4), 0);
        EXPECT_EQ(image->InvertTriangleOfSquare(2, 1, 0, 2, 1), 0);
        EXPECT_TRUE(SamePixels(before, *image));
    }
}
