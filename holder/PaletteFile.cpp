/*
 * Reads a palette from a picture file. The file is decoded once and tried first as an 8-bit
 * palette image, whose colour table is copied. Failing that, it is tried as a 24-bit colour image,
 * whose bottom row gives the colours. Entries the file does not fill stay black.
 */
#include "holder/PaletteFile.h"

#include "holder/HolderDib24Bit.h"
#include "holder/HolderDib8Bit.h"
#include "holder/HolderImageFiles.h"

namespace {

constexpr PALETTEENTRY kBlack{0, 0, 0, PC_RESERVED};

LOGPALETTE BlackPalette() {
    LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
    for (PALETTEENTRY& entry : palette.palPalEntry) entry = kBlack;
    return palette;
}

}  // namespace

bool ReadPaletteFile(const std::filesystem::path& path, LOGPALETTE* out) {
    // Decoded once, for whichever of the holder's pictures takes it.
    const auto picture = DecodeHolderPicture(path);
    if (!picture) return false;
    CHolderDib8Bit indexed;
    if (LoadIndexedImage(&indexed, *picture) == 0) {
        LOGPALETTE colors{};
        if (indexed.GetPalette(&colors) != 0) return false;
        LOGPALETTE palette = BlackPalette();
        for (int i = 0; i < colors.palNumEntries; ++i) {
            palette.palPalEntry[i] = colors.palPalEntry[i];
            palette.palPalEntry[i].peFlags = PC_RESERVED;
        }
        *out = palette;
        return true;
    }
    CHolderDib24Bit color;
    if (LoadColorImage(&color, *picture) != 0) return false;
    const CSize size = color.GetSize();
    // This is integer division: 500×100 and 54×10 both give 5. Fits has already made the height at
    // least 1.
    if (size.cx / size.cy != 5) return false;
    LOGPALETTE palette = BlackPalette();
    // Row 0 is the bottom line of the picture; its pixels are blue, green, red.
    const BYTE* row = color.GetPixelAddress(0, 0);
    // Only the first kMaxPaletteEntries pixels are read, even from a wider row.
    for (int i = 0; i < size.cx && i < kMaxPaletteEntries; ++i) {
        palette.palPalEntry[i] = {row[3 * i + 2], row[3 * i + 1], row[3 * i], PC_RESERVED};
    }
    *out = palette;
    return true;
}
