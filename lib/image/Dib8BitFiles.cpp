/*
 * Loads and saves 8-bit images. LoadImageFile decodes through a GDI+ session and hands the result
 * to LoadDecodedImage, which validates the decoded fields, builds a PC_RESERVED palette and copies
 * the lines into a fresh image. BMP and resource reads go through the DibBmp reader. The error
 * text is set before each group of checks, so an early return leaves a reason, and a successful
 * decoded load clears it.
 */
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibBmp.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/PackedDib.h"

#include <cstring>

int CDib8Bit::LoadImageFile(const std::filesystem::path& path) {
    SetLastImageFileError(QStringLiteral("The picture is already filled."));
    if (!IsEmpty()) return -1;
    GdiplusOnDemand session;
    // Decoding needs a running GDI+ session, held until this function returns.
    if (!session.Ready()) return -1;
    QString reason;
    const auto decoded = DecodeImageFile(path, DecodeAs::Indexed8, &reason);
    SetLastImageFileError(reason);
    return decoded ? LoadDecodedImage(*decoded) : -1;
}

int CDib8Bit::LoadDecodedImage(const DecodedImage& decoded) {
    SetLastImageFileError(QStringLiteral("The picture is already filled."));
    if (!IsEmpty()) return -1;
    // What the decoder says is checked like any other outside input.
    SetLastImageFileError(QStringLiteral("The picture is too large or damaged."));
    const ImageFileInfo& info = decoded.info;
    const std::size_t colorCount = decoded.palette.size();
    if (decoded.bitsPerPixel != 8 || colorCount < 1 || colorCount > kMaxPaletteEntries) return -1;
    if (info.width < 1 || info.height < 1 || info.height > kMaxRows || decoded.stride < info.width ||
        decoded.pixels.size() < static_cast<std::size_t>(decoded.stride) * info.height) {
        return -1;
    }
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(colorCount), {}};
    for (std::size_t i = 0; i < colorCount; ++i) {
        const PaletteColor& color = decoded.palette[i];
        palette.palPalEntry[i] = {color.red, color.green, color.blue, PC_RESERVED};
    }
    if (CreateDib(info.width, info.height, LoadedPelsPerMeter(info.dpiX), LoadedPelsPerMeter(info.dpiY), &palette) !=
        0) {
        return -1;
    }
    for (int k = 0; k < info.height; ++k) {
        std::memcpy(GetPixelAddress(0, info.height - 1 - k), decoded.Line(k), static_cast<std::size_t>(info.width));
    }
    SetLastImageFileError(QString());
    return 0;
}

int CDib8Bit::ReadBmp(CFile* file) { return ReadBmpInto(*this, file, 8); }

int CDib8Bit::LoadBitmapResource(UINT resourceId) {
    if (LoadBitmapResourceInto(*this, resourceId, 8) != 0) return -1;
    LOGPALETTE palette{};
    // Copied over a zeroed palette and then declared 256 long, so the entries past the loaded
    // count are black.
    GetPalette(&palette);
    palette.palVersion = kPaletteVersion;
    palette.palNumEntries = kMaxPaletteEntries;
    return SetPalette(&palette);
}

int CDib8Bit::SaveImageFile(const std::filesystem::path& path, int format, const int* /*quality*/,
                            int /*qualitySize*/) const {
    // The quality arguments are ignored.
    return SaveDibImageFile(*this, path, format);
}

int CDib8Bit::WriteBmp(CFile* file) const { return WriteBmpFrom(*this, file); }
