// The Pen's stamp: the spiral and the diagonal drawn with the Pen's settings.
#include "paint/tools/PenStroke.h"
#include "paint/tools/SquiggleDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The farthest drawn pixel from the centre, and the indices drawn.
struct Drawn {
    // Distance in pixels from (half, half); it stays 0 when no pixel is drawn.
    double farthest = 0.0;
    std::set<int> indices;

    // Scans the stamp as a square of side GetSize().cx, and counts as drawn any pixel whose value
    // differs from TransparentValue().
    explicit Drawn(const CSquiggleDib& pen) {
        const int size = pen.GetSize().cx;
        // For a 200-pixel stamp half is 100; an odd size rounds down, so 13 gives 6.
        const int half = size / 2;
        const BYTE blank = pen.TransparentValue();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const BYTE v = *pen.GetPixelAddress(x, y);
                if (v == blank) continue;
                indices.insert(v);
                // For a 200-pixel stamp the pixel (199, 100) is 99 from the centre, the most any
                // pixel on the middle row can reach.
                farthest = std::max(farthest, std::hypot(x - half, y - half));
            }
        }
    }
};

}  // namespace

// At 96 dots per inch the spiral grows 96 pixels a turn: it passes (half + 96, half) after one
// turn and stops just past half of a 200-pixel stamp.
TEST(SquiggleDib, SpiralGrowsAnInchATurn) {
    // Arguments are the palette entries and the screen resolution in dots per inch.
    CSquiggleDib pen(256, 96);
    // Arguments in order: size 200, phase 1, forward, zoom 1, brush 1, no straight line, no solid
    // colour, no eraser.
    ASSERT_EQ(pen.BuildPenStamp(200, 1, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_TRUE(pen.IsBuilt());
    // With zoom 1 the centre holds the phase and the next pixel the next index, so the colour
    // moves one index per pixel.
    EXPECT_EQ(At(pen, 0, 0), 1);
    EXPECT_EQ(At(pen, 1, 0), 2);
    EXPECT_NE(At(pen, 96, 0), 0);
    const Drawn drawn(pen);
    EXPECT_GE(drawn.farthest, 99.0);
    // 100√2 is the distance to the corner (0, 0), so the spiral ends before it reaches the
    // corners.
    EXPECT_LT(drawn.farthest, 100.0 * std::sqrt(2.0));
    // More than 200 distinct indices means the colour runs across most of the 255 non-zero
    // entries.
    EXPECT_GT(drawn.indices.size(), 200u);
}

TEST(SquiggleDib, NoScreenResolutionStillEnds) {
    // Resolution 0 and resolution -40 must both give the same pixels as 96, so a resolution that
    // is not positive is built as 96.
    CSquiggleDib unknown(256, 0);
    ASSERT_EQ(unknown.BuildPenStamp(120, 3, 1, 2, 1, 0, 0, 0), 0);
    CSquiggleDib usual(256, 96);
    ASSERT_EQ(usual.BuildPenStamp(120, 3, 1, 2, 1, 0, 0, 0), 0);
    EXPECT_TRUE(SamePixels(unknown, usual));
    CSquiggleDib negative(256, -40);
    ASSERT_EQ(negative.BuildPenStamp(120, 3, 1, 2, 1, 0, 0, 0), 0);
    EXPECT_TRUE(SamePixels(negative, usual));
}

TEST(SquiggleDib, StraightLineWithABrush) {
    CSquiggleDib pen(256, 96);
    // Arguments in order: size 100, phase 1, forward, 15 pixels a colour, a brush disc of radius
    // 6, straight line on.
    ASSERT_EQ(pen.BuildPenStamp(100, 1, 1, 15, 6, 1, 0, 0), 0);
    EXPECT_EQ(pen.m_bStraightLine, 1);
    EXPECT_EQ(pen.m_nExtraParam, 6);
    // The diagonal from (18, 18) to (82, 82), a disc of radius 6 at each end.
    const auto at = [&](int x, int y) { return *pen.GetPixelAddress(x, y); };
    EXPECT_EQ(at(18, 18), 1);
    EXPECT_EQ(at(12, 18), 1);
    // The start disc has radius 6 around (18, 18), so x = 12 is on its edge and x = 11 is outside.
    EXPECT_EQ(at(11, 18), 0);
    EXPECT_EQ(at(88, 82), at(82, 82));
    EXPECT_EQ(at(89, 82), 0);
    // (82, 18) lies well away from the diagonal, so it stays blank.
    EXPECT_EQ(at(82, 18), 0);
    // 65 steps of 15 pixels a colour.
    EXPECT_EQ(at(82, 82), 5);
}

TEST(SquiggleDib, OptionsAndDirection) {
    struct Case {
        const char* name;
        int phase;
        int forward;
        int solid;
        int eraser;
        BYTE transparent;
        int centre;
        std::set<int> indices;  // empty: not checked
    };
    const Case cases[] = {
        {"forward starts at the phase", 20, 1, 0, 0, 0, 20, {}},
        {"backward starts below phase 1", 1, 0, 0, 0, 0, 255, {}},
        {"solid colour keeps one index", 77, 1, 1, 0, 0, 77, {77}},
        {"eraser paints the background on a transparent surround", 77, 1, 0, 1, 128, 0, {0}},
        {"phase 0 taken as 1", 0, 1, 0, 0, 0, 1, {}},
        {"phase past 255 taken as 255", 300, 1, 0, 0, 0, 255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resolution 40 here, so a turn of the spiral grows less than at 96 and a 90-pixel stamp
        // still leaves its corners blank.
        CSquiggleDib pen(256, 40);
        ASSERT_EQ(pen.BuildPenStamp(90, c.phase, c.forward, 2, 1, 0, c.solid, c.eraser), 0);
        EXPECT_EQ(pen.TransparentValue(), c.transparent);
        EXPECT_EQ(At(pen, 0, 0), c.centre);
        // Pixel (0, 0) is a corner of the image, not the centre, and must stay transparent in
        // every case.
        EXPECT_EQ(*pen.GetPixelAddress(0, 0), c.transparent);
        EXPECT_GE(pen.m_nColorPhaseAngle, 1);
        EXPECT_LE(pen.m_nColorPhaseAngle, 255);
        if (!c.indices.empty()) {
            EXPECT_EQ(Drawn(pen).indices, c.indices);
        }
    }
}

// Sets the eraser and solid-colour flags before the build to show that BuildStamp ignores them,
// leaves them as set, and clamps zoom 40 to 30.
TEST(SquiggleDib, BuildStampDrawsTheSpiralWithOptionsOff) {
    CSquiggleDib plain(256, 40);
    plain.m_bEraser = 1;
    plain.m_bSolidColor = 1;
    ASSERT_EQ(plain.BuildStamp(90, 9, 1, 40, 3), 0);
    EXPECT_EQ(plain.m_bEraser, 1);
    EXPECT_EQ(plain.m_bSolidColor, 1);
    EXPECT_EQ(plain.m_nZoomFactor, 30);

    CSquiggleDib spiral(256, 40);
    ASSERT_EQ(spiral.BuildPenStamp(90, 9, 1, 40, 3, 0, 0, 0), 0);
    // BuildStamp must draw exactly what BuildPenStamp draws with the straight line, solid colour
    // and eraser all off.
    EXPECT_TRUE(SamePixels(plain, spiral));
}
