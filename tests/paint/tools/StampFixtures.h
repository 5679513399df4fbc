#pragma once
// What the stamp tests share: pixels addressed from the stamp's centre, a checksum of the pixels
// (padding left out), and the integer tables built for one test and freed after it.

#include "lib/core/IntegerTables.h"
#include "lib/image/Dib8Bit.h"

#include <gtest/gtest.h>

#include <cstdint>

// The pixel at (dx, dy) from the centre (half, half) of a square stamp.
inline int At(const CDib8Bit& stamp, int dx, int dy) {
    const int half = stamp.GetSize().cx / 2;
    return *stamp.GetPixelAddress(half + dx, half + dy);
}

// FNV-1a over the pixels, row 0 first.
inline std::uint32_t PixelChecksum(const CDib8Bit& image) {
    std::uint32_t hash = 2166136261u;
    const CSize size = image.GetSize();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) hash = (hash ^ *image.GetPixelAddress(x, y)) * 16777619u;
    }
    return hash;
}

inline bool SamePixels(const CDib8Bit& a, const CDib8Bit& b) {
    if (!(a.GetSize() == b.GetSize())) return false;
    const CSize size = a.GetSize();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if (*a.GetPixelAddress(x, y) != *b.GetPixelAddress(x, y)) return false;
        }
    }
    return true;
}

class WithIntegerTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BuildIntegerTables(), 0); }
    void TearDown() override { FreeIntegerTables(); }
};
