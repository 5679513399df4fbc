#pragma once
// Picture files of every format through the image-file library: encoders by MIME type,
// resolution conversions, saving an image by format code and the palette strip GIF.

#include "lib/image/Dib.h"
#include "platform/codec/ImageCodec.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// Why this thread's last image-file load or save failed, in words for the user (the
// reason the image-file library found); empty after one that succeeded.
QString LastImageFileError();
void SetLastImageFileError(const QString& reason);
// A refusal's text and, below it, that reason, so that the user knows what to do.
QString WithImageFileReason(const QString& text);

// Save format codes: 0 BMP, 1 PNG, 2 GIF, 3 JPEG, 4 TIFF; null for any other code.
const char* MimeTypeOfFormat(int format);

// The encoder whose MIME type is exactly mimeType: 0 and *out, or -1.
int LookupEncoderClsid(std::string_view mimeType, CLSID* out);

// A file's resolution to pixels per metre: dpi rounded to a whole number, then
// (dpi x 3937 + 50) / 100, so 150 gives 5906, 96 gives 3780, 72 gives 2835. Nothing
// for a value that is not a number from 0 to what fits the header's field.
std::optional<LONG> PelsPerMeterFromDpi(double dpi);
// The resolution a picture loads with: the file's, or 0 (which reads as the default) for one
// that no header field can hold, as it means nothing.
LONG LoadedPelsPerMeter(double dpi);
// Pixels per metre to whole dots per inch: (value x 100 + 1968) / 3937.
int DpiFromPelsPerMeter(LONG pelsPerMeter);

// The colours of an 8-bit image's palette; none for an image without any.
std::vector<PaletteColor> PaletteColorsOf(const CDib& image);

// Saves an 8- or 24-bit image with the encoder of the format code, at the encoder quality,
// with the image's resolution or none; 0 or -1. The file is replaced only when the whole
// picture was written.
int SaveDibImageFile(const CDib& image, const std::filesystem::path& path, int format,
                     int quality = kEncoderDefaultQuality, bool withResolution = true);

// The EXIF orientation the file states: 0 and the number when it states one (1 included), -1
// and 1 when it states none.
int ReadExifOrientation(const ImageFileInfo& info, int* orientation);

// 8 for an 8-bit palette picture file, 24 for any other picture file, 0 when it is not one.
int ProbeImageBitDepth(const std::filesystem::path& path);

// Writes a palette as a picture: n entries give an n x n/5 GIF whose every row holds the
// indices 0 to n-1, at 150 dots per inch. False when that picture has no rows or the save fails.
bool SavePaletteStripGif(const std::filesystem::path& path, const LOGPALETTE* palette);
