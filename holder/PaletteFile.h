#pragma once
// A palette out of a picture file, as the palette holder loads one: the colour table of an
// 8-bit palette picture (the palette strip GIF), or the bottom row of a 24- or 32-bit colour
// picture whose width is five times its height in whole numbers.

#include "platform/win/WinTypes.h"

#include <filesystem>

// 256 entries, every one PC_RESERVED, black after the file's colours; false (and *out as it
// was) when the file gives no palette, with LastImageFileError() saying why when the file
// itself (not its picture) is refused: not a regular file, damaged, cut short or too large.
bool ReadPaletteFile(const std::filesystem::path& path, LOGPALETTE* out);
