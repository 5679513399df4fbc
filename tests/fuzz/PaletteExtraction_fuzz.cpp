// swatchPicker's palette out of any picture file: an 8-bit palette picture's colours, or the
// bottom row of a colour strip. What it reads is a whole palette; anything else it refuses.
#include "tests/fuzz/FuzzInput.h"

#include "holder/PaletteFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LOGPALETTE palette{kPaletteVersion, 7, {}};
    const bool read = ReadPaletteFile(FuzzInputFile(data, size), &palette);
    if (read ? palette.palNumEntries != kMaxPaletteEntries : palette.palNumEntries != 7) std::abort();
    for (const PALETTEENTRY& entry : palette.palPalEntry) {
        if (read && entry.peFlags != PC_RESERVED) std::abort();
    }
    return 0;
}
