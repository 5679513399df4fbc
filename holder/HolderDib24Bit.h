#pragma once
// The palette holder's colour picture. Its files are read as the holder reads them: 24- and
// 32-bit colour pictures only, upright as stored and at the empty image's resolution. Its
// bitmaps go through open file descriptors, and its red bytes can be taken as indices.

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include <array>
#include <memory>

using RedTable = std::array<BYTE, 256>;

class CHolderDib24Bit : public CDib24Bit {
public:
    // Into an empty image: 0; -1 for a file that is not a 24- or 32-bit colour picture, or that
    // cannot be read.
    int LoadImageFile(const std::filesystem::path& path) override;

    using CDib24Bit::ReadBmp;
    using CDib24Bit::WriteBmp;
    // The bitmap at the descriptor's position (HolderBmp.h).
    int ReadBmp(int fileDescriptor);
    int WriteBmp(int fileDescriptor) const;

    // Every target pixel becomes this picture's red byte, or table[red] with a table. False
    // when the target's size differs from this picture's.
    bool MapRedToIndex(const RedTable* table, CDib8Bit& target) const;
    // The same into a new holder palette picture of this size and resolution without colours;
    // null when it cannot be made.
    std::unique_ptr<CDib8Bit> MapRedToIndex(const RedTable* table) const;
};
