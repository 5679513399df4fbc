/*
 * Picks the 8-bit or 24-bit image class from the depth that a packed bitmap, a BMP file or a
 * decoded picture file reports, then hands the data to that image. Both file loaders follow one
 * order: refuse a target that is already filled, hold a GdiplusOnDemand session for the call,
 * check the file header against what a colour image can hold, decode, store the reason, then load.
 */
#include "lib/image/DibFactory.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibBmp.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/PackedDib.h"
#include "lib/image/UprightGreyLines.h"

std::unique_ptr<CDib> CreateDibFromPackedDib(GlobalBlock& block) {
    const auto inspected = InspectPackedDib(block);
    // Without an inspection result no image is made, so the block has not been attached to
    // anything.
    if (!inspected) return nullptr;
    std::unique_ptr<CDib> image;
    // Any depth other than 8 goes to the 24-bit class, and its AttachDib result decides whether
    // the block is taken.
    if (inspected->layout.bitsPerPixel == 8) {
        image = std::make_unique<CDib8Bit>();
    } else {
        image = std::make_unique<CDib24Bit>();
    }
    // A nonzero AttachDib result drops the new image and returns null.
    if (image->AttachDib(block) != 0) return nullptr;
    return image;
}

std::unique_ptr<CDib> CreateDibFromBmp(CFile* file) { return CreateDibOfBmpDepth(PeekBmpDepth(file)); }

std::unique_ptr<CDib> CreateDibOfBmpDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return std::make_unique<CDib8Bit>();
    case 24:
        return std::make_unique<CDib24Bit>();
    default:
        return nullptr;
    }
}

namespace {

// A picture that may be a colour one must fit a colour image before anything is decoded.
bool MayDecode(const std::filesystem::path& path, QString* reason) {
    const auto header = ReadImageFileHeader(path, reason);
    return header && (header->kind == PixelKind::Indexed8 || CDib24Bit::CanHold(*header, reason));
}

}  // namespace

int LoadImageFileByDepth(const std::filesystem::path& path, CDib8Bit* indexed, CDib24Bit* colour) {
    // The reason is set before the emptiness check so that the early -1 returns carry it; later
    // the decoder's reason replaces it.
    SetLastImageFileError(QStringLiteral("The picture is already filled."));
    if (!indexed->IsEmpty() || !colour->IsEmpty()) return -1;
    GdiplusOnDemand session;
    if (!session.Ready()) return -1;
    QString reason;
    std::optional<DecodedImage> decoded;
    // When MayDecode refuses the file, decoded stays empty and the file is not decoded; the reason
    // MayDecode wrote is stored next.
    if (MayDecode(path, &reason)) decoded = DecodeImageFile(path, DecodeAs::Stored, &reason);
    SetLastImageFileError(reason);
    if (!decoded) return -1;
    // An 8-bit result is passed to `indexed` as it stands, while any other depth is moved into
    // `colour`.
    if (decoded->bitsPerPixel == 8) return indexed->LoadDecodedImage(*decoded) == 0 ? 8 : -1;
    return colour->LoadDecodedImage(std::move(*decoded)) == 0 ? 24 : -1;
}

int LoadImageFileAsIndices(const std::filesystem::path& path, CDib8Bit* image, BYTE lo, BYTE hi,
                           LONG greyPelsPerMeter) {
    SetLastImageFileError(QStringLiteral("The picture is already filled."));
    if (!image->IsEmpty()) return -1;
    GdiplusOnDemand session;
    if (!session.Ready()) return -1;
    QString reason;
    UprightGreyLines grey(*image, lo, hi, greyPelsPerMeter);
    std::optional<DecodedImage> decoded;
    // grey takes the place of DecodeAs::Stored, so the decoder hands its lines to the
    // UprightGreyLines bound to `image`.
    if (MayDecode(path, &reason)) decoded = DecodeImageFile(path, grey, &reason);
    SetLastImageFileError(reason);
    if (!decoded) return -1;
    if (decoded->bitsPerPixel == 8) return image->LoadDecodedImage(*decoded) == 0 ? 8 : -1;
    // Nothing more is loaded here for a non-8-bit file; the return value only reports that file's
    // depth.
    return 24;
}
