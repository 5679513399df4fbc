/*
 * Adapts the library's 8-bit image to the holder's palette rules. Attached bitmaps have their
 * palette trimmed to the highest index used, created pictures start with the given palette or
 * none, and saving ignores the caller's quality settings.
 */
#include "holder/HolderDib8Bit.h"

#include "holder/HolderBmp.h"
#include "holder/HolderImageFiles.h"
#include "lib/image/ImageFiles.h"

int CHolderDib8Bit::LoadImageFile(const std::filesystem::path& path) {
    const auto picture = DecodeHolderPicture(path);
    // If decoding fails, the result is -1 and the image stays empty.
    return picture ? LoadIndexedImage(this, *picture) : -1;
}

int CHolderDib8Bit::ReadBmp(int fileDescriptor) { return ::ReadBmp(*this, fileDescriptor); }

int CHolderDib8Bit::WriteBmp(int fileDescriptor) const { return ::WriteBmp(*this, fileDescriptor); }

int CHolderDib8Bit::AttachDib(GlobalBlock& packedDib) {
    if (CDib8Bit::AttachDib(packedDib) != 0) return -1;
    // The library took the whole table; entries beyond the highest index used are dropped.
    LOGPALETTE reached = *Palette();
    // A highest used index of 17 keeps 18 entries.
    reached.palNumEntries = static_cast<WORD>(GetMaxIndexUsed() + 1);
    // The flags of the entries that are kept are cleared before the palette is set again.
    for (int i = 0; i < reached.palNumEntries; ++i) reached.palPalEntry[i].peFlags = 0;
    return SetPalette(&reached);
}

int CHolderDib8Bit::CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter,
                              const LOGPALETTE* palette) {
    if (CDib8Bit::CreateDib(width, height, xPelsPerMeter, yPelsPerMeter, nullptr) != 0) return -1;
    // An empty palette, with zero entries, used when the caller passes none.
    const LOGPALETTE none{kPaletteVersion, 0, {}};
    return SetPalette(palette ? palette : &none);
}

int CHolderDib8Bit::SaveImageFile(const std::filesystem::path& path, int format, const int* /*quality*/,
                                  int /*qualitySize*/) const {
    // The caller's quality arguments are ignored, and the encoder default is used instead.
    return SaveDibImageFile(*this, path, format, kEncoderDefaultQuality, false);
}
