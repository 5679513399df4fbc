#include "platform/mfc/DC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

// A 4 x 2 picture of indices 0..7, bottom row first, with a drawing table of indices into
// the selected palette.
struct IndexedPicture {
    IndexedPicture() {
        info.header = {40, 4, 2, 1, 8, BI_RGB, 8, 0, 0, 8, 0};
        for (WORD i = 0; i < 8; ++i) info.indices[i] = static_cast<WORD>(7 - i);
        for (BYTE i = 0; i < 8; ++i) bits[i] = i;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&info); }

    struct {
        BITMAPINFOHEADER header;
        WORD indices[256];
    } info{};
    BYTE bits[8];
};

CPalette EightColours() {
    LOGPALETTE palette{kPaletteVersion, 8, {}};
    for (BYTE i = 0; i < 8; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(i * 30), 0, static_cast<BYTE>(255 - i), 0};
    CPalette result;
    result.CreatePalette(&palette);
    return result;
}

QRgb Expected(int paletteIndex) { return qRgb(paletteIndex * 30, 0, 255 - paletteIndex); }

}  // namespace

TEST(DC, DrawsIndicesThroughTheSelectedPalette) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    CPalette palette = EightColours();
    IndexedPicture picture;
    {
        CDC dc(&image);
        EXPECT_EQ(dc.SelectPalette(&palette, FALSE), nullptr);
        EXPECT_EQ(dc.RealizePalette(), 8u);
        EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, picture.bits, picture.Info(), DIB_PAL_COLORS, SRCCOPY), 2);
    }
    // Pixel value v goes through table entry v, which names palette entry 7 - v; the
    // picture's bottom row (values 0..3) is drawn at the bottom.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.pixel(x, 1), Expected(7 - x));
        EXPECT_EQ(image.pixel(x, 0), Expected(7 - (x + 4)));
    }
}

TEST(DC, RefusesWhatItCannotDrawThroughAPalette) {
    QImage image(4, 2, QImage::Format_RGB32);
    CPalette palette = EightColours();
    IndexedPicture picture;
    IndexedPicture topDown;
    topDown.info.header.biHeight = -2;
    IndexedPicture highColour;
    highColour.info.header.biBitCount = 16;

    CDC dc(&image);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, picture.bits, picture.Info(), DIB_PAL_COLORS, SRCCOPY), 0)
        << "no palette selected";
    dc.SelectPalette(&palette, FALSE);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, picture.bits, picture.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, topDown.bits, topDown.Info(), DIB_PAL_COLORS, SRCCOPY), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, highColour.bits, highColour.Info(), DIB_PAL_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, nullptr, picture.Info(), DIB_PAL_COLORS, SRCCOPY), 0);
}

TEST(DC, DrawsRgbPicturesBottomUpWithoutAPalette) {
    // 3 x 2, blue, green, red a pixel, rows padded to 12 bytes; the bottom row first.
    const BYTE bits[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    BITMAPINFO info{};
    info.bmiHeader = {40, 3, 2, 1, 24, BI_RGB, 24, 0, 0, 0, 0};
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(&image);
        // The usage names a colour table, which a 24-bit picture does not have.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 3, 2, 0, 0, 3, 2, bits, &info, DIB_PAL_COLORS, SRCCOPY), 2);
    }
    EXPECT_EQ(image.pixel(0, 1), qRgb(3, 2, 1));
    EXPECT_EQ(image.pixel(2, 1), qRgb(9, 8, 7));
    EXPECT_EQ(image.pixel(0, 0), qRgb(12, 11, 10));
    EXPECT_EQ(image.pixel(2, 0), qRgb(18, 17, 16));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 255, 255)) << "nothing drawn beyond the picture";
}

TEST(DC, AnInvertingOutlineDrawnTwiceLeavesThePictureAsItWas) {
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QImage before = image.copy();
    {
        CDC dc(&image);
        dc.SelectObject(CBrush::Stock(NULL_BRUSH));
        dc.SetROP2(R2_NOT);
        dc.Ellipse(0, 0, 21, 21);
        EXPECT_NE(image, before);
        // Only the outline changed, to the inverse of what was there; the inside stays.
        EXPECT_EQ(image.pixel(10, 0), qRgb(245, 55, 225));
        EXPECT_EQ(image.pixel(10, 10), before.pixel(10, 10));
        dc.Ellipse(0, 0, 21, 21);
    }
    EXPECT_EQ(image, before);
}

TEST(DC, DottedLinesFillTheirGapsWithTheBackgroundWhenOpaque) {
    QImage image(20, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        CDC dc(&image);
        CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
        dc.SelectObject(&dotted);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 0, 0));
        dc.MoveTo(0, 1);
        dc.LineTo(19, 1);
    }
    int white = 0;
    int black = 0;
    for (int x = 0; x < 19; ++x) {
        white += image.pixel(x, 1) == qRgb(255, 255, 255);
        black += image.pixel(x, 1) == qRgb(0, 0, 0);
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
    EXPECT_EQ(white + black, 19);
    EXPECT_EQ(image.pixel(5, 0), qRgb(255, 0, 0));
}

// Logical units 1.5 device pixels wide and high, origin at device (3, 1): the 4 x 2 picture
// covers device columns 3 to 8 and rows 1 to 3, and a fill beside it starts where it ends.
TEST(DC, AnAnisotropicMappingScalesPicturesAndFillsOntoTheSamePixels) {
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    CPalette palette = EightColours();
    IndexedPicture picture;
    CBrush green(RGB(0, 200, 0));
    {
        CDC dc(&image);
        // Extents count only once the mapping is anisotropic.
        dc.SetViewportExt(3, 3);
        POINT point{1, 1};
        dc.LPtoDP(&point);
        EXPECT_EQ(point.x, 1);
        EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
        dc.SetViewportOrg(3, 1);
        dc.SetWindowExt(4, 4);
        dc.SetViewportExt(6, 6);
        dc.SelectPalette(&palette, FALSE);
        EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, picture.bits, picture.Info(), DIB_PAL_COLORS, SRCCOPY), 2);
        const RECT beside{4, 0, 8, 2};
        dc.FillRect(&beside, &green);
        RECT corner{9, 4, 9, 4};
        dc.DPtoLP(&corner);
        EXPECT_EQ(corner.left, 4);
        EXPECT_EQ(corner.top, 2);
        EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
        point = {1, 1};
        dc.LPtoDP(&point);
        EXPECT_EQ(point.x, 4);
    }
    // The top row of the picture holds values 4..7, its bottom row 0..3.
    EXPECT_EQ(image.pixel(3, 1), Expected(7 - 4));
    EXPECT_EQ(image.pixel(8, 3), Expected(7 - 3));
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 1), qRgb(0, 200, 0));
    EXPECT_EQ(image.pixel(11, 3), qRgb(0, 200, 0));
}
