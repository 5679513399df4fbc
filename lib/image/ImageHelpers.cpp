/*
 * Fills, compares and converts whole 8-bit and 24-bit DIBs. FillWithColor turns the colour into an
 * 8-bit image's nearest palette index through NearestPaletteIndex. ImagesEqual adds a palette
 * check in front of PixelsEqual. MapRgbToGrayIndex checks both images once, then hands each row to
 * MapLineToGrayIndex, which can also be called on a single decoded line.
 */
#include "lib/image/ImageHelpers.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/PaletteHelpers.h"

#include <algorithm>
#include <cstring>

void FillWithColor(CDib* image, const BYTE color[3]) {
    const CSize size = image->GetSize();
    // An empty 8-bit image skips the fill.
    if (const auto* indexed = dynamic_cast<const CDib8Bit*>(image); indexed && !image->IsEmpty()) {
        const int index = NearestPaletteIndex(indexed->Palette(), color);
        // The rows lie one after another, so the padding is filled with them.
        std::memset(image->GetPixelAddress(0, 0), index, static_cast<std::size_t>(image->GetRowBytes()) * size.cy);
    } else if (image->GetBitsPerPixel() == 24) {
        // Three-byte pixels cannot be set with one memset, so 24-bit images are filled pixel by
        // pixel.
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) image->SetPixelColor(x, y, color);
        }
    }
}

int ImagesEqual(const CDib* a, const CDib* b) {
    if (a->GetBitsPerPixel() == 8 && b->GetBitsPerPixel() == 8) {
        const auto* indexedA = dynamic_cast<const CDib8Bit*>(a);
        const auto* indexedB = dynamic_cast<const CDib8Bit*>(b);
        // Two 8-bit images that are not CDib8Bit objects compare unequal, even when their bytes
        // agree.
        if (!indexedA || !indexedB) return 0;
        const LOGPALETTE* paletteA = indexedA->Palette();
        const LOGPALETTE* paletteB = indexedB->Palette();
        if (paletteA->palNumEntries != paletteB->palNumEntries ||
            !PalettesEqual(paletteA, paletteB, paletteA->palNumEntries)) {
            return 0;
        }
    }
    return PixelsEqual(a, b);
}

int PixelsEqual(const CDib* a, const CDib* b) {
    const CSize size = a->GetSize();
    const int bits = a->GetBitsPerPixel();
    if (!(b->GetSize() == size) || b->GetBitsPerPixel() != bits) return 0;
    // Only pixel bytes are compared, not row padding: at width 5 and 24 bits, 15 bytes of each
    // 16-byte row are compared.
    const auto rowBytes = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(bits / 8);
    for (int y = 0; y < size.cy; ++y) {
        if (std::memcmp(a->GetPixelAddress(0, y), b->GetPixelAddress(0, y), rowBytes) != 0) return 0;
    }
    return 1;
}

int MapRgbToGrayIndex(CDib8Bit* target, const CDib24Bit* source, BYTE lo, BYTE hi) {
    if (!target || !source || target->IsEmpty() || source->IsEmpty()) return 0;
    if (target->GetBitsPerPixel() != 8 || source->GetBitsPerPixel() != 24) return 0;
    const CSize size = target->GetSize();
    if (!(source->GetSize() == size)) return 0;
    for (int y = 0; y < size.cy; ++y) {
        MapLineToGrayIndex(target->GetPixelAddress(0, y), source->GetPixelAddress(0, y), size.cx, lo, hi);
    }
    return 1;
}

void MapLineToGrayIndex(BYTE* to, const BYTE* from, int count, BYTE lo, BYTE hi) {
    for (int x = 0; x < count; ++x, from += 3) {
        // A plain average, truncated: blue 10, green 20 and red 40 give 70 / 3 = 23, and with lo
        // 32 the index becomes 32. When lo exceeds hi, every pixel becomes hi.
        const int grey = (from[0] + from[1] + from[2]) / 3;
        to[x] = std::min<BYTE>(std::max<BYTE>(static_cast<BYTE>(grey), lo), hi);
    }
}
