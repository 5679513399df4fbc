/*
 * Searches, compares and builds palettes. Every entry count read from a palette passes through
 * EntryCount, so a count above kMaxPaletteEntries never indexes past the entry array.
 */
#include "lib/image/PaletteHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// A count read from outside may claim more entries than a palette holds.
int EntryCount(const LOGPALETTE* palette) { return std::min<int>(palette->palNumEntries, kMaxPaletteEntries); }

}  // namespace

int NearestPaletteIndex(const LOGPALETTE* palette, const BYTE color[3]) {
    int best = 0;
    // Starts above the largest possible distance, 3 x 255² = 195075, so entry 0 is always taken
    // first; the strict comparison then keeps the lowest index among ties.
    int bestDistance = 0xFFFFFF;
    for (int i = 0; i < EntryCount(palette); ++i) {
        const PALETTEENTRY& entry = palette->palPalEntry[i];
        const int blue = entry.peBlue - color[0];
        const int green = entry.peGreen - color[1];
        const int red = entry.peRed - color[2];
        const int distance = blue * blue + green * green + red * red;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int PalettesEqual(const LOGPALETTE* a, const LOGPALETTE* b, int n) {
    if (n < 0 || a->palVersion != b->palVersion) return 0;
    if (n > 0 && (a->palNumEntries < n || b->palNumEntries < n || n > kMaxPaletteEntries)) return 0;
    if (n == 0) {
        if (a->palNumEntries != b->palNumEntries) return 0;
        n = EntryCount(a);
    }
    // The byte comparison covers peFlags too, so entries that differ only in their flags are
    // unequal.
    return std::memcmp(a->palPalEntry, b->palPalEntry, static_cast<std::size_t>(n) * sizeof(PALETTEENTRY)) == 0;
}

GlobalBlock CreateWebSafePalette() {
    GlobalBlock block = GlobalBlock::Allocate(sizeof(LOGPALETTE));
    if (!block) return block;
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.Lock());
    palette->palVersion = kPaletteVersion;
    palette->palNumEntries = 216;
    for (int i = 0; i < 216; ++i) {
        // PALETTEENTRY holds red, green, blue and flags in that order: i = 37 gives red 51, green
        // 0 and blue 51.
        palette->palPalEntry[i] = {static_cast<BYTE>(51 * (i / 36)), static_cast<BYTE>(51 * (i / 6 % 6)),
                                   static_cast<BYTE>(51 * (i % 6)), 0};
    }
    return block;
}

LOGPALETTE GreyRampPalette() {
    LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
    for (int i = 0; i < kMaxPaletteEntries; ++i) {
        const auto grey = static_cast<BYTE>(i);
        // Entry i is grey level i, matching the indices MapLineToGrayIndex writes, so a grey image
        // shown through this palette displays its own levels.
        palette.palPalEntry[i] = {grey, grey, grey, PC_RESERVED};
    }
    return palette;
}
