#pragma once
// Reducing a picture to fewer palette entries. Colours are handled on a grid of 32 x 32 x 32
// cells (5 bits a channel) through a histogram of 32768 counts and an inverse map of 32768 bytes
// that names a palette entry for every cell. Every block these functions return is the caller's.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WinTypes.h"

inline constexpr int kColorCells = 32768;
inline constexpr std::size_t kColorHistogramBytes = kColorCells * sizeof(DWORD);
inline constexpr std::size_t kIndexHistogramBytes = 256 * sizeof(DWORD);

// The cell of a colour: (red >> 3) x 1024 + (green >> 3) x 32 + (blue >> 3).
inline int ColorCell(BYTE red, BYTE green, BYTE blue) { return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3; }

// The palette a block holds; null when the block is too small for it or its count is impossible.
const LOGPALETTE* PaletteIn(const GlobalBlock& block);

// The number of indices with a nonzero count in a 256-count histogram; 0 when the block is too small.
int CountUsedIndices(const GlobalBlock& indexHistogram);

// A palette of the used entries in their order, and through outTable the 256-byte table from
// old to new index; with keepBlack entry 0 is black and used black entries fold into it.
// Empty (and an empty table) when a block is too small, memory runs out or the kept black entry
// leaves no room for all 256 used ones.
GlobalBlock CompactPalette(const LOGPALETTE* palette, const GlobalBlock& indexHistogram, bool keepBlack,
                           GlobalBlock* outTable);

// Divides the colours of the histogram into at most maxColors boxes (with keepBlack one of them a
// black entry 0), sorted from dark to light, and gives the inverse map and the palette of the boxes.
// 0 with both blocks made; -1 for maxColors below 1, a histogram block too small or memory running
// out, both outputs then empty.
int MedianCutQuantize(int maxColors, bool keepBlack, const GlobalBlock& colorHistogram, GlobalBlock* outInverseMap,
                      GlobalBlock* outPalette);

// The 256-byte table from each entry of the palette to the inverse map's entry for its colour;
// entries past the palette's count map to 0. Empty when a block is too small or memory runs out.
GlobalBlock BuildInverseMapTable(const GlobalBlock& palette, const GlobalBlock& inverseMap);
