/*
 * Gives a reduced copy its renumbered pixels and its palette, or leaves it untouched and returns
 * -1 without both.
 */
#include "mapper/MapperDib8Bit.h"

#include "lib/image/ColorReduction.h"

// The table must hold 256 bytes, one new index for each old one, before any pixel is touched.
int CMapperDib8Bit::FinishReduction(CDib8Bit& reduced, const GlobalBlock& table, const GlobalBlock& palette) const {
    const LOGPALETTE* entries = PaletteIn(palette);
    if (table.Size() < 256 || !entries) return -1;
    reduced.RemapIndices(table.Lock());
    reduced.SetPalette(entries);
    return 0;
}
