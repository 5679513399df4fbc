#include "holder/HolderImageFiles.h"

#include "lib/image/GdiplusSession.h"
#include "lib/image/PackedDib.h"

#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

// What the decoder says is checked like any other outside input.
bool Fits(const DecodedImage& decoded, std::int64_t lineBytes) {
    const ImageFileInfo& info = decoded.info;
    return info.width >= 1 && info.height >= 1 && info.height <= kMaxRows && decoded.stride >= lineBytes &&
           decoded.pixels.size() >= static_cast<std::size_t>(decoded.stride) * static_cast<std::size_t>(info.height);
}

// Colour pictures of eight bits a channel, with or without alpha; grey, palette and
// sixteen-bit pictures are not.
bool IsColorPicture(const std::filesystem::path& path) {
    switch (QImageReader(QString::fromStdString(path.string())).imageFormat()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

}  // namespace

int LoadIndexedImageFile(CDib8Bit* image, const std::filesystem::path& path) {
    if (!image->IsEmpty()) return -1;
    GdiplusOnDemand session;
    if (!session.Ready()) return -1;
    const auto info = ProbeImageFile(path);
    if (!info) return -1;
    if (info->kind != PixelKind::Indexed8) return kNotIndexed8;
    const auto decoded = DecodeImageFile(path, DecodeAs::Indexed8);
    if (!decoded || decoded->bitsPerPixel != 8 || !Fits(*decoded, decoded->info.width)) return -1;
    const std::size_t colorCount = decoded->palette.size();
    if (colorCount < 1 || colorCount > kMaxPaletteEntries) return -1;

    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(colorCount), {}};
    for (std::size_t i = 0; i < colorCount; ++i) {
        const PaletteColor& color = decoded->palette[i];
        palette.palPalEntry[i] = {color.red, color.green, color.blue, PC_RESERVED};
    }
    const int width = decoded->info.width;
    const int height = decoded->info.height;
    if (image->CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, &palette) != 0) return -1;
    // The top line of the file is the image's last row.
    for (int k = 0; k < height; ++k) {
        std::memcpy(image->GetPixelAddress(0, height - 1 - k), decoded->Line(k), static_cast<std::size_t>(width));
    }
    return 0;
}

int LoadColorImageFile(CDib24Bit* image, const std::filesystem::path& path) {
    if (!image->IsEmpty()) return -1;
    GdiplusOnDemand session;
    if (!session.Ready()) return -1;
    const auto info = ProbeImageFile(path);
    if (!info || info->kind != PixelKind::Other || !IsColorPicture(path)) return -1;
    const auto decoded = DecodeImageFile(path, DecodeAs::Rgb24);
    if (!decoded || decoded->bitsPerPixel != 24 || !Fits(*decoded, std::int64_t{3} * decoded->info.width)) return -1;
    const int width = decoded->info.width;
    const int height = decoded->info.height;
    if (image->CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr) != 0) return -1;
    for (int k = 0; k < height; ++k) {
        std::memcpy(image->GetPixelAddress(0, height - 1 - k), decoded->Line(k), static_cast<std::size_t>(width) * 3);
    }
    return 0;
}
