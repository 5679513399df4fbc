#pragma once
// The sample pictures: 8-bit pictures whose indices run in long bands through 1 to 255, so
// that rotating the palette makes the colours flow. Index 0 (black) is the background entry.

#include "platform/codec/IndexedPicture.h"

#include <string>
#include <vector>

struct SamplePicture {
    std::string fileName;
    IndexedPicture picture;
};

// A palette strip: 256 x 51, pixel (x, y) = x.
IndexedPicture PaletteStrip(const std::vector<PaletteColor>& palette);

// The fill pattern "leaves1.gif": leaves on a shaded ground, seamless when tiled.
IndexedPicture LeavesPattern();

// The pictures shown in the documents folder besides the palettes and the pattern.
std::vector<SamplePicture> SamplePictures();
