/*
 * Holder-side image operations built on the shared image library. ImportHBitmap converts a
 * framework bitmap to RGB and writes it bottom-up into an image: an 8-bit one gets nearest palette
 * indices, a 24-bit one gets blue-green-red bytes. FitRectByMode computes a placement rectangle
 * from the source and destination sizes. The other two functions forward to the library with the
 * holder's fixed arguments.
 */
#include "holder/HolderImageOps.h"

#include "lib/image/ImageHelpers.h"
#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/image/TriangleTables.h"

#include <cmath>

int BuildHolderTriangleTables() { return BuildTriangleTables(kHolderTriangleSizeLimit); }

int ImportHBitmap(CDib& image, const QImage& bitmap, const LOGPALETTE* palette) {
    // An empty image's depth comes from its dynamic type, a filled one's from its own pixels.
    const int depth = image.IsEmpty() ? (dynamic_cast<CDib8Bit*>(&image) ? 8 : 24) : image.GetBitsPerPixel();
    if (bitmap.isNull() || !palette || palette->palNumEntries < 1 || palette->palNumEntries > kMaxPaletteEntries ||
        (depth == 24 && !dynamic_cast<CDib24Bit*>(&image))) {
        return -1;
    }
    const int width = bitmap.width();
    const int height = bitmap.height();
    if (image.IsEmpty()) {
        if (height > kMaxRows ||
            image.CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, depth == 8 ? palette : nullptr) !=
                0) {
            return -1;
        }
    } else if (!(image.GetSize() == CSize{width, height})) {
        return -1;
    }
    // RGB888 gives three bytes per pixel in red, green, blue order, whatever the bitmap's format
    // was. color reverses them to the blue, green, red order that the image rows hold.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    // The bitmap's top line is the image's last row.
    for (int k = 0; k < height; ++k) {
        const uchar* from = rgb.constScanLine(k);
        BYTE* to = image.GetPixelAddress(0, height - 1 - k);
        for (int x = 0; x < width; ++x, from += 3) {
            const BYTE color[3] = {from[2], from[1], from[0]};
            if (depth == 8) {
                to[x] = static_cast<BYTE>(NearestPaletteIndex(palette, color));
            } else {
                to[3 * x] = color[0];
                to[3 * x + 1] = color[1];
                to[3 * x + 2] = color[2];
            }
        }
    }
    return 0;
}

int MapRgbToGrayIndex(CDib8Bit* target, const CDib24Bit* source, BYTE maximum) {
    return ::MapRgbToGrayIndex(target, source, 0, maximum);
}

void FitRectByMode(int mode, const SIZE& source, const POINT& origin, const SIZE& destination, POINT* outOrigin,
                   SIZE* outSize) {
    const LONG w = source.cx, h = source.cy, W = destination.cx, H = destination.cy;
    const bool emptySource = w <= 0 || h <= 0;
    // The empty-source test comes before the divisions below, so a w or h of 0 is never divided
    // by.
    if (mode == kFitCentre || ((mode == kFitInside || mode == kFitCover) && emptySource)) {
        *outOrigin = {origin.x + W / 2 - w / 2, origin.y + H / 2 - h / 2};
        *outSize = {w, h};
        return;
    }
    if (mode != kFitInside && mode != kFitCover) {
        *outOrigin = origin;
        *outSize = destination;
        return;
    }
    const double rx = static_cast<double>(W) / w;
    const double ry = static_cast<double>(H) / h;
    // Inside takes the smaller scale, cover the larger; the other side is centred.
    if ((rx < ry) == (mode == kFitInside)) {
        const auto height = static_cast<LONG>(std::floor(h * rx + 0.5));
        *outOrigin = {origin.x, origin.y + H / 2 - height / 2};
        *outSize = {W, height};
    } else {
        const auto width = static_cast<LONG>(std::floor(w * ry + 0.5));
        *outOrigin = {origin.x + W / 2 - width / 2, origin.y};
        *outSize = {width, H};
    }
}
