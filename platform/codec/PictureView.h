#pragma once
// A picture handed to an encoder, read in place: lines from the top, `stride` bytes apart
// (negative when the lines lie bottom-up in memory, as in a packed bitmap).

#include "platform/codec/IndexedPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

struct PictureView {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;                 // 8: palette indices; 24: blue, green, red
    const std::uint8_t* scan0 = nullptr;  // the top line
    std::ptrdiff_t stride = 0;
    std::span<const PaletteColor> palette;  // 8 bit
    double dpiX = 0;                        // 0: none to store
    double dpiY = 0;

    const std::uint8_t* Line(int k) const { return scan0 + k * stride; }
    std::size_t LineBytes() const { return static_cast<std::size_t>(width) * (bitsPerPixel / 8); }
};

// Files store resolution per metre, encoders and decoders speak dots per inch; 0 is none.
inline constexpr double kMetresPerInch = 0.0254;
inline std::int32_t DotsPerMetreOf(double dpi) {
    return dpi > 0 ? static_cast<std::int32_t>(std::min(dpi / kMetresPerInch + 0.5, 2147483647.0)) : 0;
}
inline double DpiOfDotsPerMetre(std::int64_t perMetre) { return perMetre > 0 ? perMetre * kMetresPerInch : 0; }
