/*
 * Tests the shared integer tables: a fixed table of random bytes read in a cycle, integer square
 * roots and squares, a table of lengths for x/y ratios, and radii with an optional cache. Each
 * fixture test builds the tables in SetUp and frees them in TearDown, so every test starts drawing
 * at the table's first byte. The last test builds and frees the tables itself, so it can watch the
 * busy callback and an allocation failure.
 */
#include "lib/core/IntegerTables.h"
#include "lib/core/RadiusIntArray2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Builds the tables for one test and frees them after it.
class IntegerTablesTest : public ::testing::Test {
protected:
    // The assertion stops the test when the build reports anything but 0.
    void SetUp() override { ASSERT_EQ(BuildIntegerTables(), 0); }
    void TearDown() override { FreeIntegerTables(); }
};

}  // namespace

TEST_F(IntegerTablesTest, RandomBytesStartAsAlwaysAndWrap) {
    // The first eight bytes are the same on every build. The table holds 900000 bytes, each from 1
    // to 104, and both ends of that range occur.
    const std::vector<int> first{42, 60, 95, 85, 34, 21, 39, 31};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < first.size(); ++i) drawn.push_back(NextRandomByte());
    EXPECT_EQ(drawn, first);
    ASSERT_EQ(GetRandomTableSize(), 900000u);
    const BYTE* table = GetRandomTable();
    EXPECT_TRUE(std::all_of(table, table + 900000, [](BYTE b) { return b >= 1 && b <= 104; }));
    EXPECT_EQ(*std::min_element(table, table + 900000), 1);
    EXPECT_EQ(*std::max_element(table, table + 900000), 104);

    // After all 900000 draws the position wraps to the first byte, and ResetRandom goes back there
    // at once.
    for (int i = 8; i < 900000; ++i) NextRandomByte();
    EXPECT_EQ(NextRandomByte(), 42);
    EXPECT_EQ(NextRandomByte(), 60);
    ResetRandom();
    EXPECT_EQ(NextRandomByte(), 42);
}

TEST_F(IntegerTablesTest, AShortTableWrapsAtItsOwnLength) {
    // Building again with a size replaces the fixture's tables. The cycle then wraps after 50000
    // bytes but starts with the same byte.
    ASSERT_EQ(BuildIntegerTables(50000), 0);
    EXPECT_EQ(GetRandomTableSize(), 50000u);
    EXPECT_EQ(NextRandomByte(), 42);
    for (int i = 1; i < 50000; ++i) NextRandomByte();
    EXPECT_EQ(NextRandomByte(), 42);
}

TEST_F(IntegerTablesTest, RandomInRangeScalesTheByte) {
    const BYTE* table = GetRandomTable();
    // Put the random position on a byte of the wanted value.
    const auto drawFrom = [&](BYTE value, int a, int b) {
        // The draw position is moved onto the first byte of the wanted value, so RandomInRange
        // reads exactly that byte.
        const auto position = std::find(table, table + GetRandomTableSize(), value) - table;
        ResetRandom();
        for (long i = 0; i < position; ++i) NextRandomByte();
        return RandomInRange(a, b);
    };
    // The byte's place in 1..104 is spread over a..b. A byte of 1 gives a and 104 gives b, 42
    // gives 102 over 1..255, and 52 gives 5 over 0..10; this holds for a negative range too.
    EXPECT_EQ(drawFrom(42, 1, 255), 102);
    EXPECT_EQ(drawFrom(1, 1, 255), 1);
    EXPECT_EQ(drawFrom(104, 1, 255), 255);
    EXPECT_EQ(drawFrom(52, 0, 10), 5);
    EXPECT_EQ(drawFrom(104, -20, -10), -10);
}

TEST_F(IntegerTablesTest, IntSqrtAndSquares) {
    // Roots round down, stop at 8191 for large inputs and give 0 for negatives.
    for (auto [a, root] : {std::pair{0, 0}, {1, 1}, {3, 1}, {99, 9}, {100, 10}, {67108863, 8191}, {2147483647, 8191},
                           {-5, 0}}) {
        EXPECT_EQ(IntSqrt(a), root) << a;
    }
    // Every k below kSquareCount comes back as an exact root, and one less than its square rounds
    // down to k - 1.
    for (int k = 1; k < kSquareCount; ++k) {
        ASSERT_EQ(IntSqrt(k * k), k);
        ASSERT_EQ(IntSqrt(k * k - 1), k - 1);
    }
    EXPECT_EQ(Square(8191), 67092481);
    EXPECT_EQ(Square(10000), 100000000);
    EXPECT_EQ(Square(-3), 9);
}

TEST_F(IntegerTablesTest, HypotTable) {
    const int* hypot = GetHypotTable();
    ASSERT_NE(hypot, nullptr);
    // Entry i holds 30000 times the length of (i / 30000, 1). That gives 30000 at 0, and 42426,
    // which is 30000 times root 2, at 30000.
    EXPECT_EQ(hypot[0], 30000);
    EXPECT_EQ(hypot[1], 30000);
    EXPECT_EQ(hypot[30000], 42426);
    EXPECT_EQ(hypot[10000], 31623);
    // The length of (x, y) for x <= y, the way the stamps read it.
    const int x = 1200;
    const int y = 1600;
    // 1200 * 30000 / 1600 = 22500, the entry there is 37500, and 1600 * 37500 / 30000 = 2000.
    EXPECT_EQ(y * static_cast<long long>(hypot[x * 30000 / y]) / 30000, 2000);
}

TEST_F(IntegerTablesTest, GetRadiusWithAndWithoutACache) {
    EXPECT_EQ(GetRadius(3, -4), 5);
    // The signs are dropped, and a huge input stops at the root cap of 8191.
    EXPECT_EQ(GetRadius(-2147483647 - 1, 0), 8191);

    auto cache = std::make_unique<CRadiusIntArray2D>();
    ASSERT_EQ(cache->Alloc(16, 16), 0);
    CRadiusIntArray2D* cached = cache.get();
    GetIntegerTables().radiusCache = std::move(cache);
    // Once a cache is set, a radius is stored at [|y|][|x|], so (-6, 8) lands in row 8, column 6.
    EXPECT_EQ(GetRadius(-6, 8), 10);
    EXPECT_EQ((*cached)[8][6], 10);
    (*cached)[8][6] = 99;  // a cached value is answered as it stands
    EXPECT_EQ(GetRadius(6, 8), 99);
    // (30, 40) lies outside the 16 x 16 cache, so its radius is worked out without it.
    EXPECT_EQ(GetRadius(30, 40), 50);
    // Freeing the tables also releases the cache the test handed over.
    FreeIntegerTables();
    EXPECT_EQ(GetIntegerTables().radiusCache, nullptr);
}

TEST(IntegerTables, BuildShowsBusyAndFailsCleanly) {
    std::vector<bool> calls;
    const auto busy = [&](bool on) { calls.push_back(on); };
    // This is not a fixture test: the tables are built here with a callback that records each busy
    // on and off.
    ASSERT_EQ(BuildIntegerTables(kRandomTableBytes, busy), 0);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    calls.clear();
    // One allocation is let through and the next one fails. The build then reports -1 but still
    // switches busy off.
    GlobalBlock::FailAllocationAfterForTesting(1);  // the hypot table
    EXPECT_EQ(BuildIntegerTables(kRandomTableBytes, busy), -1);
    GlobalBlock::FailAllocationAfterForTesting(-1);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(GetHypotTable(), nullptr);
    // Square roots still answer after the failed build.
    EXPECT_EQ(IntSqrt(144), 12);

    FreeIntegerTables();
    EXPECT_EQ(GetRandomTable(), nullptr);
    // Once the tables are freed, the random functions give 0 and the low end of the range.
    EXPECT_EQ(NextRandomByte(), 0);
    EXPECT_EQ(RandomInRange(1, 255), 1);
}
