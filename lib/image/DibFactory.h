#pragma once
// Makes the image kind that a packed bitmap or file holds.

#include "lib/image/Dib.h"

class CDib24Bit;

// A new 8- or 24-bit image that has taken the block; null (the block stays the
// caller's) for another depth or when the image refuses it.
std::unique_ptr<CDib> CreateDibFromPackedDib(GlobalBlock& block);

// A new, empty image of the kind the bitmap at the file's position holds, for ReadBmp
// to fill; null when the reader would refuse the bitmap. The file position is restored.
std::unique_ptr<CDib> CreateDibFromBmp(CFile* file);
// A new, empty image of that depth (8 or 24); null for another.
std::unique_ptr<CDib> CreateDibOfBmpDepth(int bitsPerPixel);

// Decodes the picture file once and loads it into the empty `indexed` when it holds 8-bit
// palette indices, as CDib8Bit::LoadImageFile does, or else into the empty `colour`, as
// CDib24Bit::LoadImageFile does: 8 or 24, the depth of the image filled; -1 when the file
// is refused, with LastImageFileError() saying why (the image it was meant for may be half
// made).
int LoadImageFileByDepth(const std::filesystem::path& path, CDib8Bit* indexed, CDib24Bit* colour);
// As LoadImageFileByDepth, into the one empty `image`: an 8-bit palette picture as it is; any
// other as the grey indices MapRgbToGrayIndex(lo, hi) gives for the picture CDib24Bit::LoadImageFile
// would load, at greyPelsPerMeter and without a palette, each line mapped as it is decoded so
// that the colour picture is never held whole. 8 or 24, the depth of the file's picture; -1 when
// the file is refused (the image may be half made).
int LoadImageFileAsIndices(const std::filesystem::path& path, CDib8Bit* image, BYTE lo, BYTE hi,
                           LONG greyPelsPerMeter);
