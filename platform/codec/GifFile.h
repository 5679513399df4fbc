#pragma once
// GIF files through giflib, indices and palettes kept exactly.

#include "platform/codec/IndexedPicture.h"

#include <QString>

#include <filesystem>

// Writes the picture as a GIF. A palette whose size is not a power of two is padded
// with black entries to the next one (GIF colour tables have 2, 4, ... 256 entries).
// The file is replaced only when the whole picture was written. On failure the
// reason goes to *error when given.
bool WriteGif(const std::filesystem::path& path, const IndexedPicture& picture, QString* error = nullptr);

// Reads the first picture of a GIF with its colour table exactly (the frame's own table
// when it has one). The picture has the GIF's screen size; places the frame does not
// cover hold the background index. Screens of more than maxPixelBytes are refused.
bool ReadGif(const std::filesystem::path& path, std::size_t maxPixelBytes, IndexedPicture& picture,
             QString* error = nullptr);
