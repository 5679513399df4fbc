#pragma once
// A palette-indexed picture as image files hold it: rows top-down, one index a pixel.

#include <cstdint>
#include <vector>

struct PaletteColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<PaletteColor> palette;  // 1 to 256 entries
    std::vector<std::uint8_t> pixels;   // width x height, top row first
};
