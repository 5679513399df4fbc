/*
 * Keeps a logical palette's entries and turns drawing index tables into the 256-colour lookup that
 * PaletteBlitter draws through. Setting and reading are clipped to the entries that exist.
 */
#include "platform/mfc/Palette.h"

#include <algorithm>

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
    if (IsCreated() || !palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries) {
        return FALSE;
    }
    m_entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return TRUE;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
    if (!entries || start >= m_entries.size()) return 0;
    // Example: with 16 entries, start 10 and count 20, n = min(20, 6) = 6, covering entries 10 to
    // 15.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
    std::copy_n(entries, n, m_entries.begin() + start);
    return n;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    if (!entries || start >= m_entries.size()) return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
    std::copy_n(m_entries.begin() + start, n, entries);
    return n;
}

PaletteLookup CPalette::Lookup(const WORD* indices, int count) const {
    PaletteLookup lookup;
    // Slots past count, and indices outside the palette, stay black.
    lookup.fill(qRgb(0, 0, 0));
    // A count above 256 is cut to 256.
    for (int i = 0; i < std::min(count, 256); ++i) {
        if (indices[i] >= m_entries.size()) continue;
        const PALETTEENTRY& entry = m_entries[indices[i]];
        lookup[static_cast<std::size_t>(i)] = qRgb(entry.peRed, entry.peGreen, entry.peBlue);
    }
    return lookup;
}
