/*
 * MakeImage and MakeIndexed create images through CreateDib with no palette and set every byte
 * through GetPixelAddress. PixelModel::Of takes a tight, row-major copy of any CDib. A test then
 * adjusts that copy with At and CopyPixel, and SamePixels compares it with the image the operation
 * under test produced.
 */
#pragma once
// What image tests build on: palettes and images filled with recognisable patterns, and a plain
// copy of an image's pixels on which expected results are worked out the slow, obvious way.

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// palNumEntries is set to the vector's size. Entries past it stay zero because the palette is
// value-initialised, and the vector must fit in palPalEntry.
inline LOGPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    LOGPALETTE palette{};
    palette.palVersion = kPaletteVersion;
    palette.palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), palette.palPalEntry);
    return palette;
}

struct PixelModel {
    int width = 0;
    int height = 0;
    // bytes is bits per pixel divided by 8: 1 for an 8-bit image, 3 for a 24-bit one.
    int bytes = 1;  // per pixel
    std::vector<BYTE> pixels;

    // Copies width * bytes from each row, leaving out row padding. A 5-wide 8-bit image, for
    // example, gives 5 bytes per model row, and model row y matches GetPixelAddress(0, y).
    static PixelModel Of(const CDib& image) {
        PixelModel model;
        model.width = image.GetSize().cx;
        model.height = image.GetSize().cy;
        model.bytes = image.GetBitsPerPixel() / 8;
        const auto rowBytes = static_cast<std::size_t>(model.width * model.bytes);
        model.pixels.resize(rowBytes * static_cast<std::size_t>(model.height));
        for (int y = 0; y < model.height; ++y) {
            std::memcpy(model.pixels.data() + rowBytes * static_cast<std::size_t>(y), image.GetPixelAddress(0, y),
                        rowBytes);
        }
        return model;
    }

    bool Inside(long long x, long long y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The byte offset is (y * width + x) * bytes, with no bounds check. For a 24-bit model 4 wide,
    // (1, 2) lands at (8 + 1) * 3 = 27.
    BYTE* At(long long x, long long y) {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) * static_cast<std::size_t>(bytes);
    }
    // The const overload reuses the non-const one, which only computes an address.
    const BYTE* At(long long x, long long y) const { return const_cast<PixelModel*>(this)->At(x, y); }
    // A point outside either model is skipped silently, so an expected result for a shift or a
    // crop needs no clipping of its own.
    void CopyPixel(long long x, long long y, const PixelModel& from, long long fromX, long long fromY) {
        if (Inside(x, y) && from.Inside(fromX, fromY)) std::memcpy(At(x, y), from.At(fromX, fromY), bytes);
    }
};

// Whether the image holds exactly the model's pixels; names the first pixel that differs.
inline ::testing::AssertionResult SamePixels(const PixelModel& expected, const CDib& image) {
    // The sizes are compared first. The failure text prints only the first byte of the differing
    // pixel, which is byte 0 for 24-bit images.
    const PixelModel actual = PixelModel::Of(image);
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "size differs";
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (std::memcmp(actual.At(x, y), expected.At(x, y), expected.bytes) != 0) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int{*actual.At(x, y)} << ", expected "
                       << int{*expected.At(x, y)};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// An image of the depth (8 or 24) whose byte c of pixel (x, y) is pattern(x, y, c).
inline std::unique_ptr<CDib> MakeImage(int bits, int width, int height,
                                       const std::function<int(int x, int y, int c)>& pattern) {
    std::unique_ptr<CDib> image;
    if (bits == 8) {
        image = std::make_unique<CDib8Bit>();
    } else {
        image = std::make_unique<CDib24Bit>();
    }
    // A CreateDib failure is recorded as a test failure, but the image is still returned. Any bits
    // value other than 8 gives a 24-bit image.
    EXPECT_EQ(image->CreateDib(width, height, 0, 0, nullptr), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pattern values are cut to a byte, so 300 becomes 44.
            for (int c = 0; c < bits / 8; ++c) image->GetPixelAddress(x, y)[c] = static_cast<BYTE>(pattern(x, y, c));
        }
    }
    return image;
}

inline std::unique_ptr<CDib8Bit> MakeIndexed(int width, int height, const std::function<int(int x, int y)>& pattern) {
    auto image = MakeImage(8, width, height, [&](int x, int y, int) { return pattern(x, y); });
    // MakeImage with 8 bits always creates a CDib8Bit, so the downcast matches the object, and
    // ownership passes to the returned pointer.
    return std::unique_ptr<CDib8Bit>(static_cast<CDib8Bit*>(image.release()));
}
