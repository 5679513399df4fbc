#include "platform/mfc/PaletteBlitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture whose pixel at (x, row counted from the bottom) is (x + 3 * row) mod 256, and a
// lookup that makes each index a distinct colour.
struct Picture {
    Picture(int width_, int height_) : width(width_), height(height_), stride((width_ + 3) / 4 * 4) {
        bits.resize(static_cast<std::size_t>(stride * height));
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) bits[static_cast<std::size_t>(row * stride + x)] = Index(x, row);
        }
        for (int i = 0; i < 256; ++i) lookup[static_cast<std::size_t>(i)] = qRgb(i, 255 - i, i / 2);
    }
    static BYTE Index(int x, int row) { return static_cast<BYTE>((x + 3 * row) % 256); }
    PaletteBlitter::Source Source() const { return {bits.data(), width, height, stride}; }
    QRgb Colour(int x, int row) const { return lookup[Index(x, row)]; }

    // Compares the buffer's top-left width x height pixels with the colour of the picture
    // pixel that each should show.
    template <typename SourceOf>
    static void ExpectBuffer(const QImage& buffer, int width_, int height_, SourceOf sourceOf, const Picture& picture) {
        for (int dy = 0; dy < height_; ++dy) {
            for (int dx = 0; dx < width_; ++dx) {
                const QPoint source = sourceOf(dx, dy);
                ASSERT_EQ(buffer.pixel(dx, dy), picture.Colour(source.x(), source.y())) << dx << "," << dy;
            }
        }
    }

    int width;
    int height;
    int stride;
    std::vector<BYTE> bits;
    PaletteLookup lookup;
};

}  // namespace

TEST(PaletteBlitter, ConvertsOnlyTheClippedPartWithTheBottomRowLast) {
    const Picture picture(40, 30);
    PaletteBlitter blitter;
    // The picture drawn 1:1 at (5, 7); only (10, 10) to (20, 15) is being painted.
    const QRect drawn = blitter.Convert(picture.Source(), QRect(0, 0, 40, 30), QRect(5, 7, 40, 30),
                                        QRect(10, 10, 10, 5), picture.lookup);
    ASSERT_EQ(drawn, QRect(10, 10, 10, 5));
    Picture::ExpectBuffer(
        blitter.Buffer(), 10, 5, [](int dx, int dy) { return QPoint(10 + dx - 5, 30 - 1 - (10 + dy - 7)); }, picture);
}

TEST(PaletteBlitter, StretchesByTheNearestPixelAndSkipsWhatLiesOutsideThePicture) {
    const Picture picture(4, 2);
    PaletteBlitter blitter;
    // Each source pixel becomes 3 x 2; a source rectangle reaching one column past the
    // picture's right edge leaves that column's destination out.
    const QRect drawn = blitter.Convert(picture.Source(), QRect(1, 0, 4, 2), QRect(0, 0, 12, 4),
                                        QRect(0, 0, 100, 100), picture.lookup);
    ASSERT_EQ(drawn, QRect(0, 0, 9, 4));
    Picture::ExpectBuffer(
        blitter.Buffer(), 9, 4, [](int dx, int dy) { return QPoint(1 + dx / 3, 1 - dy / 2); }, picture);
}

TEST(PaletteBlitter, NothingToDraw) {
    const Picture picture(8, 8);
    PaletteBlitter blitter;
    const QRect whole(0, 0, 8, 8);
    EXPECT_TRUE(blitter.Convert(picture.Source(), whole, whole, QRect(20, 20, 5, 5), picture.lookup).isEmpty());
    EXPECT_TRUE(blitter.Convert(picture.Source(), QRect(8, 0, 4, 8), whole, whole, picture.lookup).isEmpty());
    EXPECT_TRUE(blitter.Convert(picture.Source(), QRect(0, 0, 0, 8), whole, whole, picture.lookup).isEmpty());
    EXPECT_TRUE(blitter.Convert({nullptr, 8, 8, 8}, whole, whole, whole, picture.lookup).isEmpty());
}

TEST(PaletteBlitter, ALargeAreaSplitOverThreadsConvertsEveryRowOnce) {
    const Picture picture(1500, 1100);
    PaletteBlitter blitter;
    const QRect whole(0, 0, 1500, 1100);
    ASSERT_EQ(blitter.Convert(picture.Source(), whole, whole, whole, picture.lookup), whole);
    for (int y = 0; y < 1100; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(blitter.Buffer().constScanLine(y));
        for (int x = 0; x < 1500; x += 7) ASSERT_EQ(line[x], picture.Colour(x, 1099 - y)) << x << "," << y;
    }
}
