/*
 * Tests colour reduction of 8-bit images. One path drops unused palette entries when few enough
 * are used; the other quantizes a 32 x 32 x 32 colour histogram by median cut into a cell map and
 * a palette. The histograms, remaps and inverse map around these paths are tested too. Helpers
 * build histogram blocks, run MedianCutQuantize into a Quantized holder and compare palette
 * entries field by field, flags included. Small inputs are checked against exact palettes, and
 * larger ones against broad rules such as order, bounds and determinism.
 */
#include "lib/image/ColorReduction.h"
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/ImageHelpers.h"
#include "lib/image/PaletteHelpers.h"
#include "tests/lib/image/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// A histogram block with the given counts at cells (r, g, b) of the 32 x 32 x 32 grid.
struct CellCount {
    int r, g, b;
    DWORD count;
};
// Cells are packed as r << 10 | g << 5 | b, so (1, 2, 3) lands at 1024 + 64 + 3 = 1091. Repeated
// cells add up.
GlobalBlock Histogram(const std::vector<CellCount>& cells) {
    GlobalBlock block = GlobalBlock::Allocate(kColorHistogramBytes);
    auto* counts = reinterpret_cast<DWORD*>(block.Lock());
    for (const CellCount& c : cells) counts[c.r << 10 | c.g << 5 | c.b] += c.count;
    return block;
}

// Holds what MedianCutQuantize gives back: the result code, a map from histogram cell to palette
// index, and the palette block.
struct Quantized {
    int result = -1;
    GlobalBlock map;
    GlobalBlock palette;
    const LOGPALETTE& Palette() const { return *reinterpret_cast<const LOGPALETTE*>(palette.Lock()); }
    int Entry(int r, int g, int b) const { return map.Lock()[r << 10 | g << 5 | b]; }
};
Quantized Quantize(int maxColors, bool keepBlack, const GlobalBlock& histogram) {
    Quantized q;
    q.result = MedianCutQuantize(maxColors, keepBlack, histogram, &q.map, &q.palette);
    return q;
}

std::vector<PALETTEENTRY> Entries(const LOGPALETTE& palette) {
    return {palette.palPalEntry, palette.palPalEntry + palette.palNumEntries};
}

// Flags are compared as well as colour, so a kept entry must also keep its flags.
bool operator==(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// The squared length of the colour, used to test that a quantized palette is in ascending order.
int Key(const PALETTEENTRY& c) { return c.peRed * c.peRed + c.peGreen * c.peGreen + c.peBlue * c.peBlue; }

// A 16 x 16 picture whose pixel (x, y) is index y * 16 + x, through a palette of 256 distinct colours.
std::unique_ptr<CDib8Bit> AllIndices(const LOGPALETTE& palette) {
    auto image = MakeIndexed(16, 16, [](int x, int y) { return y * 16 + x; });
    EXPECT_EQ(image->SetPalette(&palette), 0);
    return image;
}

// Red rises and green falls with i, so all 256 entries differ.
LOGPALETTE DistinctColors() {
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < 256; ++i) {
        entries.push_back({static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 37) % 256), 0});
    }
    return MakePalette(entries);
}

}  // namespace

TEST(ColorReduction, ReduceColorsRefusesAndCopies) {
    const LOGPALETTE palette = DistinctColors();
    const auto image = AllIndices(palette);
    // More than 256 colours, zero colours, an empty image and a 24-bit image are each refused with
    // a null result.
    EXPECT_EQ(image->ReduceColors(257, false), nullptr);
    EXPECT_EQ(image->ReduceColors(0, false), nullptr);
    EXPECT_EQ(CDib8Bit{}.ReduceColors(16, false), nullptr);
    CDib24Bit rgb;
    ASSERT_EQ(rgb.CreateDib(2, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(rgb.ReduceColors(16, false), nullptr);

    // Fewer entries than allowed: an unchanged copy.
    const LOGPALETTE few = MakePalette({{0, 0, 0, 0}, {200, 10, 10, 1}, {10, 200, 10, 1}});
    const auto small = MakeIndexed(3, 2, [](int x, int) { return x; });
    ASSERT_EQ(small->SetPalette(&few), 0);
    // Three used entries fit within 16, so the result equals the source.
    const auto copy = small->ReduceColors(16, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ImagesEqual(copy.get(), small.get()), 1);
}

TEST(ColorReduction, CompactionKeepsTheUsedEntriesInOrder) {
    const LOGPALETTE palette = DistinctColors();
    // Ten used entries, one of them red, one black.
    const std::vector<int> used{7, 20, 33, 46, 59, 72, 85, 98, 111, 124};
    LOGPALETTE withBlack = palette;
    withBlack.palPalEntry[33] = {0, 0, 0, 1};
    withBlack.palPalEntry[85] = {255, 0, 0, 1};
    auto image = MakeIndexed(10, 3, [&](int x, int) { return used[static_cast<std::size_t>(x)]; });
    ASSERT_EQ(image->SetPalette(&withBlack), 0);

    // Without keepBlack, the used entries come first in their old index order, and each column's
    // pixel gets the new index of its entry.
    const auto plain = image->ReduceColors(16, false);
    ASSERT_NE(plain, nullptr);
    ASSERT_GE(plain->Palette()->palNumEntries, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(plain->Palette()->palPalEntry[i] == withBlack.palPalEntry[used[static_cast<std::size_t>(i)]]) << i;
        EXPECT_EQ(*plain->GetPixelAddress(i, 2), i);
    }

    // keepBlack: entry 0 black, the used black folds into it, the red stays red.
    const auto black = image->ReduceColors(16, true);
    ASSERT_NE(black, nullptr);
    const LOGPALETTE& kept = *black->Palette();
    ASSERT_EQ(kept.palNumEntries, 10);
    EXPECT_TRUE(kept.palPalEntry[0] == (PALETTEENTRY{0, 0, 0, 0}));
    // Column 2 used black entry 33 and maps to 0. The other columns take 1 to 9 in order, so the
    // red of column 6 ends at index 6 with its flag kept.
    const std::vector<int> expected{1, 2, 0, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(*black->GetPixelAddress(i, 0), expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(kept.palPalEntry[6] == (PALETTEENTRY{255, 0, 0, 1}));
    // The source is untouched.
    EXPECT_EQ(*image->GetPixelAddress(2, 0), 33);
}

TEST(ColorReduction, CompactPaletteDropsUnusedEntriesWhateverKeepBlack) {
    const LOGPALETTE palette = MakePalette({{9, 9, 9, 0}, {0, 0, 0, 0}, {50, 0, 0, 0}, {60, 0, 0, 0}});
    GlobalBlock counts = GlobalBlock::Allocate(kIndexHistogramBytes);
    // Only entries 1 (black) and 3 are counted.
    reinterpret_cast<DWORD*>(counts.Lock())[1] = 4;
    reinterpret_cast<DWORD*>(counts.Lock())[3] = 2;
    EXPECT_EQ(CountUsedIndices(counts), 2);
    for (const bool keepBlack : {false, true}) {
        SCOPED_TRACE(keepBlack);
        GlobalBlock table;
        // Entry 1 is already black, so keepBlack adds no entry. Both settings give two entries,
        // with old index 3 moved to 1 and old index 1 moved to 0.
        const GlobalBlock compact = CompactPalette(&palette, counts, keepBlack, &table);
        ASSERT_TRUE(compact && table);
        const auto& entries = *reinterpret_cast<const LOGPALETTE*>(compact.Lock());
        ASSERT_EQ(entries.palNumEntries, 2);
        EXPECT_TRUE(entries.palPalEntry[1] == palette.palPalEntry[3]);
        EXPECT_EQ(table.Lock()[3], 1);
        EXPECT_EQ(table.Lock()[1], 0);
    }
    GlobalBlock table;
    // An empty count block gives no palette and clears the table.
    EXPECT_FALSE(CompactPalette(&palette, GlobalBlock{}, false, &table));
    EXPECT_FALSE(table);
}

// Every entry used and none black: the palette is full, and a black entry 0 has no room.
TEST(ColorReduction, CompactPaletteRefusesABlackEntryBeyondAFullPalette) {
    const LOGPALETTE palette = DistinctColors();
    GlobalBlock counts = GlobalBlock::Allocate(kIndexHistogramBytes);
    std::fill_n(reinterpret_cast<DWORD*>(counts.Lock()), 256, DWORD{1});
    GlobalBlock table;
    const GlobalBlock full = CompactPalette(&palette, counts, false, &table);
    ASSERT_TRUE(full && table);
    EXPECT_EQ(reinterpret_cast<const LOGPALETTE*>(full.Lock())->palNumEntries, 256);
    EXPECT_EQ(table.Lock()[255], 255);

    // Keeping black would need 257 entries, so nothing is made and the table is cleared.
    EXPECT_FALSE(CompactPalette(&palette, counts, true, &table));
    EXPECT_FALSE(table);
}

TEST(ColorReduction, MedianCutFollowsTheSplitAndColourRules) {
    struct Case {
        const char* name;
        std::vector<CellCount> cells;
        int maxColors;
        bool keepBlack;
        std::vector<PALETTEENTRY> palette;
    };
    // A box's colour is the count-weighted mean of its cell centres, where a centre is cell * 8 +
    // 3. Blue cells 0 and 1 give (3 + 11) / 2 = 7. Cell 5 five times with cell 6 once gives (5 *
    // 43 + 51) / 6, rounded down to 44.
    const Case cases[] = {
        // Blue slices of 1, 1 and 2 pixels: half = 2 is passed in the third slice, whose pixels
        // before (2) are not fewer than those after (0), so the cut falls before it.
        {"median on blue", {{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 2, 2}}, 2, false, {{0, 0, 7, 0}, {0, 0, 19, 0}}},
        // Slices of 1, 5 and 1: the first slice alone is below the median.
        {"lone first slice", {{0, 0, 4, 1}, {0, 0, 5, 5}, {0, 0, 6, 1}}, 2, false, {{0, 0, 35, 0}, {0, 0, 44, 0}}},
        // Equal extents: blue is cut before red, green before red.
        {"blue before red", {{0, 0, 0, 1}, {3, 0, 0, 1}, {0, 0, 3, 1}, {3, 0, 3, 1}}, 2, false,
         {{15, 0, 0, 0}, {15, 0, 27, 0}}},
        {"green before red", {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}, {2, 2, 0, 1}}, 2, false,
         {{11, 0, 0, 0}, {11, 19, 0, 0}}},
        {"two cells stop at two boxes", {{1, 1, 1, 10}, {30, 30, 30, 10}}, 256, false,
         {{11, 11, 11, 0}, {243, 243, 243, 0}}},
        {"keepBlack adds black", {{1, 1, 1, 10}, {30, 30, 30, 10}}, 256, true,
         {{0, 0, 0, 0}, {11, 11, 11, 0}, {243, 243, 243, 0}}},
        {"keepBlack finds black", {{0, 0, 0, 10}, {30, 30, 30, 10}}, 256, true, {{0, 0, 0, 0}, {243, 243, 243, 0}}},
        {"one colour with keepBlack and room for one", {{4, 4, 4, 3}}, 1, true, {{35, 35, 35, 0}}},
        // A count near 2^32 times 248 overflows 32-bit sums.
        {"sums in 64 bits", {{31, 31, 31, 0xFFFFFFF0u}}, 4, false, {{251, 251, 251, 0}}},
        {"empty histogram", {}, 8, false, {{0, 0, 0, 0}}},
    };
    // With keepBlack, a black entry 0 is added unless a single allowed colour leaves no room. A
    // box holding cell (0, 0, 0) becomes exact black instead, and an empty histogram gives one
    // black entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quantized q = Quantize(c.maxColors, c.keepBlack, Histogram(c.cells));
        ASSERT_EQ(q.result, 0);
        const std::vector<PALETTEENTRY> palette = Entries(q.Palette());
        ASSERT_EQ(palette.size(), c.palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i) EXPECT_TRUE(palette[i] == c.palette[i]) << i;
        // Every counted cell maps to its box, whose colour is the nearest in these small cases.
        for (const CellCount& cell : c.cells) {
            // The centre is written in blue, green, red order.
            const BYTE centre[3] = {static_cast<BYTE>(cell.b * 8 + 3), static_cast<BYTE>(cell.g * 8 + 3),
                                    static_cast<BYTE>(cell.r * 8 + 3)};
            EXPECT_EQ(q.Entry(cell.r, cell.g, cell.b), NearestPaletteIndex(&q.Palette(), centre));
        }
    }
}

TEST(ColorReduction, MedianCutOfManyColoursIsSortedAndRefusesBadInput) {
    // 1000 distinct cells from a 24-bit picture.
    CDib24Bit picture;
    ASSERT_EQ(picture.CreateDib(100, 10, 0, 0, nullptr), 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int i = y * 100 + x;
            // Each channel steps by 24 through ten values, three cells apart, so the 1000 pixels
            // fill 1000 different cells.
            const BYTE color[3] = {static_cast<BYTE>((i % 10) * 24), static_cast<BYTE>((i / 10 % 10) * 24),
                                   static_cast<BYTE>((i / 100) * 24)};
            picture.SetPixelColor(x, y, color);
        }
    }
    const GlobalBlock histogram = picture.ColorHistogram();
    for (const bool keepBlack : {false, true}) {
        SCOPED_TRACE(keepBlack);
        const Quantized q = Quantize(8, keepBlack, histogram);
        ASSERT_EQ(q.result, 0);
        const std::vector<PALETTEENTRY> palette = Entries(q.Palette());
        ASSERT_EQ(palette.size(), 8u);
        // The eight entries must be in ascending squared length, whether or not black is kept.
        for (std::size_t i = 1; i < palette.size(); ++i) EXPECT_LE(Key(palette[i - 1]), Key(palette[i]));
        // The darkest box holds (0, 0, 0) among others, so its colour is not black.
        EXPECT_EQ(Key(palette[0]) == 0, keepBlack);

        // The 24-bit picture mapped through the result keeps its size and resolution.
        const auto mapped = picture.ConvertTo8Bit(q.map, q.palette);
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(mapped->GetSize(), picture.GetSize());
        EXPECT_EQ(mapped->GetXPelsPerMeter(), picture.GetXPelsPerMeter());
        std::set<int> indices;
        for (int x = 0; x < 100; ++x) indices.insert(*mapped->GetPixelAddress(x, 9));
        EXPECT_LT(*indices.rbegin(), 8);
        EXPECT_GT(indices.size(), 1u);
    }
    // Zero colours are refused and leave both output blocks empty. A histogram block of the wrong
    // size is refused too.
    Quantized refused = Quantize(0, false, histogram);
    EXPECT_EQ(refused.result, -1);
    EXPECT_FALSE(refused.map || refused.palette);
    EXPECT_EQ(Quantize(8, false, GlobalBlock::Allocate(100)).result, -1);
    // A conversion with a short map and an empty palette gives no image.
    EXPECT_EQ(picture.ConvertTo8Bit(GlobalBlock::Allocate(100), refused.palette), nullptr);
}

TEST(ColorReduction, MedianCutPathRemapsThroughTheBoxes) {
    const LOGPALETTE palette = DistinctColors();
    const auto image = AllIndices(palette);
    // Reducing 256 used colours to at most 16 cannot be done by compaction alone, so the boxes
    // decide the colours.
    const auto reduced = image->ReduceColors(16, true);
    ASSERT_NE(reduced, nullptr);
    const LOGPALETTE& entries = *reduced->Palette();
    ASSERT_LE(entries.palNumEntries, 16);
    EXPECT_TRUE(entries.palPalEntry[0] == (PALETTEENTRY{0, 0, 0, 0}));
    // Each pixel's new colour is near its old one: within the reach of a box of 16.
    long long error = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int index = *reduced->GetPixelAddress(x, y);
            ASSERT_LT(index, entries.palNumEntries);
            const PALETTEENTRY& was = palette.palPalEntry[y * 16 + x];
            const PALETTEENTRY& now = entries.palPalEntry[index];
            error += std::abs(was.peRed - now.peRed) + std::abs(was.peGreen - now.peGreen) +
                     std::abs(was.peBlue - now.peBlue);
        }
    }
    // The total is summed over three channels of 256 pixels, so each pixel's mean channel sum must
    // stay below 96.
    EXPECT_LT(error / 256, 96);
    // Deterministic to the bit.
    EXPECT_EQ(ImagesEqual(reduced.get(), image->ReduceColors(16, true).get()), 1);
}

TEST(ColorReduction, HistogramsAndRemaps) {
    // Index 200 lies past the palette's two entries: it has no colour and is not counted.
    const LOGPALETTE two = MakePalette({{0, 0, 0, 0}, {255, 128, 8, 0}});
    // Pixels 0 and 2 use black, pixel 1 uses the second entry and pixel 3 uses index 200.
    auto image = MakeIndexed(4, 1, [](int x, int) { return x == 3 ? 200 : x % 2; });
    ASSERT_EQ(image->SetPalette(&two), 0);
    const GlobalBlock indices = image->GetIndexHistogram();
    ASSERT_TRUE(indices);
    // The index histogram counts index 200 although it has no entry, so three indices are in use.
    EXPECT_EQ(reinterpret_cast<const DWORD*>(indices.Lock())[200], 1u);
    EXPECT_EQ(CountUsedIndices(indices), 3);
    const GlobalBlock colors = image->ColorHistogram();
    ASSERT_TRUE(colors);
    const auto* cells = reinterpret_cast<const DWORD*>(colors.Lock());
    EXPECT_EQ(cells[0], 2u);
    EXPECT_EQ(cells[ColorCell(255, 128, 8)], 1u);
    // Only three of the four pixels have a colour to count.
    DWORD total = 0;
    for (int i = 0; i < kColorCells; ++i) total += cells[i];
    EXPECT_EQ(total, 3u);

    // A null palette changes nothing; a remap renumbers every pixel and sets the palette.
    const PixelModel before = PixelModel::Of(*image);
    BYTE table[256];
    for (int v = 0; v < 256; ++v) table[v] = static_cast<BYTE>(255 - v);
    EXPECT_EQ(image->RemapWithPalette(table, nullptr), 0);
    EXPECT_TRUE(SamePixels(before, *image));
    // An image with no pixels is refused.
    EXPECT_EQ(CDib8Bit{}.RemapWithPalette(table, &two), -1);
    const LOGPALETTE grey = MakePalette({{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}});
    // The reversed table sends index 1 to 254, even though the new palette has only three entries.
    EXPECT_EQ(image->RemapWithPalette(table, &grey), 0);
    EXPECT_EQ(*image->GetPixelAddress(1, 0), 254);
    EXPECT_EQ(image->Palette()->palNumEntries, 3);
    // A table block that is not 256 bytes long is refused.
    EXPECT_EQ(image->RemapWithPaletteBlocks(GlobalBlock::Allocate(10), GlobalBlock::Allocate(1028)), -1);

    // The inverse-map table covers the palette's entries and leaves the rest 0.
    GlobalBlock map = GlobalBlock::Allocate(kColorCells);
    map.Lock()[ColorCell(255, 128, 8)] = 9;
    GlobalBlock paletteBlock = GlobalBlock::Allocate(sizeof(LOGPALETTE));
    std::memcpy(paletteBlock.Lock(), &two, sizeof two);
    // Each palette entry's colour cell is looked up in the map: entry 1's cell holds 9, and entry
    // 0's cell holds 0.
    const GlobalBlock inverse = BuildInverseMapTable(paletteBlock, map);
    ASSERT_TRUE(inverse);
    EXPECT_EQ(inverse.Lock()[1], 9);
    EXPECT_EQ(inverse.Lock()[0], 0);
    // A map block smaller than the cell count gives no table.
    EXPECT_FALSE(BuildInverseMapTable(paletteBlock, GlobalBlock::Allocate(10)));
}

TEST(ColorReduction, OutOfMemoryGivesNoHalfConvertedCopy) {
    const LOGPALETTE palette = DistinctColors();
    const auto image = AllIndices(palette);
    // Each allocation on the way fails once in turn; the result is whole or nothing.
    bool completed = false;
    // The allowance grows by one each pass and the loop stops at the first complete run, after at
    // most 40 passes. The failure switch is reset before the result is examined.
    for (int allowed = 0; !completed && allowed < 40; ++allowed) {
        GlobalBlock::FailAllocationAfterForTesting(allowed);
        const auto reduced = image->ReduceColors(16, false);
        GlobalBlock::FailAllocationAfterForTesting(-1);
        if (reduced) {
            completed = true;
            // The first complete result must equal a run with no failures.
            EXPECT_EQ(ImagesEqual(reduced.get(), image->ReduceColors(16, false).get()), 1);
        }
    }
    EXPECT_TRUE(completed);
}
