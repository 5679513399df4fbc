#pragma once
// Palette searches and comparisons shared by the images, the tools and the palette holder.
// Colours given as three bytes are in pixel order: blue, green, red.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WinTypes.h"

// The entry nearest to the colour by squared distance, the lowest index among equals; 0 for
// an empty palette.
int NearestPaletteIndex(const LOGPALETTE* palette, const BYTE color[3]);

// With n > 0: both have at least n entries, and the versions and the first n entries (flags
// included) are equal. With n = 0: the counts, versions and all entries are equal.
int PalettesEqual(const LOGPALETTE* a, const LOGPALETTE* b, int n);

// The grey ramp: 256 entries (i, i, i, PC_RESERVED), the palette of pictures that have no colours yet.
LOGPALETTE GreyRampPalette();

// A 216-entry palette of the six levels 0, 51, ... 255 per channel, red varying slowest and
// blue fastest; an empty block when memory runs out.
GlobalBlock CreateWebSafePalette();
