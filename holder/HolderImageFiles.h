#pragma once
// The palette holder's own readers of picture files, over the image-file library. They
// differ from the library's: the 8-bit reader tells a file of another pixel format apart
// (-10) and keeps the empty image's resolution; the colour reader takes 24- and 32-bit
// colour pictures only, upright as stored and at the empty image's resolution.

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include <filesystem>

inline constexpr int kNotIndexed8 = -10;

// Into an empty image: 0; kNotIndexed8 when the file is not 8 bits per pixel palette-indexed;
// -1 when it cannot be read or the image cannot be made.
int LoadIndexedImageFile(CDib8Bit* image, const std::filesystem::path& path);
// Into an empty image: 0; -1 for a file that is not a 24- or 32-bit colour picture, or that
// cannot be read.
int LoadColorImageFile(CDib24Bit* image, const std::filesystem::path& path);
