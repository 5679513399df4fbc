#pragma once
// The palette holder's own readers of decoded picture files. They differ from the library's:
// the 8-bit reader tells a picture of another pixel format apart (-10) and keeps the empty
// image's resolution; the colour reader takes 24- and 32-bit colour pictures only, upright as
// stored and at the empty image's resolution.

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "platform/codec/ImageCodec.h"

#include <filesystem>
#include <optional>

inline constexpr int kNotIndexed8 = -10;

// The file decoded as it is stored; nothing when it cannot be read, with LastImageFileError()
// saying why (empty once it is read: the readers below refuse a picture without a reason).
std::optional<DecodedImage> DecodeHolderPicture(const std::filesystem::path& path);
// Into an empty image: 0; kNotIndexed8 when the picture is not 8 bits per pixel palette-indexed;
// -1 when the image cannot be made.
int LoadIndexedImage(CDib8Bit* image, const DecodedImage& picture);
// Into an empty image: 0; -1 for a picture that is not a 24- or 32-bit colour one, or when the
// image cannot be made.
int LoadColorImage(CDib24Bit* image, const DecodedImage& picture);
