#pragma once
// Picture operations of the palette holder's image library, over the shared one: bitmaps of
// the framework taken into images, colour pictures turned into grey indices, rectangles fitted
// by mode, and the holder's smaller triangle cell grid.

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include <QImage>

// The triangle cells the holder's tables are built for, a side.
inline constexpr int kHolderTriangleSizeLimit = 42;
// Builds the triangle tables for cells of up to kHolderTriangleSizeLimit a side; nonzero when built.
int BuildHolderTriangleTables();

// Takes the bitmap's pixels into an 8- or 24-bit image: an empty one is made with the bitmap's
// size (8 bit: with the palette), a filled one must have it. 8 bit: each pixel becomes the
// index of the palette entry nearest to its colour. 0, or -1 (nothing taken) for a null
// bitmap, a palette of no or too many entries, or a size that does not match.
int ImportHBitmap(CDib& image, const QImage& bitmap, const LOGPALETTE* palette);

// Every target pixel := min(maximum, mean of the source's three bytes); 1, or 0 unless both
// are filled and of one size.
int MapRgbToGrayIndex(CDib8Bit* target, const CDib24Bit* source, BYTE maximum);

enum FitMode { kFitFill = 0, kFitCentre = 1, kFitInside = 2, kFitCover = 3 };
// Where a picture of the source size goes in the destination rectangle: 0 (and any unknown
// mode) the rectangle itself, 1 the source size centred, 2 scaled to fit inside, 3 scaled to
// cover it, both centred. An empty source is not scaled: modes 2 and 3 then centre it as 1 does.
void FitRectByMode(int mode, const SIZE& source, const POINT& origin, const SIZE& destination, POINT* outOrigin,
                   SIZE* outSize);
