/*
 * Clamps stored mapping values into 0..255 and applies a run in one of two ways: as an index table
 * for the pixels, or as repeated colours in a palette preview.
 */
#include "mapper/IndexMapping.h"

#include <algorithm>

namespace {

constexpr int kLastIndex = 255;

int ToIndex(int value) { return std::clamp(value, 0, kLastIndex); }

}  // namespace

IndexMapping IndexMapping::Clamped(int minimum, int maximum, int output) {
    const int low = ToIndex(minimum);
    // Example: (300, 10, -5) gives minimum 255, maximum raised to 255, output 0.
    return {low, std::max(low, ToIndex(maximum)), ToIndex(output)};
}

std::array<BYTE, 256> IndexMapping::Table() const {
    std::array<BYTE, 256> table{};
    for (int i = 0; i <= kLastIndex; ++i) table[static_cast<std::size_t>(i)] = static_cast<BYTE>(i);
    // Values from outside the dialog never index past the table.
    for (int i = std::max(minimum, 0); i <= std::min(maximum, kLastIndex); ++i) {
        table[static_cast<std::size_t>(i)] = static_cast<BYTE>(ToIndex(output));
    }
    return table;
}

void IndexMapping::Preview(LOGPALETTE* palette) const {
    // An empty palette gives last -1, so the loop below changes nothing.
    const int last = std::min<int>(palette->palNumEntries, kMaxPaletteEntries) - 1;
    const PALETTEENTRY colour = palette->palPalEntry[ToIndex(output)];
    for (int i = std::max(minimum, 0); i <= std::min(maximum, last); ++i) palette->palPalEntry[i] = colour;
}
