// The holder's picture operations on small pictures whose pixels tell where they came from.
#include "holder/HolderDib24Bit.h"
#include "holder/HolderDib8Bit.h"
#include "holder/HolderImageOps.h"

#include "lib/image/TriangleTables.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Entry 0 is black, 1 is pure red and 2 is blue at 250. Neither blue pixel of SmallBitmap equals
// entry 2, so each can reach it only as the nearest entry.
LOGPALETTE ThreeColours() {
    LOGPALETTE palette{kPaletteVersion, 3, {}};
    palette.palPalEntry[0] = {0, 0, 0, 0};
    palette.palPalEntry[1] = {255, 0, 0, 0};
    palette.palPalEntry[2] = {0, 0, 250, 0};
    return palette;
}

// 3 x 2: top line red, near-blue, black; bottom line near-black, red, blue.
QImage SmallBitmap() {
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 10, 240));
    bitmap.setPixel(2, 0, qRgb(0, 0, 0));
    bitmap.setPixel(0, 1, qRgb(5, 5, 5));
    bitmap.setPixel(1, 1, qRgb(250, 0, 0));
    bitmap.setPixel(2, 1, qRgb(0, 0, 255));
    return bitmap;
}

// A 24-bit picture whose pixel (x, y) is (blue x, green y, red 10 y + x).
void MakeMarkedColourPicture(CDib24Bit& image, int width, int height) {
    // The X and Y resolutions differ, 3000 against 4000, so a copy that swapped or shared them
    // would show in MapRedToIndex's checks.
    ASSERT_EQ(image.CreateDib(width, height, 3000, 4000, nullptr), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bytes go blue, green, red, so pixel (4, 2) is {4, 2, 24}. The red byte wraps past
            // 255, so at (3, 29) it is 293 - 256 = 37.
            const BYTE color[3] = {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(10 * y + x)};
            image.SetPixelColor(x, y, color);
        }
    }
}

// ImportHBitmap matches each pixel to the nearest palette entry and writes the bitmap's top line
// into the image's last row, because image rows run bottom-up.
TEST(ImportHBitmap, PalettePictureTakesTheNearestEntriesWithTheTopLineLast) {
    const LOGPALETTE palette = ThreeColours();
    CHolderDib8Bit image;
    ASSERT_EQ(ImportHBitmap(image, SmallBitmap(), &palette), 0);
    EXPECT_EQ(image.GetSize(), (CSize{3, 2}));
    // The import sets this resolution itself; SmallBitmap sets none.
    EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
    EXPECT_EQ(image.Palette()->palNumEntries, 3);
    // Traced for row 0: (5, 5, 5) is nearest black, entry 0; (250, 0, 0) is nearest red, entry 1;
    // (0, 0, 255) is nearest blue at 250, entry 2.
    const BYTE expected[2][3] = {{0, 1, 2}, {1, 2, 0}};  // row 0 is the bitmap's bottom line
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(*image.GetPixelAddress(x, y), expected[y][x]) << x << "," << y;
    }
}

// A 24-bit target ignores the palette and keeps the exact colours.
TEST(ImportHBitmap, ColourPictureTakesTheColoursAsTheyAre) {
    const LOGPALETTE palette = ThreeColours();
    CDib24Bit image;
    ASSERT_EQ(ImportHBitmap(image, SmallBitmap(), &palette), 0);
    // (1, 0) is the bitmap's bottom middle, qRgb(250, 0, 0), so red 250 sits in byte 2.
    const BYTE* bottomMiddle = image.GetPixelAddress(1, 0);
    EXPECT_EQ(bottomMiddle[0], 0);
    EXPECT_EQ(bottomMiddle[1], 0);
    EXPECT_EQ(bottomMiddle[2], 250);
    const BYTE* topMiddle = image.GetPixelAddress(1, 1);
    EXPECT_EQ(topMiddle[0], 240);
    EXPECT_EQ(topMiddle[1], 10);
    EXPECT_EQ(topMiddle[2], 0);
}

// Each refusal returns -1 and leaves the target as it was: an empty target stays empty, and a
// sized one keeps its pixels.
TEST(ImportHBitmap, RefusesWhatItCannotTake) {
    const LOGPALETTE palette = ThreeColours();
    const LOGPALETTE none{kPaletteVersion, 0, {}};
    CDib8Bit empty;
    EXPECT_EQ(ImportHBitmap(empty, QImage(), &palette), -1);
    // An 8-bit target needs a palette with at least one entry, so a null pointer and a zero-entry
    // palette are both refused.
    EXPECT_EQ(ImportHBitmap(empty, SmallBitmap(), nullptr), -1);
    EXPECT_EQ(ImportHBitmap(empty, SmallBitmap(), &none), -1);
    EXPECT_TRUE(empty.IsEmpty());

    CDib8Bit otherSize;
    // 2 x 3 has the same six pixels as the 3 x 2 bitmap, so only a comparison of both sides can
    // refuse it.
    ASSERT_EQ(otherSize.CreateDib(2, 3, 0, 0, &palette), 0);
    *otherSize.GetPixelAddress(0, 0) = 7;
    EXPECT_EQ(ImportHBitmap(otherSize, SmallBitmap(), &palette), -1);
    EXPECT_EQ(*otherSize.GetPixelAddress(0, 0), 7);

    CDib8Bit sameSize;
    // A target of the bitmap's size is filled in place, even though it was made without a palette
    // and at another resolution.
    ASSERT_EQ(sameSize.CreateDib(3, 2, 100, 100, nullptr), 0);
    EXPECT_EQ(ImportHBitmap(sameSize, SmallBitmap(), &palette), 0);
    // (2, 0) is the bottom line's (0, 0, 255), nearest to entry 2.
    EXPECT_EQ(*sameSize.GetPixelAddress(2, 0), 2);
}

// Without a table the red byte becomes the index unchanged; with a table it is looked up. The
// one-argument form returns a new image, and the two-argument form fills a given image of equal
// size.
TEST(MapRedToIndex, IntoANewImageOrAGivenOne) {
    CHolderDib24Bit source;
    MakeMarkedColourPicture(source, 5, 3);
    const auto made = source.MapRedToIndex(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSize(), (CSize{5, 3}));
    EXPECT_EQ(made->GetXPelsPerMeter(), 3000);
    EXPECT_EQ(made->GetYPelsPerMeter(), 4000);
    EXPECT_EQ(made->Palette()->palNumEntries, 0);
    for (int y = 0; y < 3; ++y) {
        // Red at (x, y) is 10 y + x, for example 24 at (4, 2). A 5 x 3 picture keeps it under 256.
        for (int x = 0; x < 5; ++x) EXPECT_EQ(*made->GetPixelAddress(x, y), 10 * y + x);
    }

    RedTable table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<BYTE>(255 - i);
    CDib8Bit target;
    ASSERT_EQ(target.CreateDib(5, 3, 0, 0, nullptr), 0);
    ASSERT_TRUE(source.MapRedToIndex(&table, target));
    // (4, 2) has red 24, which the inverting table turns into 255 - 24 = 231.
    EXPECT_EQ(*target.GetPixelAddress(4, 2), 255 - 24);

    CDib8Bit wrongSize;
    ASSERT_EQ(wrongSize.CreateDib(5, 4, 0, 0, nullptr), 0);
    EXPECT_FALSE(source.MapRedToIndex(nullptr, wrongSize));
    // An empty holder yields a null pointer, not an empty image.
    EXPECT_EQ(CHolderDib24Bit().MapRedToIndex(nullptr), nullptr);
}

// Each index is the integer mean of the three bytes, capped at the given maximum. The call returns
// 1 on success and 0 when the target is null or its size differs.
TEST(MapRgbToGrayIndex, MeanOfTheBytesCappedAtTheMaximum) {
    CDib24Bit source;
    // With thirty rows, 10 y + x passes 255 from y = 26 on, so the last row tests a wrapped byte
    // against the cap.
    MakeMarkedColourPicture(source, 4, 30);
    CDib8Bit target;
    ASSERT_EQ(target.CreateDib(4, 30, 0, 0, nullptr), 0);
    ASSERT_EQ(MapRgbToGrayIndex(&target, &source, 20), 1);
    EXPECT_EQ(*target.GetPixelAddress(0, 0), 0);
    // (3, 2) holds 3, 2 and 23, and 28 / 3 truncates to 9.
    EXPECT_EQ(*target.GetPixelAddress(3, 2), (3 + 2 + 23) / 3);
    // (3, 29) holds 3, 29 and the wrapped 37. Their mean, 23, is over the cap, so 20 is written.
    EXPECT_EQ(*target.GetPixelAddress(3, 29), 20);
    CDib8Bit smaller;
    ASSERT_EQ(smaller.CreateDib(4, 29, 0, 0, nullptr), 0);
    EXPECT_EQ(MapRgbToGrayIndex(&smaller, &source, 20), 0);
    EXPECT_EQ(MapRgbToGrayIndex(nullptr, &source, 20), 0);
}

// Mode 0 and any unknown mode fill the destination. Mode 1 centres the source at its own size.
// Mode 2 scales the source to fit inside and mode 3 scales it to cover, both keeping its shape.
// Centring adds destination / 2 - size / 2 to the origin, each half truncated on its own.
TEST(FitRectByMode, PlacesTheSourceInTheDestinationByMode) {
    struct Case {
        int mode;
        SIZE source;
        POINT origin;
        SIZE destination;
        POINT outOrigin;
        SIZE outSize;
    };
    // Traced for mode 3, 100 x 50 in 200 x 200: the larger scale, 4, gives 400 x 200, and x = 200
    // / 2 - 400 / 2 = -100. For 3 x 3 in 4 x 4 by mode 1, 4 / 2 - 3 / 2 = 1, where halving the
    // difference would give 0.
    const Case cases[] = {
        {0, {100, 50}, {3, 4}, {200, 200}, {3, 4}, {200, 200}},
        {7, {100, 50}, {3, 4}, {200, 200}, {3, 4}, {200, 200}},
        {1, {100, 50}, {0, 0}, {200, 200}, {50, 75}, {100, 50}},
        {2, {100, 50}, {0, 0}, {200, 200}, {0, 50}, {200, 100}},
        {3, {100, 50}, {0, 0}, {200, 200}, {-100, 0}, {400, 200}},
        {2, {50, 100}, {10, 20}, {200, 200}, {60, 20}, {100, 200}},
        {3, {50, 100}, {10, 20}, {200, 200}, {10, -80}, {200, 400}},
        // Halves truncate toward zero and scaled sides round to the nearest pixel.
        {1, {3, 3}, {0, 0}, {4, 4}, {1, 1}, {3, 3}},
        {2, {3, 2}, {0, 0}, {5, 5}, {0, 1}, {5, 3}},
        // An empty source is centred as it is, never scaled.
        {2, {0, 0}, {1, 1}, {10, 10}, {6, 6}, {0, 0}},
        {3, {0, 40}, {0, 0}, {10, 10}, {5, -15}, {0, 40}},
    };
    for (const Case& c : cases) {
        // Preset to -1 so that an output the function leaves unwritten fails the checks.
        POINT origin{-1, -1};
        SIZE size{-1, -1};
        FitRectByMode(c.mode, c.source, c.origin, c.destination, &origin, &size);
        EXPECT_EQ(origin.x, c.outOrigin.x) << "mode " << c.mode << " source " << c.source.cx << "x" << c.source.cy;
        EXPECT_EQ(origin.y, c.outOrigin.y) << "mode " << c.mode << " source " << c.source.cx << "x" << c.source.cy;
        EXPECT_EQ(size.cx, c.outSize.cx) << "mode " << c.mode << " source " << c.source.cx << "x" << c.source.cy;
        EXPECT_EQ(size.cy, c.outSize.cy) << "mode " << c.mode << " source " << c.source.cx << "x" << c.source.cy;
    }
}

// 85 x 44 cells: room for the largest triangle the holder's tables hold, either way up,
// and for its reflection.
class HolderTriangleCells : public ::testing::Test {
protected:
    // The tables must be built before any cell copy, and TearDown frees them after each test.
    void SetUp() override {
        ASSERT_NE(BuildHolderTriangleTables(), 0);
        ASSERT_EQ(m_source.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
        for (int y = 0; y < kHeight; ++y) {
            // Values run from 1 to 255, so a zero in a target can only mean an unwritten pixel.
            for (int x = 0; x < kWidth; ++x) *m_source.GetPixelAddress(x, y) = static_cast<BYTE>((x + 3 * y) % 255 + 1);
        }
    }
    void TearDown() override { FreeTriangleTables(); }

    // Pixels of the target that were written; straight copies are checked against the source
    // pixel at the same place.
    int Written(const CDib8Bit& target, bool straight) const {
        // Counts the nonzero pixels. In a straight copy each one must equal the source pixel at
        // the same place.
        int written = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const BYTE value = *target.GetPixelAddress(x, y);
                if (value == 0) continue;
                ++written;
                if (straight) {
                    EXPECT_EQ(value, *m_source.GetPixelAddress(x, y)) << x << "," << y;
                }
            }
        }
        return written;
    }

    static constexpr int kWidth = 4 * 85 + 3;
    static constexpr int kHeight = 7 * 44;
    CDib8Bit m_source;
};

TEST_F(HolderTriangleCells, CellsUpToTheLimitAreCopiedAndLargerOnesRefused) {
    EXPECT_EQ(TriangleTablesSizeLimit(), kHolderTriangleSizeLimit);
    // 28 x 44 x 44 = 54208 entries. A copied cell of size s writes 28 x s x s pixels, which is
    // 49392 for s = 42.
    EXPECT_EQ(TriangleTableEntries(), 28u * 44 * 44);
    struct Case {
        const char* name;
        int column, row, size, result;
    };
    const Case cases[] = {
        {"up at the limit", 42, 42, 42, 1},
        {"down at the limit", 42, 1, 42, 1},
        {"up past the limit", 42, 42, 43, 0},
        {"down past the limit", 42, 1, 43, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDib8Bit target;
        ASSERT_EQ(target.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
        // Source and target cell are the same, so each copied pixel can be compared at its own
        // place.
        ASSERT_EQ(target.CopyTriangleCell(c.column, c.row, c.size, &m_source, c.column, c.row), c.result);
        EXPECT_EQ(Written(target, true), c.result ? 28 * c.size * c.size : 0);
    }
    // Reflected: a down-pointing triangle over its left side into the up-pointing one above it.
    for (const auto& [size, result] : {std::pair{42, 1}, std::pair{43, 0}}) {
        CDib8Bit target;
        ASSERT_EQ(target.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
        // The reflected copy moves pixels to other places, so Written only counts them. Size 43 is
        // refused here too.
        EXPECT_EQ(target.CopyTriangleCellReflected(42, 42, &m_source, 42, 1, size, false), result) << size;
        EXPECT_EQ(Written(target, false), result ? 28 * size * size : 0) << size;
    }
}

}  // namespace
