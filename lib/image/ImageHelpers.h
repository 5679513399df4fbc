#pragma once
// Whole-image operations that work on either depth.

#include "lib/image/Dib.h"

// 8 bit: every pixel byte becomes the palette entry nearest to the colour; 24 bit: every
// pixel becomes the colour (blue, green, red). Other images are left as they are.
void FillWithColor(CDib* image, const BYTE color[3]);

// 1 when size, depth, (8 bit) palette and every pixel row are equal, else 0.
int ImagesEqual(const CDib* a, const CDib* b);
// 1 when size, depth and every pixel row are equal, whatever the palettes, else 0.
int PixelsEqual(const CDib* a, const CDib* b);
