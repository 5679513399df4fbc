/*
 * Adapts the library's 24-bit image to the holder: it decodes files with the holder's decoder,
 * routes descriptor bitmaps to HolderBmp, and copies red bytes into 8-bit index pictures.
 */
#include "holder/HolderDib24Bit.h"

#include "holder/HolderBmp.h"
#include "holder/HolderDib8Bit.h"
#include "holder/HolderImageFiles.h"

int CHolderDib24Bit::LoadImageFile(const std::filesystem::path& path) {
    const auto picture = DecodeHolderPicture(path);
    // If the decoder returns nothing, the result is -1 and the image is left untouched.
    return picture ? LoadColorImage(this, *picture) : -1;
}

int CHolderDib24Bit::ReadBmp(int fileDescriptor) { return ::ReadBmp(*this, fileDescriptor); }

int CHolderDib24Bit::WriteBmp(int fileDescriptor) const { return ::WriteBmp(*this, fileDescriptor); }

bool CHolderDib24Bit::MapRedToIndex(const RedTable* table, CDib8Bit& target) const {
    const CSize size = GetSize();
    // An empty source or empty target is refused along with a size mismatch, so the loops only
    // ever run over matching rows.
    if (IsEmpty() || target.IsEmpty() || !(target.GetSize() == size)) return false;
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* from = GetPixelAddress(0, y);
        BYTE* to = target.GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) {
            // Red is the third byte of each three-byte pixel.
            const BYTE red = from[3 * x + 2];
            to[x] = table ? (*table)[red] : red;
        }
    }
    return true;
}

std::unique_ptr<CDib8Bit> CHolderDib24Bit::MapRedToIndex(const RedTable* table) const {
    const CSize size = GetSize();
    auto target = std::make_unique<CHolderDib8Bit>();
    // The null palette gives the new holder picture no colours; a failure either to create it or
    // to map into it yields null.
    if (IsEmpty() || target->CreateDib(size.cx, size.cy, GetXPelsPerMeter(), GetYPelsPerMeter(), nullptr) != 0 ||
        !MapRedToIndex(table, *target)) {
        return nullptr;
    }
    return target;
}
