#pragma once
// The palette holder's palette picture. It differs from the library's in four ways: made
// without colours it has none (not 256 black ones), a bitmap it takes over keeps only the
// colours its pixels can reach, up to the highest index used, black is appended only to a
// palette of fewer than 236 entries, and its files carry no resolution of their own: it
// saves none and reads at its own.

#include "lib/image/Dib8Bit.h"

inline constexpr int kHolderBlackAppendLimit = 236;

class CHolderDib8Bit : public CDib8Bit {
public:
    // An 8-bit palette picture into an empty image, at the empty image's resolution: 0;
    // kNotIndexed8 for a file of another pixel format; -1 when it cannot be read.
    int LoadImageFile(const std::filesystem::path& path) override;
    using CDib8Bit::ReadBmp;
    using CDib8Bit::WriteBmp;
    // The bitmap at the descriptor's position (HolderBmp.h).
    int ReadBmp(int fileDescriptor);
    int WriteBmp(int fileDescriptor) const;
    int AttachDib(GlobalBlock& packedDib) override;
    int CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) override;
    // Without the image's resolution: the file reads back at the reader's default.
    int SaveImageFile(const std::filesystem::path& path, int format, const int* quality = nullptr,
                      int qualitySize = 0) const override;

protected:
    int BlackAppendLimit() const override { return kHolderBlackAppendLimit; }
    std::unique_ptr<CDib8Bit> NewEmpty() const override { return std::make_unique<CHolderDib8Bit>(); }
};
