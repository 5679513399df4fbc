#pragma once
// A logical palette: the colours that a picture's indices are drawn through.

#include "platform/mfc/PaletteBlitter.h"
#include "platform/win/WindowMessage.h"
#include "platform/win/WinTypes.h"

#include <vector>

class CPalette {
public:
    // FALSE when it exists already, or the count is 0 or above 256.
    BOOL CreatePalette(const LOGPALETTE* palette);
    bool IsCreated() const { return !m_entries.empty(); }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Both give the number of entries set or read: those of [start, start + count) that exist.
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

    // The colour of each index of a drawing table; black for an index beyond the palette.
    PaletteLookup Lookup(const WORD* indices, int count) const;

private:
    std::vector<PALETTEENTRY> m_entries;
};
