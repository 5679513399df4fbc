// The Pen's stroke renderer, the colour a stroke starts with and the brushes it stamps.
#include "paint/tools/BlackHoleDib.h"
#include "paint/tools/PenStroke.h"
#include "paint/tools/SolDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every canvas starts filled with this value, so any pixel still holding it after a stroke was not
// drawn.
constexpr BYTE kBackground = 7;

// CreateDib is expected to return 0 on success, and the fill then sets every pixel to kBackground,
// so tests can build an expected image the same way and compare whole canvases.
std::unique_ptr<CDib8Bit> Canvas(int width, int height) {
    auto image = std::make_unique<CDib8Bit>();
    EXPECT_EQ(image->CreateDib(width, height, 0, 0, nullptr), 0);
    const BYTE value = kBackground;
    image->FillRectangle(0, 0, width, height, &value);
    return image;
}

struct Pixel {
    int x;
    int y;
    int value;
};

// A row of values from (x, y) to the right.
std::vector<Pixel> Row(int x, int y, const std::vector<int>& values) {
    std::vector<Pixel> pixels;
    for (const int value : values) pixels.push_back({x++, y, value});
    return pixels;
}

// The work image is the scratch buffer DrawStroke needs for brush stamping; the static_cast relies
// on an 8-bit brush's compatible image being a CDib8Bit.
std::unique_ptr<CDib8Bit> WorkFor(const CDib8Bit& brush) {
    std::unique_ptr<CDib> work = brush.CreateCompatible(0, 0);
    return std::unique_ptr<CDib8Bit>(static_cast<CDib8Bit*>(work.release()));
}

}  // namespace

// Single pixels on a 10 x 10 canvas; every pixel not listed keeps the background.
TEST(DrawStroke, Segments) {
    struct Case {
        const char* name;
        POINT from;
        POINT to;
        int color;
        int pixelsPerColor;
        int step;
        int count;  // -1: no counter
        std::vector<Pixel> drawn;
        int colorAfter;
        int countAfter;
    };
    // The rows follow one counting rule: the first pixel keeps the current colour, and each later
    // pixel bumps count, advancing the colour and resetting count to 0 once count reaches
    // pixelsPerColor. With count 2 and run 3, one more 40 is drawn, then 41 three times, leaving
    // count 2. A count of 500 advances on the second pixel. Zero is skipped both ways (255 to 1, 1
    // to 255). Off-canvas pixels do not count, so x = 0 keeps colour 1 although the line starts at
    // x = -5.
    const Case cases[] = {
        {"single point", {3, 3}, {3, 3}, 5, 1, 1, 0, {{3, 3, 5}}, 5, 0},
        {"run wraps 255 to 1", {0, 2}, {9, 2}, 254, 3, 1, 0, Row(0, 2, {254, 254, 254, 255, 255, 255, 1, 1, 1, 2}), 2,
         0},
        {"run goes on from the count", {0, 2}, {3, 2}, 40, 3, 1, 2, Row(0, 2, {40, 41, 41, 41}), 41, 2},
        {"backwards wraps 1 to 255", {0, 0}, {3, 0}, 2, 1, -1, 0, Row(0, 0, {2, 1, 255, 254}), 254, 0},
        {"right to left", {9, 5}, {6, 5}, 10, 1, 1, 0, Row(6, 5, {13, 12, 11, 10}), 13, 0},
        {"eraser", {2, 8}, {5, 8}, 0, 1, 1, 0, Row(2, 8, {0, 0, 0, 0}), 0, 0},
        {"solid colour", {0, 1}, {9, 1}, 99, kSolidColorRun, 1, 0, Row(0, 1, std::vector<int>(10, 99)), 99, 9},
        {"ends off the picture", {-5, 4}, {30, 4}, 1, 5, 1, 0, Row(0, 4, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}), 2, 4},
        {"steep line",
         {1, 0},
         {3, 9},
         1,
         1,
         1,
         0,
         {{1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {2, 3, 4}, {2, 4, 5}, {2, 5, 6}, {2, 6, 7}, {3, 7, 8}, {3, 8, 9}, {3, 9, 10}},
         10,
         0},
        {"steep line downwards", {4, 9}, {4, 7}, 30, 2, 1, 0, {{4, 9, 30}, {4, 8, 30}, {4, 7, 31}}, 31, 0},
        {"shallow line rounds", {0, 0}, {4, 1}, 3, 1, 1, 0, {{0, 0, 3}, {1, 0, 4}, {2, 1, 5}, {3, 1, 6}, {4, 1, 7}}, 7,
         0},
        {"no counter", {0, 6}, {4, 6}, 5, 2, 1, -1, Row(0, 6, {5, 5, 6, 6, 7}), 7, -1},
        {"run longer than the speed ends", {0, 3}, {2, 3}, 9, 3, 1, 500, Row(0, 3, {9, 10, 10}), 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = Canvas(10, 10);
        auto expected = Canvas(10, 10);
        // The expected image is the background with only the listed pixels overwritten, so any
        // stray pixel on the canvas fails SamePixels.
        for (const Pixel& p : c.drawn) *expected->GetPixelAddress(p.x, p.y) = static_cast<BYTE>(p.value);
        auto color = static_cast<BYTE>(c.color);
        int count = c.count;
        // A null counter still runs from 0 within the call: the "no counter" case gives 5,5,6,6,7,
        // and count stays at -1 because nothing is written to it.
        DrawStroke(canvas.get(), c.from.x, c.from.y, c.to.x, c.to.y, &color, c.pixelsPerColor, c.step,
                   c.count < 0 ? nullptr : &count, nullptr, nullptr);
        EXPECT_TRUE(SamePixels(*canvas, *expected));
        EXPECT_EQ(color, c.colorAfter);
        EXPECT_EQ(count, c.countAfter);
    }
}

// The split point (26, 19) is the midpoint of (2, 3) to (50, 35). Since a segment's first pixel
// never advances the colour, the joint pixel is counted once and the two halves should match one
// stroke in pixels, colour and count.
TEST(DrawStroke, JoinedSegmentsEqualOneSegment) {
    const auto brush = MakeBrush(3, true, true, false, 256);
    ASSERT_NE(brush, nullptr);
    for (const bool withBrush : {false, true}) {
        SCOPED_TRACE(withBrush ? "brush" : "pixels");
        const auto work = WorkFor(*brush);
        const CDib8Bit* useBrush = withBrush ? brush.get() : nullptr;
        auto whole = Canvas(60, 40);
        BYTE color = 250;
        int count = 1;
        // Starting at colour 250 with runs of 4 makes the stroke cross the 255 to 1 wrap.
        DrawStroke(whole.get(), 2, 3, 50, 35, &color, 4, 1, &count, useBrush, work.get());

        auto joined = Canvas(60, 40);
        BYTE joinedColor = 250;
        int joinedCount = 1;
        DrawStroke(joined.get(), 2, 3, 26, 19, &joinedColor, 4, 1, &joinedCount, useBrush, work.get());
        DrawStroke(joined.get(), 26, 19, 50, 35, &joinedColor, 4, 1, &joinedCount, useBrush, work.get());
        EXPECT_TRUE(SamePixels(*joined, *whole));
        EXPECT_EQ(joinedColor, color);
        EXPECT_EQ(joinedCount, count);
    }
}

// A radius-2 brush stamped once at (10, 10) should cover exactly the pixels with dx² + dy² ≤ 4 in
// colour 200 and leave the rest of the 7 x 7 square as background.
TEST(DrawStroke, BrushStampsItsDiscInTheStrokesColour) {
    const auto brush = MakeBrush(2, true, true, false, 256);
    ASSERT_NE(brush, nullptr);
    const auto work = WorkFor(*brush);
    auto canvas = Canvas(20, 20);
    BYTE color = 200;
    DrawStroke(canvas.get(), 10, 10, 10, 10, &color, 1, 1, nullptr, brush.get(), work.get());
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int expected = dx * dx + dy * dy <= 4 ? 200 : kBackground;
            EXPECT_EQ(*canvas->GetPixelAddress(10 + dx, 10 + dy), expected) << dx << ", " << dy;
        }
    }

    // Clipped at the picture's corner.
    BYTE corner = 33;
    // At (0, 0) the disc is clipped to the canvas: (2, 0) is at distance 2 and is painted, while
    // (2, 2) is at distance² 8, outside the disc.
    DrawStroke(canvas.get(), 0, 0, 0, 0, &corner, 1, 1, nullptr, brush.get(), work.get());
    EXPECT_EQ(*canvas->GetPixelAddress(0, 0), 33);
    EXPECT_EQ(*canvas->GetPixelAddress(2, 0), 33);
    EXPECT_EQ(*canvas->GetPixelAddress(2, 2), kBackground);
}

// The eraser brush sweeps a radius-5 disc along the segment from x = 12 to 16, so pixels reach x =
// 21 and y = 20 but not one further, and the colour stays 0.
TEST(DrawStroke, EraserBrushClearsItsDiscOnly) {
    const auto brush = MakeBrush(5, true, true, true, 256);
    ASSERT_NE(brush, nullptr);
    const auto work = WorkFor(*brush);
    auto canvas = Canvas(30, 30);
    BYTE color = 0;
    DrawStroke(canvas.get(), 12, 15, 16, 15, &color, 1, 1, nullptr, brush.get(), work.get());
    EXPECT_EQ(color, 0);
    EXPECT_EQ(*canvas->GetPixelAddress(14, 15), 0);
    EXPECT_EQ(*canvas->GetPixelAddress(21, 15), 0);
    EXPECT_EQ(*canvas->GetPixelAddress(22, 15), kBackground);
    EXPECT_EQ(*canvas->GetPixelAddress(14, 20), 0);
    EXPECT_EQ(*canvas->GetPixelAddress(14, 21), kBackground);
    EXPECT_EQ(*canvas->GetPixelAddress(0, 0), kBackground);
}

// A 5 x 5 work image does not fit the radius-4 brush, so DrawStroke falls back to single pixels,
// coloured 50, 51, 52 because each pixel starts a new run of 1.
TEST(DrawStroke, WithoutAMatchingWorkImageDrawsPixels) {
    const auto brush = MakeBrush(4, true, true, false, 256);
    ASSERT_NE(brush, nullptr);
    auto wrongSize = Canvas(5, 5);
    auto canvas = Canvas(20, 20);
    BYTE color = 50;
    DrawStroke(canvas.get(), 10, 10, 12, 10, &color, 1, 1, nullptr, brush.get(), wrongSize.get());
    auto expected = Canvas(20, 20);
    for (int x = 10; x <= 12; ++x) *expected->GetPixelAddress(x, 10) = static_cast<BYTE>(50 + x - 10);
    EXPECT_TRUE(SamePixels(*canvas, *expected));
}

// An image with no pixels must survive DrawStroke unchanged, with the colour left as it was.
TEST(DrawStroke, EmptyTargetIsLeftAlone) {
    CDib8Bit empty;
    BYTE color = 9;
    int count = 0;
    DrawStroke(&empty, 0, 0, 5, 5, &color, 1, 1, &count, nullptr, nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(color, 9);
}

// StartPenColor clamps the phase into 1..255. Forward starts at the phase. Backward starts one
// below it, wrapping 1 to 255, so phase -7 clamps to 1 and gives 255. The eraser gives colour 0
// with step 1, and solid keeps the phase with the kSolidColorRun run length.
TEST(PenColor, StartOfAStroke) {
    struct Case {
        const char* name;
        int phase;
        bool forward;
        bool solid;
        bool eraser;
        int color;
        int step;
        int pixelsPerColor;
    };
    const Case cases[] = {
        {"forward at the phase", 1, true, false, false, 1, 1, 6},
        {"backward from phase 1 starts at 255", 1, false, false, false, 255, -1, 6},
        {"backward below the phase", 40, false, false, false, 39, -1, 6},
        {"eraser", 40, false, false, true, 0, 1, 6},
        {"solid colour", 12, true, true, false, 12, 1, kSolidColorRun},
        {"phase 0 taken as 1", 0, true, false, false, 1, 1, 6},
        {"phase past 255 taken as 255", 999, true, false, false, 255, 1, 6},
        {"negative phase backward", -7, false, false, false, 255, -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument, 6, becomes pixelsPerColor unless solid is set, and every case
        // expects the count to start at 0.
        const PenColor pen = StartPenColor(c.phase, c.forward, 6, c.solid, c.eraser);
        EXPECT_EQ(pen.color, c.color);
        EXPECT_EQ(pen.step, c.step);
        EXPECT_EQ(pen.pixelsPerColor, c.pixelsPerColor);
        EXPECT_EQ(pen.count, 0);
    }
}

// Radius 1 and radius 1 << 20 both give no brush, and a drawing brush also needs a nonzero last
// argument.
TEST(MakeBrush, Kinds) {
    EXPECT_EQ(MakeBrush(1, true, true, false, 256), nullptr);
    EXPECT_EQ(MakeBrush(1 << 20, true, true, false, 256), nullptr);
    // No palette to draw with: a drawing brush would be blank.
    EXPECT_EQ(MakeBrush(4, true, true, false, 0), nullptr);

    const auto eraser = MakeBrush(5, true, true, true, 256);
    ASSERT_NE(eraser, nullptr);
    EXPECT_NE(dynamic_cast<CBlackHoleDib*>(eraser.get()), nullptr);
    // With the fourth argument true the brush is a CBlackHoleDib; its width for radius 5 is 13,
    // and for radius 31 it is 65, both 2r + 3.
    EXPECT_EQ(eraser->GetSize().cx, 13);
    EXPECT_EQ(eraser->TransparentValue(), 128);

    // The fine drawing brush is one index over its whole disc, up to radius 31.
    const auto widest = MakeBrush(31, true, true, false, 256);
    ASSERT_NE(widest, nullptr);
    EXPECT_NE(dynamic_cast<CSolDib*>(widest.get()), nullptr);
    EXPECT_EQ(widest->GetSize().cx, 65);
    // The drawing brush uses only index 1, the highest index in it, which the stroke colour then
    // replaces when stamping.
    EXPECT_EQ(widest->GetMaxIndexUsed(), 1);
    EXPECT_EQ(At(*widest, 31, 0), 1);
    EXPECT_EQ(At(*widest, 32, 0), 0);
}
