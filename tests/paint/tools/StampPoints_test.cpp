// The indices of the Nova, Sol and Black Hole stamps at known points, their radii and zoom ranges,
// and what a build does without a document, with a palette it cannot use or on an image in use.
#include "paint/tools/BlackHoleDib.h"
#include "paint/tools/NebulaDib.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SolDib.h"
#include "paint/tools/SquiggleDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Kind { Nova, Sol, BlackHole, Nebula, Pen };

// Each stamp is returned through a CNovaDib pointer, so the tests reach every kind through that
// one interface; BlackHole takes no palette count, and Pen is always built at 96 dots per inch.
std::unique_ptr<CNovaDib> MakeStamp(Kind kind, int paletteEntries) {
    switch (kind) {
    case Kind::Nova: return std::make_unique<CNovaDib>(paletteEntries);
    case Kind::Sol: return std::make_unique<CSolDib>(paletteEntries);
    case Kind::BlackHole: return std::make_unique<CBlackHoleDib>();
    case Kind::Nebula: return std::make_unique<CNebulaDib>(paletteEntries);
    case Kind::Pen: return std::make_unique<CSquiggleDib>(paletteEntries, 96);
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

// One expected index: the stamp is built with these parameters and read at offset (dx, dy) from
// its centre; exploding 0 means imploding.
struct PointCase {
    const char* name;
    Kind kind;
    int size;
    int phase;
    int exploding;
    int zoom;
    int dx;
    int dy;
    int expected;
};

// For size 40, half is 20, so dx 19 is the last column and dy -20 is row 0. Imploding mirrors
// exploding: 255 where exploding gives 1 and 254 where it gives 2. Phase 256 wraps to 1 and phase
// 0 gives 255. The black hole of size 13 draws 0 inside radius 5 and its transparent value 128
// around it.
const PointCase kPoints[] = {
    {"nova centre", Kind::Nova, 40, 1, 1, 5, 0, 0, 1},
    {"nova centre row", Kind::Nova, 40, 1, 1, 5, -17, 0, 1},
    {"nova centre column", Kind::Nova, 40, 1, 1, 5, 0, 18, 1},
    {"nova second band", Kind::Nova, 40, 1, 1, 5, 10, 5, 2},
    {"nova last column inside", Kind::Nova, 40, 1, 1, 5, 19, 0, 1},
    {"nova bottom row outside", Kind::Nova, 40, 1, 1, 5, 0, -20, 0},
    {"nova diagonal inside", Kind::Nova, 40, 1, 1, 5, 14, 14, 7},
    {"nova just outside", Kind::Nova, 40, 1, 1, 5, 16, 12, 0},
    {"nova imploding centre", Kind::Nova, 40, 1, 0, 5, 0, 0, 255},
    {"nova imploding band", Kind::Nova, 40, 1, 0, 5, 10, 5, 254},
    {"nova phase 10 centre", Kind::Nova, 40, 10, 1, 1, 0, 0, 10},
    {"nova phase 10 band", Kind::Nova, 40, 10, 1, 1, 10, 5, 35},
    {"nova phase 10 diagonal", Kind::Nova, 40, 10, 1, 1, 10, 10, 60},
    {"nova zoom 0 builds as 1", Kind::Nova, 40, 1, 1, 0, 10, 5, 26},
    {"nova phase past the palette wraps", Kind::Nova, 40, 256, 1, 1, 0, 0, 1},
    {"nova phase 0 is the top", Kind::Nova, 40, 0, 1, 1, 0, 0, 255},
    {"sol centre", Kind::Sol, 40, 1, 1, 6, 0, 0, 1},
    {"sol d2 125", Kind::Sol, 40, 1, 1, 6, 10, 5, 2},
    {"sol rim right", Kind::Sol, 40, 1, 1, 6, 19, 0, 6},
    {"sol rim bottom", Kind::Sol, 40, 1, 1, 6, 0, -19, 6},
    {"sol d2 338", Kind::Sol, 40, 1, 1, 6, 13, 13, 6},
    {"sol d2 362 outside", Kind::Sol, 40, 1, 1, 6, 19, 1, 0},
    {"sol diagonal outside", Kind::Sol, 40, 1, 1, 6, 14, 14, 0},
    {"sol left edge outside", Kind::Sol, 40, 1, 1, 6, -20, 0, 0},
    {"sol imploding centre", Kind::Sol, 40, 1, 0, 6, 0, 0, 255},
    {"sol imploding d2 125", Kind::Sol, 40, 1, 0, 6, 10, 5, 254},
    {"sol zoom 0 builds as 1", Kind::Sol, 40, 1, 1, 0, 10, 5, 63},
    {"black hole disc edge", Kind::BlackHole, 13, 7, 0, 3, 5, 0, 0},
    {"black hole centre", Kind::BlackHole, 13, 7, 0, 3, 0, 0, 0},
    {"black hole surround", Kind::BlackHole, 13, 7, 0, 3, 4, 4, 128},
    {"black hole corner", Kind::BlackHole, 13, 7, 0, 3, -6, -6, 128},
};

}  // namespace

TEST(StampPoints, IndicesAtKnownPoints) {
    for (const PointCase& c : kPoints) {
        SCOPED_TRACE(c.name);
        // 256 palette entries, so every index up to 255 is usable.
        const auto stamp = MakeStamp(c.kind, 256);
        // Arguments in order: size, phase, exploding, zoom, and the extra parameter set to 1.
        ASSERT_EQ(stamp->BuildStamp(c.size, c.phase, c.exploding, c.zoom, 1), 0);
        EXPECT_TRUE(stamp->IsBuilt());
        EXPECT_EQ(At(*stamp, c.dx, c.dy), c.expected);
    }
}

TEST(StampPoints, NovaDiscAndBands) {
    CNovaDib nova(256);
    ASSERT_EQ(nova.BuildStamp(40, 1, 1, 5, 1), 0);
    // Width 40 gives radius 40 / 2 - 1 = 19.
    EXPECT_EQ(nova.Radius(), 19);
    int inside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) inside += *nova.GetPixelAddress(x, y) != 0;
    }
    // 1245 non-zero pixels: the disc of radius 19; everything outside it is 0.
    EXPECT_EQ(inside, 1245);

    // Two entries leave one index for every band.
    CNovaDib two(2);
    // With two palette entries only index 1 can be drawn inside the disc, whatever the phase or
    // direction.
    ASSERT_EQ(two.BuildStamp(40, 7, 0, 1, 1), 0);
    EXPECT_EQ(At(two, 10, 10), 1);
    EXPECT_EQ(At(two, 0, -20), 0);
}

TEST(StampPoints, RadiusByWidth) {
    struct Case {
        Kind kind;
        int size;  // 0: no image
        int radius;
    };
    // The expected radii match width / 2 - 1 for Nova, Sol and BlackHole (8 gives 3, 7 gives 2)
    // and width / 2 - 5 for Nebula (40 gives 15, 200 gives 95), with 2 at least and 2 when there
    // is no image.
    const Case cases[] = {
        {Kind::Nova, 0, 2},   {Kind::Nova, 7, 2},    {Kind::Nova, 8, 3},      {Kind::Nova, 40, 19},
        {Kind::Sol, 41, 19},  {Kind::Nebula, 0, 2},  {Kind::Nebula, 15, 2},   {Kind::Nebula, 16, 3},
        {Kind::Nebula, 40, 15}, {Kind::Nebula, 200, 95}, {Kind::BlackHole, 13, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " size " << c.size);
        // No document: the image is made, nothing is drawn.
        const auto stamp = MakeStamp(c.kind, 0);
        if (c.size > 0) {
            ASSERT_EQ(stamp->BuildStamp(c.size, 1, 1, 1, 1), 0);
        }
        EXPECT_EQ(stamp->Radius(), c.radius);
    }
}

TEST(StampPoints, ZoomIsClampedToTheToolsRangeAndKept) {
    struct Case {
        Kind kind;
        int zoom;
        int kept;
    };
    // Zoom is clamped to 1 to 10 for Nova, 1 to 12 for Sol, 1 to 6 for Nebula and 1 to 30 for Pen;
    // BlackHole keeps 0 whatever is passed.
    const Case cases[] = {
        {Kind::Nova, 0, 1},   {Kind::Nova, 11, 10},  {Kind::Sol, 0, 1},   {Kind::Sol, 13, 12},
        {Kind::Nebula, 0, 1}, {Kind::Nebula, 9, 6},  {Kind::Pen, -4, 1},  {Kind::Pen, 31, 30},
        {Kind::BlackHole, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " zoom " << c.zoom);
        const auto stamp = MakeStamp(c.kind, 0);
        ASSERT_EQ(stamp->BuildStamp(40, 1, 1, c.zoom, 1), 0);
        EXPECT_EQ(stamp->m_nZoomFactor, c.kept);
    }
}

TEST(StampPoints, BlackHoleKeepsItsFirstParametersAndNeedsNoDocument) {
    CBlackHoleDib hole;
    // Phase 9, imploding, zoom 4 and extra 7 are passed in, and the checks below expect every one
    // of them to be ignored.
    ASSERT_EQ(hole.BuildStamp(13, 9, 0, 4, 7), 0);
    EXPECT_TRUE(hole.IsBuilt());
    EXPECT_EQ(hole.TransparentValue(), 128);
    EXPECT_EQ(hole.m_nColorPhaseAngle, 1);
    EXPECT_EQ(hole.m_bExploding, 1);
    EXPECT_EQ(hole.m_nZoomFactor, 0);
    EXPECT_EQ(hole.m_nExtraParam, 1);
}

// A build that fails leaves the image empty and the stamp unbuilt, so it is never pasted.
TEST(StampPoints, FailedAndBlankBuilds) {
    struct Case {
        const char* name;
        Kind kind;
        int paletteEntries;
        int size;
        bool fails;
    };
    // Each failing case has fewer than 2 or more than 256 palette entries, a size of 0 or less,
    // or, for Nebula, 107 entries.
    const Case cases[] = {
        {"nova with one entry", Kind::Nova, 1, 40, true},
        {"nova with too many entries", Kind::Nova, 257, 40, true},
        {"nova of no size", Kind::Nova, 256, 0, true},
        {"sol with one entry", Kind::Sol, 1, 40, true},
        {"sol of a negative size", Kind::Sol, 256, -3, true},
        {"neutron star with 107 entries", Kind::Nebula, 107, 40, true},
        {"pen with too many entries", Kind::Pen, 300, 40, true},
        {"nova without document", Kind::Nova, 0, 40, false},
        {"sol without document", Kind::Sol, 0, 40, false},
        {"neutron star without document", Kind::Nebula, 0, 40, false},
        {"pen without document", Kind::Pen, 0, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stamp = MakeStamp(c.kind, c.paletteEntries);
        const int result = stamp->BuildStamp(c.size, 1, 1, 1, 1);
        // No case ends built, not even a successful build without a document, so a blank stamp is
        // never pasted either.
        EXPECT_FALSE(stamp->IsBuilt());
        if (c.fails) {
            EXPECT_NE(result, 0);
            EXPECT_TRUE(stamp->IsEmpty());
        } else {
            // A blank stamp: made, every index 0.
            EXPECT_EQ(result, 0);
            ASSERT_FALSE(stamp->IsEmpty());
            // A highest index of 0 means every pixel of the blank stamp is 0.
            EXPECT_EQ(stamp->GetMaxIndexUsed(), 0);
        }
    }
}

TEST(StampPoints, ABuildIntoAnImageInUseFails) {
    CNovaDib nova(256);
    ASSERT_EQ(nova.BuildStamp(40, 1, 1, 5, 1), 0);
    // A second build into the same image fails and also clears the built state of the first.
    EXPECT_NE(nova.BuildStamp(40, 1, 1, 5, 1), 0);
    EXPECT_FALSE(nova.IsBuilt());
}
