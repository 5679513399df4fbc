#pragma once
// Whole-image operations that work on either depth.

#include "lib/image/Dib.h"

class CDib8Bit;
class CDib24Bit;

// 8 bit: every pixel byte becomes the palette entry nearest to the colour; 24 bit: every
// pixel becomes the colour (blue, green, red). Other images are left as they are.
void FillWithColor(CDib* image, const BYTE color[3]);

// 1 when size, depth, (8 bit) palette and every pixel row are equal, else 0.
int ImagesEqual(const CDib* a, const CDib* b);
// 1 when size, depth and every pixel row are equal, whatever the palettes, else 0.
int PixelsEqual(const CDib* a, const CDib* b);

// Every target pixel becomes the grey level (blue + green + red) / 3 of the source pixel, raised
// to lo and then lowered to hi; 1, or 0 when the pictures differ in size or are not an 8-bit
// and a 24-bit picture.
int MapRgbToGrayIndex(CDib8Bit* target, const CDib24Bit* source, BYTE lo, BYTE hi);
// The same for `count` pixels of blue, green, red.
void MapLineToGrayIndex(BYTE* to, const BYTE* from, int count, BYTE lo, BYTE hi);
