#pragma once
// The packed bitmap that holds every picture: a 40-byte header, for 8 bit a colour
// table of 256 entries, the rows bottom-up (each padded to 4 bytes), then 10 spare bytes.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <optional>

inline constexpr int kHeaderBytes = 40;
inline constexpr int kColorTableBytes = 256 * 4;
inline constexpr int kPixelOffset8Bit = kHeaderBytes + kColorTableBytes;  // 1064
inline constexpr int kPixelOffset24Bit = kHeaderBytes;
inline constexpr int kSpareBytes = 10;
inline constexpr int kMaxRows = 65535;
inline constexpr LONG kDefaultPelsPerMeter = 5906;  // 150 dots per inch
inline constexpr LONG kMinPelsPerMeter = 40;

// A resolution below the minimum reads as the default.
constexpr LONG EffectivePelsPerMeter(LONG value) { return value < kMinPelsPerMeter ? kDefaultPelsPerMeter : value; }

// Where everything lies in a packed bitmap of a given size and depth.
struct PackedDibLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::int64_t stride = 0;       // bytes per row, a multiple of 4
    std::int64_t pixelOffset = 0;  // where row 0 begins in our own blocks
    std::int64_t pixelBytes = 0;   // height x stride
    std::int64_t blockBytes = 0;   // the whole block, spare bytes included

    // The layout of an image we can hold: width and height at least 1, at most 65535 rows,
    // 8 or 24 bits, and a pixel size that fits the header's 32-bit field.
    static std::optional<PackedDibLayout> For(int width, int height, int bitsPerPixel);
};

std::int64_t StrideFor(int width, int bitsPerPixel);

// Allocates a zeroed packed bitmap with its header filled in; an empty block for an
// unsupported depth or size, or when memory runs out.
GlobalBlock AllocPackedDib(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter);

// What a packed bitmap handed in from elsewhere holds, once its header has been checked
// against its block: the layout and where its pixels and colour table actually lie.
struct PackedDibSource {
    PackedDibLayout layout;
    int colorCount = 0;               // entries of its colour table (8 bit), 0 for 24 bit
    std::int64_t sourcePixelOffset = 0;
};

// Checks a packed bitmap's header against its block before anything else is read:
// BI_RGB, bottom-up, 8 or 24 bits, at most 256 table entries, size image matching
// the rows, and everything inside the block.
std::optional<PackedDibSource> InspectPackedDib(const GlobalBlock& block);
