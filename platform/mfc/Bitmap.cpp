/*
 * Loads a BMP from the program's resources into a 32-bit image. The file is opened at the
 * resource's path, and the project's BMP reader takes its headers, layout, colour table and pixel
 * bytes in that order. Any failed step returns FALSE before m_image is touched. The stored rows
 * are then turned into RGB scan lines.
 */
#include "platform/mfc/Bitmap.h"

#include "platform/codec/BmpFormat.h"
#include "platform/codec/DeviceStream.h"
#include "platform/mfc/ResourceLoader.h"

#include <QFile>

#include <vector>

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    QFile file(ResourceLoader::BitmapPath(resourceId));
    if (!file.open(QIODevice::ReadOnly)) return FALSE;
    DeviceStream stream(file);
    const auto headers = ReadBmpHeaders(stream);
    if (!headers) return FALSE;
    const auto layout = CheckBmpLayout(*headers, stream.Length(), nullptr);
    if (!layout) return FALSE;
    const auto colors = ReadBmpColorTable(stream, *layout);
    if (!colors) return FALSE;
    // Sized from the layout, so it holds every padded row at the layout's stride.
    std::vector<BYTE> pixels(static_cast<std::size_t>(layout->pixelBytes));
    if (!ReadBmpPixels(stream, *layout, pixels.data())) return FALSE;

    QImage image(layout->width, layout->height, QImage::Format_RGB32);
    for (int line = 0; line < layout->height; ++line) {
        const int row = layout->topDown ? line : layout->height - 1 - line;
        const BYTE* source = pixels.data() + row * layout->stride;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(line));
        for (int x = 0; x < layout->width; ++x) {
            if (layout->bitsPerPixel == 8) {
                // An index past a short table reads as black, as the section's table was.
                const BYTE index = source[x];
                const PaletteColor color = index < colors->size() ? (*colors)[index] : PaletteColor{};
                target[x] = qRgb(color.red, color.green, color.blue);
            } else {
                // 24-bit pixels are stored blue, green, red, so the three bytes are read in
                // reverse.
                target[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
            }
        }
    }
    m_image = std::move(image);
    return TRUE;
}
