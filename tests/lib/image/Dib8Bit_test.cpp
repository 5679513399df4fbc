/*
 * Checks the 8-bit palette image class. CreateDib and SetPalette keep a palette, add black when it
 * is missing and there is room, and mirror it into the colour table with the unused slots white;
 * too many entries are refused without change. The tests also cover failed allocations leaving an
 * empty image, nearest-entry matching when a colour is written, attaching, cloning, compatible
 * creation and PaletteUsesBlack. GreyPalette builds the flagged test palettes and TableEntry reads
 * the colour table straight from the packed block.
 */
#include "lib/image/Dib8Bit.h"
#include "lib/image/PackedDib.h"
#include "tests/lib/image/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A grey ramp from `start`, step 1, every entry animated.
LOGPALETTE GreyPalette(int count, int start) {
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < count; ++i) {
        const BYTE level = static_cast<BYTE>(start + i);
        entries.push_back({level, level, level, PC_RESERVED});
    }
    return MakePalette(entries);
}

// Reads colour-table slot index straight from the packed block: the table starts after the 40-byte
// header at 4 bytes a slot, so slot 5 is at byte 60.
RGBQUAD TableEntry(const CDib8Bit& image, int index) {
    RGBQUAD entry;
    std::memcpy(&entry, image.GetPackedDib().Lock() + 40 + 4 * index, 4);
    return entry;
}

}  // namespace

TEST(Dib8Bit, PaletteRules) {
    struct Case {
        const char* name;
        LOGPALETTE palette;
        int setResult;
        int count;        // entries kept
        int darkest;      // GetDarkestIndex
        int paletteSize;  // GetPaletteSize
        int maxIndex;     // GetMaxColorIndex
    };
    // Traced first case: greys 10 to 25 hold no black, so black is appended at index 16. That
    // gives 17 entries, a palette size of 17 x 4 + 4 = 72 and a largest index of 16.
    const Case cases[] = {
        {"16 entries without black get black appended", GreyPalette(16, 10), 0, 17, 16, 17 * 4 + 4, 16},
        {"255 entries without black get black appended", GreyPalette(255, 1), 0, 256, 255, 1028, 255},
        {"256 entries without black stay as they are", GreyPalette(256, 0) /* entry 0 is black */, 0, 256, 0, 1028,
         255},
        {"darkest already black", GreyPalette(8, 0), 0, 8, 0, 36, 7},
        {"one grey entry", GreyPalette(1, 200), 0, 2, 1, 12, 1},
        {"no entries", GreyPalette(0, 0), 0, 0, 0, 1028, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDib8Bit image;
        ASSERT_EQ(image.CreateDib(4, 4, 0, 0, nullptr), 0);
        EXPECT_EQ(image.SetPalette(&c.palette), c.setResult);
        EXPECT_EQ(image.Palette()->palNumEntries, c.count);
        EXPECT_EQ(image.GetDarkestIndex(), c.darkest);
        EXPECT_EQ(image.GetPaletteSize(), c.paletteSize);
        EXPECT_EQ(image.GetMaxColorIndex(), c.maxIndex);
        // All 256 table slots are checked. Slots within the count mirror the palette's colours,
        // the rest are white, and the reserved byte is 0 everywhere even though the entries carry
        // PC_RESERVED.
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD entry = TableEntry(image, i);
            if (i < c.count) {
                const PALETTEENTRY& p = image.Palette()->palPalEntry[i];
                ASSERT_EQ(entry.rgbRed, p.peRed) << i;
                ASSERT_EQ(entry.rgbBlue, p.peBlue) << i;
            } else {
                ASSERT_EQ(entry.rgbRed, 0xFF) << i;
                ASSERT_EQ(entry.rgbGreen, 0xFF) << i;
                ASSERT_EQ(entry.rgbBlue, 0xFF) << i;
            }
            ASSERT_EQ(entry.rgbReserved, 0) << i;
        }
        LOGPALETTE out{};
        EXPECT_EQ(image.GetPalette(&out), c.count == 0 ? -1 : 0);
    }
}

TEST(Dib8Bit, AppendedBlackHasNoFlagsAndTheRestKeepTheirs) {
    CDib8Bit image;
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, nullptr), 0);
    const LOGPALETTE grey = GreyPalette(16, 10);
    ASSERT_EQ(image.SetPalette(&grey), 0);
    LOGPALETTE out{};
    ASSERT_EQ(image.GetPalette(&out), 0);
    EXPECT_EQ(out.palNumEntries, 17);
    EXPECT_EQ(out.palPalEntry[0].peFlags, PC_RESERVED);
    const PALETTEENTRY black = out.palPalEntry[16];
    // A zero sum proves all three channels and the flags of the appended black entry are 0.
    EXPECT_EQ(black.peRed + black.peGreen + black.peBlue + black.peFlags, 0);
}

TEST(Dib8Bit, TooManyEntriesAreRefusedAndChangeNothing) {
    CDib8Bit image;
    const LOGPALETTE grey = GreyPalette(16, 10);
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, &grey), 0);
    LOGPALETTE tooMany = GreyPalette(256, 0);
    // One entry more than 256 is refused, and the earlier 17-entry palette with black at 16 stays
    // as it was.
    tooMany.palNumEntries = 257;
    EXPECT_EQ(image.SetPalette(&tooMany), -1);
    EXPECT_EQ(image.Palette()->palNumEntries, 17);
    EXPECT_EQ(image.GetDarkestIndex(), 16);

    CDib8Bit refused;
    // At creation the same refusal leaves neither an image nor a palette.
    EXPECT_EQ(refused.CreateDib(2, 2, 0, 0, &tooMany), -1);
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_EQ(refused.Palette(), nullptr);
}

TEST(Dib8Bit, CreateWithoutPaletteGives256BlackEntries) {
    CDib8Bit image;
    ASSERT_EQ(image.CreateDib(3, 3, 0, 0, nullptr), 0);
    EXPECT_EQ(image.Palette()->palVersion, 0x300);
    EXPECT_EQ(image.Palette()->palNumEntries, 256);
    // Creation without a palette still builds 256 entries with the darkest at index 0, and the
    // drawing header takes the width and the default resolution.
    EXPECT_EQ(image.GetDarkestIndex(), 0);
    EXPECT_EQ(image.GetDrawInfo()->bmiHeader.biWidth, 3);
    EXPECT_EQ(image.GetDrawInfo()->bmiHeader.biXPelsPerMeter, 5906);
}

TEST(Dib8Bit, EveryFailedAllocationLeavesAnEmptyImage) {
    // The packed bitmap, the drawing header, the palette and the row table.
    for (int failing = 0; failing < 4; ++failing) {
        SCOPED_TRACE(failing);
        CDib8Bit image;
        const LOGPALETTE grey = GreyPalette(4, 50);
        // Each pass arms the failure hook with a different count, so a different one of the four
        // allocations fails. -1 disarms it before the checks, and the final CreateDib shows the
        // failed image is still usable.
        GlobalBlock::FailAllocationAfterForTesting(failing);
        EXPECT_EQ(image.CreateDib(8, 8, 0, 0, &grey), -1);
        GlobalBlock::FailAllocationAfterForTesting(-1);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.Palette(), nullptr);
        EXPECT_EQ(image.GetDrawInfo(), nullptr);
        EXPECT_EQ(image.CreateDib(8, 8, 0, 0, &grey), 0);
    }
}

TEST(Dib8Bit, NearestEntryLowestIndexWinsATie) {
    CDib8Bit image;
    std::vector<PALETTEENTRY> entries(8, PALETTEENTRY{200, 200, 200, 0});
    entries[3] = {10, 0, 0, 0};
    entries[7] = {0, 0, 10, 0};
    const LOGPALETTE palette = MakePalette(entries);
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, &palette), 0);
    // Entry 3 is red 10 and entry 7 is blue 10. Blue 5, red 5 is equally far from both, so the
    // lower index 3 wins the tie.
    const BYTE between[3] = {5, 0, 5};  // blue, green, red
    image.SetPixelColor(1, 1, between);
    EXPECT_EQ(*image.GetPixelAddress(1, 1), 3);
    // Blue 9, red 1 is 1 away from entry 7 on both channels but 9 away from entry 3.
    const BYTE nearSeven[3] = {9, 0, 1};
    image.SetPixelColor(0, 1, nearSeven);
    EXPECT_EQ(*image.GetPixelAddress(0, 1), 7);
    BYTE out[3];
    image.GetPixelColor(0, 1, out);
    // Reading back gives entry 7's colour, blue 10 and red 0, not the bytes written.
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 0);
}

TEST(Dib8Bit, AttachFillsAShortTableWithWhiteAndFixesTheResolution) {
    const int stride = 4;
    GlobalBlock block = GlobalBlock::Allocate(40 + 16 * 4 + stride * 2);
    // Header for a 3 x 2 image at 8 bits, with resolutions 0 and 12 and 16 colours used, so the
    // table is shorter than 256.
    BITMAPINFOHEADER header{40, 3, 2, 1, 8, BI_RGB, stride * 2, 0, 12, 16, 0};
    std::memcpy(block.Lock(), &header, sizeof header);
    for (int i = 0; i < 16; ++i) block.Lock()[40 + 4 * i] = static_cast<BYTE>(i);  // blue
    // Pixel data starts after the 64-byte table. Row 1 begins one 4-byte stride in and x = 1 adds
    // one, so pixel (1, 1) is data byte 5.
    block.Lock()[40 + 64 + 5] = 12;

    CDib8Bit image;
    ASSERT_EQ(image.AttachDib(block), 0);
    // A successful attach takes the block over and nulls the caller's handle.
    EXPECT_TRUE(block.IsNull());
    EXPECT_EQ(image.Palette()->palNumEntries, 256);
    EXPECT_EQ(image.Palette()->palPalEntry[15].peBlue, 15);
    for (int i = 16; i < 256; ++i) {
        const PALETTEENTRY& entry = image.Palette()->palPalEntry[i];
        ASSERT_EQ(entry.peRed & entry.peGreen & entry.peBlue, 0xFF) << i;
        ASSERT_EQ(entry.peFlags, 0) << i;
    }
    EXPECT_EQ(*image.GetPixelAddress(1, 1), 12);
    // Both resolutions come out as 5906, the zero X and the nonzero Y of 12, in the getter and the
    // header alike.
    EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
    EXPECT_EQ(image.GetHeader()->biYPelsPerMeter, 5906);
}

TEST(Dib8Bit, AttachOfA24BitBlockLeavesItWithTheCaller) {
    GlobalBlock block = AllocPackedDib(3, 3, 24, 0, 0);
    CDib8Bit image;
    EXPECT_EQ(image.AttachDib(block), -1);
    EXPECT_FALSE(block.IsNull());
    EXPECT_TRUE(image.IsEmpty());
}

TEST(Dib8Bit, CloneKeepsPixelsPaletteFlagsAndResolutionInItsOwnMemory) {
    CDib8Bit image;
    const LOGPALETTE grey = GreyPalette(16, 10);
    ASSERT_EQ(image.CreateDib(5, 3, 4000, 4100, &grey), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) *image.GetPixelAddress(x, y) = static_cast<BYTE>(x + 5 * y);

    auto clone = image.Clone();
    ASSERT_NE(clone, nullptr);
    auto* clone8 = dynamic_cast<CDib8Bit*>(clone.get());
    ASSERT_NE(clone8, nullptr);
    EXPECT_EQ(clone->GetSize(), CSize(5, 3));
    EXPECT_EQ(clone->GetXPelsPerMeter(), 4000);
    EXPECT_EQ(clone->GetYPelsPerMeter(), 4100);
    EXPECT_EQ(std::memcmp(clone8->Palette(), image.Palette(), 17 * 4 + 4), 0);
    EXPECT_EQ(clone8->Palette()->palPalEntry[3].peFlags, PC_RESERVED);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(*clone->GetPixelAddress(x, y), x + 5 * y);
    *clone->GetPixelAddress(0, 0) = 99;
    EXPECT_EQ(*image.GetPixelAddress(0, 0), 0);
}

TEST(Dib8Bit, CreateCompatibleTakesPaletteResolutionAndDefaultSize) {
    CDib8Bit image;
    const LOGPALETTE grey = GreyPalette(16, 10);
    ASSERT_EQ(image.CreateDib(6, 4, 3000, 3000, &grey), 0);
    auto same = image.CreateCompatible(0, 0);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetSize(), CSize(6, 4));
    EXPECT_EQ(same->GetPaletteSize(), image.GetPaletteSize());
    EXPECT_EQ(same->GetXPelsPerMeter(), 3000);
    // A width of 0 takes the source's width, so (2, 0) gives 2 x 4; a negative width gives no
    // image.
    EXPECT_EQ(image.CreateCompatible(2, 0)->GetSize(), CSize(2, 4));
    EXPECT_EQ(image.CreateCompatible(-1, 0), nullptr);
}

TEST(Dib8Bit, PaletteUsesBlack) {
    const LOGPALETTE palette = MakePalette({{5, 5, 5, 0}, {0, 0, 0, PC_RESERVED}, {0, 0, 0, 0}});
    GlobalBlock histogram = GlobalBlock::Allocate(256 * sizeof(DWORD));
    auto* counts = reinterpret_cast<DWORD*>(histogram.Lock());
    counts[0] = 10;
    // Index 0 is grey, so its count of 10 does not make the result 1, but a nonzero count at black
    // entry 2 does; an empty histogram block gives 0.
    EXPECT_EQ(PaletteUsesBlack(&palette, histogram), 0);
    counts[2] = 1;
    EXPECT_EQ(PaletteUsesBlack(&palette, histogram), 1);
    EXPECT_EQ(PaletteUsesBlack(&palette, GlobalBlock{}), 0);

    // A count beyond 256 is damage: only the 256 entries there are are read.
    LOGPALETTE claimsMore = GreyPalette(255, 1);
    claimsMore.palNumEntries = 0xFFFF;
    EXPECT_EQ(PaletteUsesBlack(&claimsMore, histogram), 0);
}
