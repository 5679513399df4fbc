#include "holder/PaletteFile.h"

#include "holder/HolderImageFiles.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"

namespace {

constexpr PALETTEENTRY kBlack{0, 0, 0, PC_RESERVED};

LOGPALETTE BlackPalette() {
    LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
    for (PALETTEENTRY& entry : palette.palPalEntry) entry = kBlack;
    return palette;
}

}  // namespace

bool ReadPaletteFile(const std::filesystem::path& path, LOGPALETTE* out) {
    // Decoded once, for whichever reader below takes it. They refuse a picture without a
    // reason: only the file's own refusal is told.
    QString reason;
    GdiplusOnDemand session;
    const auto picture = session.Ready() ? DecodeImageFile(path, DecodeAs::Stored, &reason) : std::nullopt;
    SetLastImageFileError(reason);
    if (!picture) return false;
    CDib8Bit indexed;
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
    CDib24Bit color;
    if (LoadColorImage(&color, *picture) != 0) return false;
    const CSize size = color.GetSize();
    if (size.cx / size.cy != 5) return false;
    LOGPALETTE palette = BlackPalette();
    // Row 0 is the bottom line of the picture; its pixels are blue, green, red.
    const BYTE* row = color.GetPixelAddress(0, 0);
    for (int i = 0; i < size.cx && i < kMaxPaletteEntries; ++i) {
        palette.palPalEntry[i] = {row[3 * i + 2], row[3 * i + 1], row[3 * i], PC_RESERVED};
    }
    *out = palette;
    return true;
}
