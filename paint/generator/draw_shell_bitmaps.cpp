// Draws a program's bitmaps, named by its picture table (PictureTable.h), into a folder as
// 24-bit BMP files named after their resource ids ("<id>.bmp").
//   quillon_shell_bitmaps PICTURES.json OUTPUT_FOLDER

#include "paint/generator/PictureTable.h"
#include "platform/codec/BmpFormat.h"
#include "platform/codec/DeviceStream.h"

#include <QDir>
#include <QJsonObject>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// A violet ground with soft blotches, the same on every build.
void DrawMottledViolet(QImage& image) {
    // A linear congruential step for each pixel, taken row by row from a fixed seed, so the grain
    // is identical on every run.
    std::uint32_t seed = 0x2545F491;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 28);  // 0..15
            // Diagonal stripes: the pixel is lightened by 12 when 7x+5y mod 23 is below 11 and
            // darkened by 8 otherwise, so (0,0) gets +12 and (1,1), where the sum is 12, gets -8.
            const int wave = ((x * 7 + y * 5) % 23 < 11) ? 12 : -8;
            // Shade runs from 142 to 177, so every channel stays in range; a shade of 160 gives
            // (120, 53, 160), with blue above red above green.
            const int shade = 150 + wave + grain;
            image.setPixel(x, y, qRgb(shade * 3 / 4, shade / 3, shade));
        }
    }
}

QImage DrawPencil(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    DrawMottledViolet(image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn along the x axis, then turned to run from the top right to the bottom left.
    painter.translate(side / 2.0, side / 2.0);
    painter.rotate(135);
    // Length is 95% of the side and half is half the shaft's thickness; at side 32 that gives
    // length 30.4 and a shaft 5.44 thick.
    const double length = side * 0.95;
    const double half = side * 0.085;
    // The pencil is laid from -length/2: eraser 12%, metal band 6%, body, and a 20% tip; at side
    // 32 the body runs from -9.728 to 9.12.
    const double start = -length / 2;
    const double tipLength = length * 0.2;
    const double eraserLength = length * 0.12;
    const double bandLength = length * 0.06;
    painter.setPen(QPen(QColor(40, 20, 40), 1));
    painter.setBrush(QColor(236, 104, 140));
    painter.drawRect(QRectF(start, -half, eraserLength, 2 * half));
    painter.setBrush(QColor(170, 170, 178));
    painter.drawRect(QRectF(start + eraserLength, -half, bandLength, 2 * half));
    const double bodyStart = start + eraserLength + bandLength;
    const double bodyEnd = length / 2 - tipLength;
    painter.setBrush(QColor(250, 200, 40));
    painter.drawRect(QRectF(bodyStart, -half, bodyEnd - bodyStart, 2 * half));
    painter.setBrush(QColor(232, 190, 140));
    QPainterPath wood;
    // The wooden cone runs from the body's end to the pencil's point at length/2.
    wood.moveTo(bodyEnd, -half);
    wood.lineTo(length / 2, 0);
    wood.lineTo(bodyEnd, half);
    wood.closeSubpath();
    painter.drawPath(wood);
    painter.setBrush(QColor(50, 50, 56));
    QPainterPath lead;
    // The lead covers the last 35% of the tip and 35% of its thickness, and is drawn over the
    // wood.
    const double leadStart = length / 2 - tipLength * 0.35;
    lead.moveTo(leadStart, -half * 0.35);
    lead.lineTo(length / 2, 0);
    lead.lineTo(leadStart, half * 0.35);
    lead.closeSubpath();
    painter.drawPath(lead);
    return image;
}

// A grey button face with a black arrow pointing right, led by a strip of red, yellow and blue.
QImage DrawRotateForward(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 31-unit square, scaled to the side; at side 62 each unit becomes 2
    // pixels.
    painter.scale(side / 31.0, side / 31.0);
    const QColor strip[] = {QColor(220, 30, 30), QColor(245, 210, 20), QColor(30, 70, 220)};
    // Three 2.5-unit bars from x 3 to 10.5, ending just before the arrow's shaft begins at 11.
    for (int i = 0; i < 3; ++i) painter.fillRect(QRectF(3 + 2.5 * i, 11, 2.5, 9), strip[i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath arrow;
    arrow.moveTo(11, 13);
    arrow.lineTo(19, 13);
    arrow.lineTo(19, 7.5);
    arrow.lineTo(28, 15.5);
    arrow.lineTo(19, 23.5);
    arrow.lineTo(19, 18);
    arrow.lineTo(11, 18);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return image;
}

bool WriteBitmap(const QString& path, const QImage& drawn) {
    // Converted to BGR888, the byte order of a 24-bit BMP pixel.
    const QImage image = drawn.convertToFormat(QImage::Format_BGR888);
    // QSaveFile writes aside and replaces the target only on commit, so a failed run leaves no
    // half-written bitmap.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    DeviceStream stream(file);
    BmpPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.bitsPerPixel = 24;
    picture.xPelsPerMeter = picture.yPelsPerMeter = 3780;  // 96 dots per inch
    // bottomRow is the image's last scan line and rowStep steps back one line each time, handing
    // over rows bottom-up, the order BMP files store them in.
    picture.bottomRow = image.constScanLine(image.height() - 1);
    picture.rowStep = -static_cast<std::ptrdiff_t>(image.bytesPerLine());
    // Commit is reached only when WriteBmp succeeds; otherwise the QSaveFile is discarded
    // uncommitted.
    return WriteBmp(stream, picture) && file.commit();
}

// The pictures by name, each drawn at the size asked for.
const std::map<QString, std::function<QImage(int)>>& Pictures() {
    // Built once on first use; the names must match the "picture" values in the table.
    static const std::map<QString, std::function<QImage(int)>> pictures{
        {QStringLiteral("pencil"), DrawPencil},
        {QStringLiteral("rotate_forward"), DrawRotateForward},
    };
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 is for wrong usage and 1 is for every other failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURES.json OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::optional<QJsonObject> table = ReadPictureTable(argv[1]);
    if (!table) return 1;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    // With no "bitmaps" section this is an empty object, so nothing is written and the program
    // exits with 0.
    const QJsonObject bitmaps = table->value(QStringLiteral("bitmaps")).toObject();
    for (auto bitmap = bitmaps.begin(); bitmap != bitmaps.end(); ++bitmap) {
        const QJsonObject entry = bitmap.value().toObject();
        const QString picture = entry.value(QStringLiteral("picture")).toString();
        // A missing or non-numeric size reads as 0, which the range check below rejects.
        const int size = entry.value(QStringLiteral("size")).toInt();
        const auto found = Pictures().find(picture);
        // Sizes are limited to 1 to 1024 pixels on each side.
        if (found == Pictures().end() || size < 1 || size > 1024) {
            std::fprintf(stderr, "bitmap %s: no picture \"%s\" of size %d\n", qPrintable(bitmap.key()),
                         qPrintable(picture), size);
            return 1;
        }
        // The first failure ends the run; bitmaps already written stay in the folder.
        if (!WriteBitmap(folder + QStringLiteral("/%1.bmp").arg(bitmap.key()), found->second(size))) {
            std::fprintf(stderr, "cannot write bitmap %s into %s\n", qPrintable(bitmap.key()), argv[2]);
            return 1;
        }
    }
    return 0;
}
