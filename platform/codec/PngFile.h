#pragma once
// PNG files through libpng: 8-bit palette pictures read with their palette exactly,
// 8-bit palette and 24-bit pictures written with their resolution.

#include "platform/codec/IndexedPicture.h"
#include "platform/codec/PictureView.h"

#include <QIODevice>
#include <QString>

#include <filesystem>

// Reads an 8-bit palette PNG; its resolution in dots per inch goes to *dpiX and *dpiY
// (0 when the file states none in metres). Other kinds of PNG are refused.
bool ReadPngIndexed(const std::filesystem::path& path, std::size_t maxPixelBytes, IndexedPicture& picture, double* dpiX,
                    double* dpiY, QString* error);

// Writes an 8-bit picture as a palette PNG, a 24-bit one as RGB.
bool WritePng(QIODevice& device, const PictureView& view, QString* error);
