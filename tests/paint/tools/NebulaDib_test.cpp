// The Neutron Star stamp: its pixels against checksums worked out independently, its disc, its fade
// and what it refuses.
#include "paint/tools/NebulaDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <gtest/gtest.h>

namespace {

using NebulaTest = WithIntegerTables;

// Counts how many pixels hold each palette index, visiting every row and column, so that two
// stamps can be compared by their index populations wherever those pixels lie; each pixel's byte
// value indexes counts directly.
struct Histogram {
    int counts[256] = {};
    explicit Histogram(const CDib8Bit& image) {
        const CSize size = image.GetSize();
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) ++counts[*image.GetPixelAddress(x, y)];
        }
    }
};

}  // namespace

// Phase 1, no fade, palette of 256 entries.
TEST_F(NebulaTest, PixelsMatchTheirChecksumsAtEveryZoom) {
    struct Case {
        int size;
        int exploding;
        int zoom;
        std::uint32_t checksum;
    };
    const Case cases[] = {
        {40, 1, 1, 0xe288afd2},  {40, 1, 2, 0x466a97cf},  {40, 1, 3, 0x1b4ad5bd},  {40, 1, 4, 0x60a83feb},
        {40, 1, 5, 0xe3fad32e},  {40, 1, 6, 0xdc69945a},  {40, 0, 1, 0xeabcf854},  {40, 0, 2, 0x9dab549d},
        {40, 0, 3, 0x2273a38a},  {40, 0, 4, 0xc29322a6},  {40, 0, 5, 0xef60575f},  {40, 0, 6, 0xbca8d249},
        {200, 1, 1, 0xaba95722}, {200, 1, 2, 0xb72433de}, {200, 1, 3, 0x9adcbe1a}, {200, 1, 4, 0xf5115156},
        {200, 1, 5, 0x94240197}, {200, 1, 6, 0xfe94c677}, {200, 0, 1, 0x403bbbac}, {200, 0, 2, 0x0448703a},
        {200, 0, 3, 0xf3228053}, {200, 0, 4, 0xc1dcfe55}, {200, 0, 5, 0x68eecd4c}, {200, 0, 6, 0xf89a3d07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " exploding " << c.exploding << " zoom " << c.zoom);
        CNebulaDib star(256);
        // The arguments are size, phase, exploding, zoom and fade, and 0 means success. An ASSERT
        // that fails inside the loop ends the whole test, not only this case.
        ASSERT_EQ(star.BuildStamp(c.size, 1, c.exploding, c.zoom, 0), 0);
        EXPECT_EQ(PixelChecksum(star), c.checksum);
    }
}

TEST_F(NebulaTest, CutToItsDisc) {
    CNebulaDib star(256);
    ASSERT_EQ(star.BuildStamp(40, 1, 1, 6, 0), 0);
    // The disc of the size-40 stamp keeps (15, 0), at squared distance 225. It drops (16, 0) at
    // 256 and the diagonal (11, 11) at 242, so its edge falls between radius 15 and about 15.56.
    EXPECT_NE(At(star, 15, 0), 0);
    EXPECT_NE(At(star, 0, -15), 0);
    EXPECT_EQ(At(star, 16, 0), 0);
    EXPECT_EQ(At(star, 11, 11), 0);
    BYTE lo = 0;
    BYTE hi = 0;
    // GetIndexRangeAbove reports the lowest and highest index above its first argument. At phase 1
    // the drawn range starts at 1.
    star.GetIndexRangeAbove(0, &lo, &hi);
    EXPECT_EQ(lo, 1);
}

// The unblurred stamp of size 40 spans 15..213 before its phase shift; phase 15 leaves it in place.
TEST_F(NebulaTest, FadeRemovesTheTopOfTheRange) {
    CNebulaDib whole(256);
    ASSERT_EQ(whole.BuildStamp(40, 15, 1, 6, 0), 0);
    BYTE lo = 0;
    BYTE hi = 0;
    whole.GetIndexRangeAbove(0, &lo, &hi);
    ASSERT_EQ(lo, 15);
    ASSERT_EQ(hi, 213);
    const Histogram all(whole);

    struct Case {
        int fade;
        int limit;
    };
    // Each percent of fade takes 2 indices off the top of 15..213, whose 198 steps are 2 × 99.
    // Fade 50 leaves 213 − 100 = 113, fade 1 leaves 211 and fade 99 leaves only 15.
    for (const Case c : {Case{99, 15}, Case{50, 113}, Case{1, 211}}) {
        SCOPED_TRACE(testing::Message() << "fade " << c.fade);
        CNebulaDib faded(256);
        ASSERT_EQ(faded.BuildStamp(40, 15, 1, 6, c.fade), 0);
        const Histogram kept(faded);
        int removed = 0;
        for (int v = 1; v < 256; ++v) {
            // Indices up to the limit keep exactly their unfaded counts, so the fade never moves a
            // pixel to another nonzero index.
            EXPECT_EQ(kept.counts[v], v <= c.limit ? all.counts[v] : 0) << "index " << v;
            if (v > c.limit) removed += all.counts[v];
        }
        // Every removed pixel becomes index 0, so index 0 gains exactly the count that left the
        // top.
        EXPECT_EQ(kept.counts[0], all.counts[0] + removed);
    }
}

TEST_F(NebulaTest, SetFadeMatchesABuildWithThatFade) {
    struct Case {
        int exploding;
        int zoom;
        int fade;
        int phase;
    };
    const Case cases[] = {{1, 1, 30, 1}, {1, 4, 99, 200}, {0, 2, 50, 77}, {0, 6, 1, 255}, {1, 3, 0, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exploding " << c.exploding << " fade " << c.fade << " phase " << c.phase);
        CNebulaDib direct(256);
        ASSERT_EQ(direct.BuildStamp(64, c.phase, c.exploding, c.zoom, c.fade), 0);
        CNebulaDib later(256);
        // This stamp is first built with phase 40 and fade 70, values that no case uses, so
        // SetFade has to replace both. The fade-0 case shows that it brings back the pixels that
        // the earlier fade of 70 had removed.
        ASSERT_EQ(later.BuildStamp(64, 40, c.exploding, c.zoom, 70), 0);
        later.SetFade(c.fade, c.phase);
        EXPECT_TRUE(SamePixels(later, direct));
        EXPECT_EQ(later.GetFade(), c.fade);
        EXPECT_EQ(later.m_nColorPhaseAngle, c.phase);
    }
}

TEST_F(NebulaTest, FadeIsKeptWithinTheSideBarsRange) {
    CNebulaDib over(256);
    // A fade of 250 is held to 99 and gives pixels identical to fade 99. Even then, some index
    // above 0 remains.
    ASSERT_EQ(over.BuildStamp(40, 1, 1, 6, 250), 0);
    CNebulaDib most(256);
    ASSERT_EQ(most.BuildStamp(40, 1, 1, 6, 99), 0);
    EXPECT_EQ(over.GetFade(), 99);
    EXPECT_TRUE(SamePixels(over, most));
    EXPECT_NE(over.GetMaxIndexUsed(), 0);

    CNebulaDib under(256);
    // A negative fade is raised to 0.
    ASSERT_EQ(under.BuildStamp(40, 1, 1, 6, -5), 0);
    EXPECT_EQ(under.GetFade(), 0);
}

TEST_F(NebulaTest, SmallestPaletteItCanUse) {
    // A palette of 107 entries is too small: the build fails and leaves the stamp empty and
    // unbuilt. With 108 entries the build succeeds and draws no index past 107, the last entry.
    CNebulaDib refused(107);
    EXPECT_NE(refused.BuildStamp(40, 1, 1, 3, 0), 0);
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_FALSE(refused.IsBuilt());

    CNebulaDib smallest(108);
    ASSERT_EQ(smallest.BuildStamp(40, 1, 0, 3, 0), 0);
    EXPECT_TRUE(smallest.IsBuilt());
    EXPECT_LE(smallest.GetMaxIndexUsed(), 107);
}

TEST_F(NebulaTest, WithoutTablesOrDocument) {
    // With no palette entries the build still succeeds, but it draws nothing above 0 and SetFade
    // leaves the fade at 0.
    CNebulaDib blank(0);
    ASSERT_EQ(blank.BuildStamp(40, 1, 1, 3, 0), 0);
    blank.SetFade(20, 5);
    EXPECT_EQ(blank.GetMaxIndexUsed(), 0);
    EXPECT_EQ(blank.GetFade(), 0);

    // Once the integer tables are freed, a build with a full palette fails and the stamp stays
    // empty.
    FreeIntegerTables();
    CNebulaDib star(256);
    EXPECT_NE(star.BuildStamp(40, 1, 1, 3, 0), 0);
    EXPECT_TRUE(star.IsEmpty());
}
