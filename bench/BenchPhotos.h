#pragma once
// Photograph-like JPEG files for the benchmarks that open pictures as Lumimap does.

#include "tests/support/LibjpegFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <vector>

// Smooth gradients with fine texture.
inline QRgb PhotoPixel(int x, int k, int width, int height) {
    return qRgb((x * 255) / width, (k * 255) / height, ((x ^ k) & 31) * 8);
}

// The photo as JPEG at quality 90, upright or stating EXIF orientation 6.
inline QByteArray MakePhotoJpeg(int width, int height, bool turned) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int k = 0; k < height; ++k) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(k));
        for (int x = 0; x < width; ++x) line[x] = PhotoPixel(x, k, width, height);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpeg", 90);
    QByteArray bytes = buffer.data();
    if (turned) {
        const unsigned char exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, '*', 0, 0, 0, 8,
                                      0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
        bytes.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
    }
    return bytes;
}

// The photo as a progressive JPEG at quality 90 with full colour resolution (4:4:4), which Qt
// does not write: the kind whose decoding takes the most memory. Written line by line, without
// Qt's image conversions, whose threads a benchmark's forked children would wait for in vain.
inline QByteArray MakeProgressivePhotoJpeg(int width, int height) {
    const auto set = [](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 90, TRUE);
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        jpeg_simple_progression(&info);
    };
    const auto fill = [&](int k, std::vector<JSAMPLE>& line) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = PhotoPixel(x, k, width, height);
            line[3 * x] = static_cast<JSAMPLE>(qRed(pixel));
            line[3 * x + 1] = static_cast<JSAMPLE>(qGreen(pixel));
            line[3 * x + 2] = static_cast<JSAMPLE>(qBlue(pixel));
        }
    };
    const std::vector<std::uint8_t> bytes = LibjpegFile(width, height, JCS_RGB, set, fill);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}
