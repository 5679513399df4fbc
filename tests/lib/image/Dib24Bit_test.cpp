/*
 * Checks the 24-bit image class. It refuses a palette both at creation and later, and puts 5906 in
 * place of a zero resolution. Each pixel is three bytes laid out after a 40-byte header with no
 * colour table, a clone copies every row byte including padding, and only 24-bit packed blocks can
 * be attached.
 */
#include "lib/image/Dib24Bit.h"
#include "lib/image/PackedDib.h"

#include <gtest/gtest.h>

TEST(Dib24Bit, CreateRefusesAPaletteAndReadsDefaultResolution) {
    LOGPALETTE palette{};
    CDib24Bit withPalette;
    // Creation with a palette fails with -1 and leaves nothing behind, so IsEmpty stays true.
    EXPECT_EQ(withPalette.CreateDib(10, 10, 0, 0, &palette), -1);
    EXPECT_TRUE(withPalette.IsEmpty());

    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(10, 10, 0, 0, nullptr), 0);
    EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
    EXPECT_EQ(image.GetYPelsPerMeter(), 5906);
    EXPECT_EQ(image.SetPalette(&palette), -1);
    EXPECT_EQ(image.GetPaletteSize(), 0);
    EXPECT_EQ(image.GetMaxColorIndex(), 0xFFFFFF);
    EXPECT_EQ(image.GetDarkestIndex(), 0);
}

TEST(Dib24Bit, PixelBytesAreBlueGreenRed) {
    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(4, 3, 0, 0, nullptr), 0);
    const BYTE color[3] = {1, 2, 3};
    image.SetPixelColor(2, 1, color);
    BYTE out[3];
    image.GetPixelColor(2, 1, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);
    const BYTE* address = image.GetPixelAddress(2, 1);
    // Traced offset: 40 header bytes, then row 1 one stride in at 12 bytes (4 pixels x 3, already
    // a multiple of 4), then x = 2 at 6 bytes; byte 2 of that pixel holds the third colour byte
    // written.
    EXPECT_EQ(address, image.GetPackedDib().Lock() + 40 + 12 + 6);
    EXPECT_EQ(address[2], 3);
}

TEST(Dib24Bit, CloneCopiesEveryRowIncludingItsPadding) {
    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(5, 3, 1000, 2000, nullptr), 0);
    // 5 pixels x 3 bytes = 15, rounded up to a multiple of 4 is 16, so byte 15 of each row is
    // padding, which the loop below fills too.
    ASSERT_EQ(image.GetRowBytes(), 16);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 16; ++i) image.GetPixelAddress(0, y)[i] = static_cast<BYTE>(16 * y + i);
    auto clone = image.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetXPelsPerMeter(), 1000);
    EXPECT_EQ(clone->GetYPelsPerMeter(), 2000);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 16; ++i) ASSERT_EQ(clone->GetPixelAddress(0, y)[i], 16 * y + i);
}

TEST(Dib24Bit, AttachTakesOnly24BitBlocksAndKeepsTheirResolution) {
    GlobalBlock eight = AllocPackedDib(3, 3, 8, 0, 0);
    CDib24Bit refused;
    EXPECT_EQ(refused.AttachDib(eight), -1);
    // A refused attach leaves the caller's handle intact.
    EXPECT_FALSE(eight.IsNull());

    GlobalBlock block = AllocPackedDib(3, 3, 24, 0, 0);
    reinterpret_cast<BITMAPINFOHEADER*>(block.Lock())->biXPelsPerMeter = 12;
    CDib24Bit image;
    ASSERT_EQ(image.AttachDib(block), 0);
    EXPECT_EQ(image.GetHeader()->biXPelsPerMeter, 12);
    // The header keeps the block's own 12, while GetXPelsPerMeter still reports the default 5906.
    EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
}
