/*
 * Tests the palette helpers (nearest entry, comparison and the web-safe palette) and two image
 * helpers, FillWithColor and ImagesEqual. The images and palettes come from MakePalette, MakeImage
 * and PixelModel. Colours passed to the helpers are blue, green, red bytes, while palette entries
 * are red, green, blue, so each expected index follows from that swapped order.
 */
#include "lib/image/ImageHelpers.h"
#include "lib/image/PaletteHelpers.h"
#include "tests/lib/image/ImageFixtures.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PaletteHelpers, NearestPaletteIndex) {
    // Colours are blue, green, red; entries red, green, blue.
    const LOGPALETTE palette = MakePalette({{0, 0, 0, 0}, {200, 10, 10, 0}, {10, 10, 200, 0}, {10, 10, 200, 1}});
    const BYTE reddish[3] = {0, 0, 180};
    const BYTE bluish[3] = {190, 5, 5};
    const BYTE dark[3] = {20, 20, 20};
    // reddish has red 180, nearest to entry 1 (200, 10, 10). bluish has blue 190 and is equally
    // near entries 2 and 3, which differ only in their flags.
    EXPECT_EQ(NearestPaletteIndex(&palette, reddish), 1);
    EXPECT_EQ(NearestPaletteIndex(&palette, bluish), 2);  // two equal entries: the lower index
    EXPECT_EQ(NearestPaletteIndex(&palette, dark), 0);
    const LOGPALETTE empty = MakePalette({});
    // An empty palette yields index 0.
    EXPECT_EQ(NearestPaletteIndex(&empty, reddish), 0);
    LOGPALETTE overlong = palette;
    overlong.palNumEntries = 4000;  // read no further than the palette's 256 entries
    EXPECT_EQ(NearestPaletteIndex(&overlong, reddish), 1);
}

TEST(PaletteHelpers, PalettesEqual) {
    const LOGPALETTE a = MakePalette({{1, 2, 3, 0}, {4, 5, 6, 1}, {7, 8, 9, 0}});
    LOGPALETTE flagged = a;
    flagged.palPalEntry[2].peFlags = 1;
    LOGPALETTE shorter = a;
    shorter.palNumEntries = 2;
    LOGPALETTE otherVersion = a;
    otherVersion.palVersion = 0x301;
    struct Case {
        const char* name;
        const LOGPALETTE* b;
        int n;
        int equal;
    };
    // An n of 0 compares the counts and all entries. A positive n compares only the first n
    // entries and fails when n exceeds either count. The version and the flags are compared as
    // well, and a negative n never matches.
    const Case cases[] = {
        {"itself, all entries", &a, 0, 1},       {"itself, first two", &a, 2, 1},
        {"flag differs, all", &flagged, 0, 0},   {"flag differs beyond n", &flagged, 2, 1},
        {"count differs, all", &shorter, 0, 0},  {"count differs, first two", &shorter, 2, 1},
        {"n above a count", &shorter, 3, 0},     {"other version", &otherVersion, 2, 0},
        {"negative n", &a, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PalettesEqual(&a, c.b, c.n) != 0, c.equal == 1) << c.name;
}

TEST(PaletteHelpers, WebSafePaletteRunsBlueFastest) {
    const GlobalBlock block = CreateWebSafePalette();
    ASSERT_TRUE(block);
    const auto* palette = reinterpret_cast<const LOGPALETTE*>(block.Lock());
    EXPECT_EQ(palette->palVersion, 0x300);
    EXPECT_EQ(palette->palNumEntries, 216);
    const auto entry = [&](int i) {
        const PALETTEENTRY& e = palette->palPalEntry[i];
        return std::vector<int>{e.peRed, e.peGreen, e.peBlue, e.peFlags};
    };
    // Index = 36 r + 6 g + b over the levels 0, 51, ..., 255. So index 36 is red 51, and index 215
    // is white.
    EXPECT_EQ(entry(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(entry(1), (std::vector<int>{0, 0, 51, 0}));
    EXPECT_EQ(entry(6), (std::vector<int>{0, 51, 0, 0}));
    EXPECT_EQ(entry(36), (std::vector<int>{51, 0, 0, 0}));
    EXPECT_EQ(entry(215), (std::vector<int>{255, 255, 255, 0}));

    // With allocation failing, the result is an empty block.
    GlobalBlock::FailAllocationAfterForTesting(0);
    EXPECT_FALSE(CreateWebSafePalette());
}

TEST(ImageHelpers, FillWithColor) {
    CDib8Bit indexed;
    const LOGPALETTE palette = MakePalette({{0, 0, 0, 0}, {250, 0, 0, 0}, {0, 250, 0, 0}});
    ASSERT_EQ(indexed.CreateDib(5, 3, 0, 0, &palette), 0);
    const BYTE green[3] = {0, 240, 10};
    // green is blue 0, green 240, red 10, whose nearest entry is 2, (0, 250, 0).
    FillWithColor(&indexed, green);
    // Rows of 5 one-byte pixels are stored 8 bytes wide, so the 3 rows span 24 bytes from offset
    // 1064 of the packed block.
    const GlobalBlock& block = indexed.GetPackedDib();
    // Every byte of the rows, padding included.
    for (std::size_t i = 1064; i < 1064 + 8 * 3; ++i) ASSERT_EQ(block.Lock()[i], 2) << i;

    const auto wide = MakeImage(24, 3, 2, [](int, int, int) { return 0; });
    // In a 24-bit image every pixel takes the three colour bytes exactly as given.
    FillWithColor(wide.get(), green);
    EXPECT_EQ(PixelModel::Of(*wide).pixels, (std::vector<BYTE>{0, 240, 10, 0, 240, 10, 0, 240, 10,
                                                               0, 240, 10, 0, 240, 10, 0, 240, 10}));
}

TEST(ImageHelpers, ImagesEqual) {
    const auto pattern = [](int x, int y, int c) { return x + 7 * y + c; };
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const auto a = MakeImage(bits, 5, 3, pattern);
        const auto b = MakeImage(bits, 5, 3, pattern);
        EXPECT_EQ(ImagesEqual(a.get(), b.get()), 1);
        // Flipping the low bit of one byte of the last pixel is enough to make the images differ.
        b->GetPixelAddress(4, 2)[0] ^= 1;
        EXPECT_EQ(ImagesEqual(a.get(), b.get()), 0);
        EXPECT_EQ(ImagesEqual(a.get(), MakeImage(bits, 5, 4, pattern).get()), 0);
    }
    EXPECT_EQ(ImagesEqual(MakeImage(8, 3, 3, pattern).get(), MakeImage(24, 3, 3, pattern).get()), 0);

    const auto a = MakeImage(8, 3, 3, pattern);
    const auto b = MakeImage(8, 3, 3, pattern);
    // Only the pixels count, not the padding after them.
    b->GetPixelAddress(2, 1)[1] = 99;
    // Pixel (2, 1) ends its row, so byte [1] past it lies in the row's padding.
    EXPECT_EQ(ImagesEqual(a.get(), b.get()), 1);
    LOGPALETTE palette{};
    ASSERT_EQ(b->GetPalette(&palette), 0);
    // Entry 17 lies beyond any index the pattern uses; the largest is 2 + 14 = 16. Yet changing
    // its flags alone makes the images differ.
    palette.palPalEntry[17].peFlags = 1;
    ASSERT_EQ(b->SetPalette(&palette), 0);
    EXPECT_EQ(ImagesEqual(a.get(), b.get()), 0);
}
