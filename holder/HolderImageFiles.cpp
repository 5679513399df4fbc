/*
 * Turns a decoded picture file into an empty 8-bit palette image or 24-bit colour image.
 * DecodeHolderPicture decodes once inside a GDI+ session and records the decoder's reason. Each
 * loader checks the decoded sizes with Fits before it makes the image, then copies the picture
 * line by line, from the top line down to the bottom row.
 */
#include "holder/HolderImageFiles.h"

#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/PackedDib.h"

#include <cstring>

namespace {

// What the decoder says is checked like any other outside input.
bool Fits(const DecodedImage& decoded, std::int64_t lineBytes) {
    // lineBytes is what one line needs. The buffer must hold stride × height bytes, so every
    // Line(k) below the height lies inside it. The 24-bit caller computes 3 × width in 64 bits, so
    // that product cannot overflow int.
    const ImageFileInfo& info = decoded.info;
    return info.width >= 1 && info.height >= 1 && info.height <= kMaxRows && decoded.stride >= lineBytes &&
           decoded.pixels.size() >= static_cast<std::size_t>(decoded.stride) * static_cast<std::size_t>(info.height);
}

}  // namespace

std::optional<DecodedImage> DecodeHolderPicture(const std::filesystem::path& path) {
    QString reason;
    GdiplusOnDemand session;
    auto picture = session.Ready() ? DecodeImageFile(path, DecodeAs::Stored, &reason) : std::nullopt;
    // This is called on success too, so a previous call's reason never lingers.
    SetLastImageFileError(reason);
    return picture;
}

int LoadIndexedImage(CDib8Bit* image, const DecodedImage& picture) {
    // A filled image is refused rather than overwritten.
    if (!image->IsEmpty()) return -1;
    if (picture.bitsPerPixel != 8) return kNotIndexed8;
    const std::size_t colorCount = picture.palette.size();
    if (!Fits(picture, picture.info.width) || colorCount < 1 || colorCount > kMaxPaletteEntries) return -1;

    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(colorCount), {}};
    for (std::size_t i = 0; i < colorCount; ++i) {
        const PaletteColor& color = picture.palette[i];
        palette.palPalEntry[i] = {color.red, color.green, color.blue, PC_RESERVED};
    }
    const int width = picture.info.width;
    const int height = picture.info.height;
    if (image->CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, &palette) != 0) return -1;
    // The top line of the file is the image's last row.
    for (int k = 0; k < height; ++k) {
        std::memcpy(image->GetPixelAddress(0, height - 1 - k), picture.Line(k), static_cast<std::size_t>(width));
    }
    return 0;
}

int LoadColorImage(CDib24Bit* image, const DecodedImage& picture) {
    if (!image->IsEmpty() || picture.bitsPerPixel != 24 || !picture.eightBitColour ||
        !Fits(picture, std::int64_t{3} * picture.info.width)) {
        return -1;
    }
    const int width = picture.info.width;
    const int height = picture.info.height;
    if (image->CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr) != 0) return -1;
    for (int k = 0; k < height; ++k) {
        std::memcpy(image->GetPixelAddress(0, height - 1 - k), picture.Line(k), static_cast<std::size_t>(width) * 3);
    }
    return 0;
}
