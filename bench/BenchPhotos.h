#pragma once
// Photograph-like JPEG files for the benchmarks that open pictures as Lumimap does.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Smooth gradients with fine texture, as JPEG at quality 90, upright or stating EXIF orientation 6.
inline QByteArray MakePhotoJpeg(int width, int height, bool turned) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int k = 0; k < height; ++k) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(k));
        for (int x = 0; x < width; ++x) line[x] = qRgb((x * 255) / width, (k * 255) / height, ((x ^ k) & 31) * 8);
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
