/*
 * Checks that CMapperDib8Bit::ReduceColors gives the same image as the library's
 * CDib8Bit::ReduceColors: each case builds one generated picture in both classes, reduces both
 * with the same limit and black flag, and compares the results with ImagesEqual.
 */
#include "mapper/MapperDib8Bit.h"

#include "lib/image/ImageHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

LOGPALETTE DistinctColours() {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        // Red is the index itself, so all 256 entries differ from one another.
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 37) % 256), 0};
    }
    return palette;
}

// The same pixels in Lumimap's picture and in the library's.
template <typename Image>
std::unique_ptr<Image> Picture(int usedEntries) {
    const LOGPALETTE palette = DistinctColours();
    auto image = std::make_unique<Image>();
    EXPECT_EQ(image->CreateDib(32, 16, 5906, 5906, &palette), 0);
    for (int y = 0; y < 16; ++y) {
        // 7 shares no factor with 10 or 256, so across the 512 pixels every index below
        // usedEntries appears; with 10, pixels 0, 1 and 2 hold 0, 7 and 4.
        for (int x = 0; x < 32; ++x) *image->GetPixelAddress(x, y) = static_cast<BYTE>(((x + 32 * y) * 7) % usedEntries);
    }
    return image;
}

// Renumbering first and then taking the palette gives the library's result on both of its ways.
TEST(MapperDib8Bit, ReducesAsTheLibraryDoes) {
    const struct {
        const char* way;
        int used;
        int maxColors;
        bool keepBlack;
    } cases[] = {
        {"compaction", 10, 16, false},
        {"compaction, black kept", 10, 16, true},
        {"median cut", 256, 16, false},
        {"median cut, black kept", 256, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const auto mapper = Picture<CMapperDib8Bit>(c.used)->ReduceColors(c.maxColors, c.keepBlack);
        const auto library = Picture<CDib8Bit>(c.used)->ReduceColors(c.maxColors, c.keepBlack);
        ASSERT_NE(mapper, nullptr);
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(ImagesEqual(mapper.get(), library.get()), 1);
    }
    // An object whose image was never created gives null.
    EXPECT_EQ(CMapperDib8Bit{}.ReduceColors(16, false), nullptr);
}

}  // namespace
