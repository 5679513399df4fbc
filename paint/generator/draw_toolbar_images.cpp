// Draws a program's toolbar pictures and icons from its picture table (PictureTable.h): for
// each toolbar of its toolbar table, one strip of square pictures at the toolbar's button
// size, one for each button that is not a separator, as "toolbars/<toolbar id>.png" in the
// output folder; and each icon as "icons/<icon id>.png". Every picture is drawn from shapes
// at its size, so each dots-per-inch step gets sharp pictures of its own.
//   quillon_toolbar_images PICTURES.json OUTPUT_FOLDER [TOOLBARS.json]

#include "paint/generator/PictureTable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// The outline colour shared by every picture.
const QColor kInk(40, 40, 60);

// Widths are in unit-square units, because pictures are drawn scaled to their size: the default
// 0.06 is about 1 pixel at size 16.
QPen Ink(double width = 0.06) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A star of `points` rays around (cx, cy).
QPainterPath Star(double cx, double cy, double outer, double inner, int points) {
    QPainterPath path;
    // There are 2×points vertices alternating between the outer and inner radius, starting
    // straight up at -π/2; with 8 points, the 16 vertices are 22.5° apart.
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points - M_PI / 2;
        const double radius = i % 2 ? inner : outer;
        const QPointF point(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void Page(QPainter& p, double x, double y, double w, double h) {
    QPainterPath page;
    // A pentagon whose top edge stops at 70% of the width and then slants down to 25% of the
    // height, giving a folded corner.
    page.moveTo(x, y);
    page.lineTo(x + w * 0.7, y);
    page.lineTo(x + w, y + h * 0.25);
    page.lineTo(x + w, y + h);
    page.lineTo(x, y + h);
    page.closeSubpath();
    p.setPen(Ink());
    p.setBrush(Qt::white);
    p.drawPath(page);
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({a, b, c}));
}

void Nova(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    // An 8-point star with radius 0.46 and inner radius 0.16; the orange core is drawn over its
    // middle.
    p.drawPath(Star(0.5, 0.5, 0.46, 0.16, 8));
    p.setBrush(QColor(255, 90, 40));
    p.drawEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
}

void NeutronStar(QPainter& p) {
    p.setPen(QPen(QColor(80, 160, 255), 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 220, 255));
    p.drawEllipse(QPointF(0.5, 0.5), 0.17, 0.17);
}

void Sol(QPainter& p) {
    p.setPen(QPen(QColor(255, 150, 0), 0.07, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays 30° apart, each running from radius 0.3 to 0.45; the disc drawn after them
    // covers the gap inside 0.22.
    for (int i = 0; i < 12; ++i) {
        const double angle = M_PI * i / 6;
        p.drawLine(QPointF(0.5 + 0.3 * std::cos(angle), 0.5 + 0.3 * std::sin(angle)),
                   QPointF(0.5 + 0.45 * std::cos(angle), 0.5 + 0.45 * std::sin(angle)));
    }
    p.setPen(Ink(0.04));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QPointF(0.5, 0.5), 0.22, 0.22);
}

void BlackHole(QPainter& p) {
    QRadialGradient glow(0.5, 0.5, 0.46);
    // The gradient is opaque out to 45% of 0.46, about 0.207, and fades to nothing at the edge;
    // the black disc of 0.22 hides the whole opaque part, so only the fade shows.
    glow.setColorAt(0.45, QColor(255, 120, 30));
    glow.setColorAt(1.0, QColor(255, 120, 30, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0.5, 0.5), 0.46, 0.46);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0.5, 0.5), 0.22, 0.22);
}

void TriangleTool(QPainter& p) {
    Triangle(p, {0.5, 0.1}, {0.9, 0.85}, {0.1, 0.85}, QColor(120, 200, 120));
    Triangle(p, {0.5, 0.45}, {0.7, 0.85}, {0.3, 0.85}, QColor(60, 140, 200));
}

void PenTool(QPainter& p) {
    // Saved and restored so the rotation does not carry over to whatever the painter draws next.
    p.save();
    p.translate(0.5, 0.5);
    p.rotate(-45);
    p.setPen(Ink(0.04));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(-0.3, -0.09, 0.5, 0.18));
    p.setBrush(QColor(232, 190, 140));
    p.drawPolygon(QPolygonF({QPointF(0.2, -0.09), QPointF(0.42, 0), QPointF(0.2, 0.09)}));
    p.restore();
}

void Bucket(QPainter& p) {
    QPainterPath body;
    body.moveTo(0.2, 0.35);
    body.lineTo(0.7, 0.35);
    body.lineTo(0.62, 0.88);
    body.lineTo(0.28, 0.88);
    body.closeSubpath();
    p.setPen(Ink());
    p.setBrush(QColor(170, 170, 190));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: 0 to 180×16 is the upper half of the ellipse,
    // which forms the handle over the pail.
    p.drawArc(QRectF(0.25, 0.12, 0.4, 0.46), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 255));
    p.drawEllipse(QPointF(0.82, 0.7), 0.08, 0.12);
}

// A tool's picture, smaller, with three dots for its settings window.
std::function<void(QPainter&)> Configure(const std::function<void(QPainter&)>& tool) {
    // Scaling about the origin shrinks the tool, pen widths included, toward the top left, which
    // leaves the bottom right free for the dots at x 0.56, 0.71 and 0.86.
    return [tool](QPainter& p) {
        p.save();
        p.scale(0.72, 0.72);
        tool(p);
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(0.56 + 0.15 * i, 0.88), 0.055, 0.055);
    };
}

void Arrow(QPainter& p, bool right, const QColor& colour) {
    p.setPen(Ink(0.04));
    p.setBrush(colour);
    // One seven-point outline mirrored by the direction: tail, shaft from 0.38 to 0.62, and a head
    // from 0.18 to 0.82 ending at the tip.
    const double tip = right ? 0.88 : 0.12;
    const double base = right ? 0.45 : 0.55;
    const double tail = right ? 0.12 : 0.88;
    p.drawPolygon(QPolygonF({QPointF(tail, 0.38), QPointF(base, 0.38), QPointF(base, 0.18), QPointF(tip, 0.5),
                             QPointF(base, 0.82), QPointF(base, 0.62), QPointF(tail, 0.62)}));
}

// Four swatches of a palette strip, under whatever else the picture shows.
void Swatches(QPainter& p, double y) {
    const QColor colours[] = {{230, 60, 60}, {250, 200, 40}, {60, 180, 90}, {60, 110, 230}};
    p.setPen(Ink(0.03));
    // Four swatches, each 0.2 wide, spanning 0.1 to 0.9, all 0.22 tall starting at y.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(0.1 + 0.2 * i, y, 0.2, 0.22));
    }
}

// A ring of colours that seem to flow round, with a star in the middle: Corvane Paint.
void PaintProgram(QPainter& p) {
    constexpr int kSegments = 12;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kSegments; ++i) {
        p.setBrush(QColor::fromHsv(i * 360 / kSegments, 220, 245));
        // A full circle is 5760 sixteenths of a degree, so each of the 12 segments spans 480 and
        // is widened by 8, overlapping its neighbour by half a degree rather than meeting it edge
        // to edge.
        p.drawPie(QRectF(0.04, 0.04, 0.92, 0.92), i * 5760 / kSegments, 5760 / kSegments + 8);
    }
    p.setBrush(QColor(30, 24, 60));
    p.drawEllipse(QPointF(0.5, 0.5), 0.3, 0.3);
    p.setBrush(QColor(255, 230, 120));
    p.drawPath(Star(0.5, 0.5, 0.27, 0.09, 8));
}

// A photograph's grey levels as bands from dark to light, one of them lit by the palette: Lumimap.
void MapperProgram(QPainter& p) {
    constexpr int kBands = 8;
    p.setPen(Qt::NoPen);
    // Drawn from the largest disc to the smallest so each lies on top of the previous one; grey
    // goes from 215 outside to 40 in the middle, and band 5 is orange.
    for (int i = kBands - 1; i >= 0; --i) {
        const int grey = 40 + i * 200 / kBands;
        p.setBrush(i == 5 ? QColor(250, 170, 40) : QColor(grey, grey, grey));
        // The radius grows by 0.0575 per band: from 0.0575 for band 0 to 0.46 for band 7.
        const double radius = 0.46 * (i + 1) / kBands;
        p.drawEllipse(QPointF(0.5, 0.5), radius, radius);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Ink(0.04));
    p.drawEllipse(QPointF(0.5, 0.5), 0.46, 0.46);
}

// A strip of hues from one side of a window to the other: the palette taken across the whole window.
void LockPaletteToWindow(QPainter& p) {
    p.setPen(Ink(0.05));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.06, 0.14, 0.88, 0.72));
    QLinearGradient hues(0.1, 0, 0.9, 0);
    // Seven stops with hues from 0 to 300 in steps of 50; the gradient is given in unit-square
    // coordinates, 0.1 to 0.9.
    for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsv(i * 300 / 6, 230, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawRect(QRectF(0.1, 0.44, 0.8, 0.22));
    p.setPen(QPen(kInk, 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.16, 0.3), QPointF(0.84, 0.3));
    for (const double end : {0.16, 0.84}) {
        // Arrowhead strokes turn inward from each end, giving a double-headed arrow across the
        // band.
        const double in = end < 0.5 ? 0.08 : -0.08;
        p.drawLine(QPointF(end, 0.3), QPointF(end + in, 0.23));
        p.drawLine(QPointF(end, 0.3), QPointF(end + in, 0.37));
    }
}

// Hues that run out to the middle and back again, about a mirror line.
void SymmetricPalette(QPainter& p) {
    QLinearGradient hues(0.08, 0, 0.92, 0);
    hues.setColorAt(0.0, QColor(60, 110, 230));
    hues.setColorAt(0.5, QColor(250, 200, 40));
    hues.setColorAt(1.0, QColor(60, 110, 230));
    p.setPen(Ink(0.04));
    p.setBrush(hues);
    p.drawRect(QRectF(0.08, 0.3, 0.84, 0.4));
    p.setPen(QPen(kInk, 0.05, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.88));
}

// Three waves, red, green and blue, over the hues they make together: hue_ramp.
void HueRampProgram(QPainter& p) {
    QLinearGradient hues(0.04, 0, 0.96, 0);
    // Nine stops with hues 0 to 359; the waves are drawn over the rounded rectangle afterward.
    for (int i = 0; i <= 8; ++i) hues.setColorAt(i / 8.0, QColor::fromHsv(i * 359 / 8, 200, 250));
    p.setPen(Ink(0.04));
    p.setBrush(hues);
    p.drawRoundedRect(QRectF(0.04, 0.04, 0.92, 0.92), 0.12, 0.12);
    const QColor colours[] = {{200, 30, 30}, {20, 150, 40}, {30, 60, 210}};
    for (int channel = 0; channel < 3; ++channel) {
        QPainterPath wave;
        // 41 points over one full sine period, shifted by a third of a period for each channel, so
        // y runs between 0.2 and 0.8.
        for (int i = 0; i <= 40; ++i) {
            const double x = 0.1 + 0.8 * i / 40.0;
            const double y = 0.5 - 0.3 * std::sin(2 * M_PI * (i / 40.0 + channel / 3.0));
            if (i == 0) {
                wave.moveTo(x, y);
            } else {
                wave.lineTo(x, y);
            }
        }
        p.setPen(QPen(colours[channel], 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
}

// A framed band of the palette from left to right: grey rising or falling, or the colours a picture came with.
void PaletteBand(QPainter& p, const std::function<QColor(double)>& colourAt) {
    QLinearGradient band(0.1, 0, 0.9, 0);
    // Nine samples of the colour function at 0, 1/8, ..., 1 become the gradient's stops.
    for (int i = 0; i <= 8; ++i) band.setColorAt(i / 8.0, colourAt(i / 8.0));
    p.setPen(Ink(0.05));
    p.setBrush(band);
    p.drawRect(QRectF(0.1, 0.22, 0.8, 0.56));
}

QColor Grey(double level) {
    // Truncated rather than rounded: a level of 0.5 gives grey 127.
    const int grey = static_cast<int>(level * 255);
    return {grey, grey, grey};
}

// A picture's frame with two arrows from its middle out to the two sides, across (width) or down (height).
void FitTo(QPainter& p, bool width) {
    p.save();
    // Turns the whole picture 90° about the square's centre by moving the centre to the origin,
    // rotating and moving it back, so the horizontal arrows become vertical.
    if (!width) {
        p.translate(0.5, 0.5);
        p.rotate(90);
        p.translate(-0.5, -0.5);
    }
    p.setPen(Ink(0.05));
    p.setBrush(QColor(200, 225, 250));
    p.drawRect(QRectF(0.08, 0.26, 0.84, 0.48));
    p.setPen(QPen(kInk, 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(0.2, 0.5), QPointF(0.8, 0.5));
    for (const double end : {0.2, 0.8}) {
        const double in = end < 0.5 ? 0.12 : -0.12;
        p.drawLine(QPointF(end, 0.5), QPointF(end + in, 0.39));
        p.drawLine(QPointF(end, 0.5), QPointF(end + in, 0.61));
    }
    p.restore();
}

// A magnifying glass over a grid of single pixels: one picture pixel to one screen pixel.
void Zoom100(QPainter& p) {
    p.setPen(QPen(kInk, 0.1, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn first: its inner end at (0.62, 0.62) lies 0.283 from the lens centre,
    // inside the radius of 0.32, so the lens covers it.
    p.drawLine(QPointF(0.62, 0.62), QPointF(0.88, 0.88));
    p.setPen(Ink(0.06));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0.42, 0.42), 0.32, 0.32);
    p.setPen(Qt::NoPen);
    // A 3×3 checker of 0.1 squares from 0.27 to 0.57, inside the lens.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            p.setBrush((row + column) % 2 ? QColor(60, 110, 230) : QColor(250, 200, 40));
            p.drawRect(QRectF(0.27 + 0.1 * column, 0.27 + 0.1 * row, 0.1, 0.1));
        }
    }
}

// The pictures by name, each drawn in a unit square.
const std::map<QString, std::function<void(QPainter&)>>& Pictures() {
    // Names must match the values in the picture table; each "config_" entry is its tool's picture
    // passed through Configure.
    static const std::map<QString, std::function<void(QPainter&)>> pictures{
        {QStringLiteral("new"), [](QPainter& p) { Page(p, 0.2, 0.08, 0.6, 0.84); }},
        {QStringLiteral("open"),
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(240, 200, 90));
             p.drawRect(QRectF(0.08, 0.28, 0.84, 0.6));
             p.drawRect(QRectF(0.08, 0.2, 0.32, 0.1));
         }},
        {QStringLiteral("save"),
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(70, 100, 180));
             p.drawRect(QRectF(0.1, 0.1, 0.8, 0.8));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(0.25, 0.1, 0.5, 0.3));
             p.setBrush(QColor(200, 200, 210));
             p.drawRect(QRectF(0.25, 0.58, 0.5, 0.32));
         }},
        {QStringLiteral("copy"),
         [](QPainter& p) {
             Page(p, 0.1, 0.08, 0.5, 0.62);
             Page(p, 0.4, 0.3, 0.5, 0.62);
         }},
        {QStringLiteral("rotate_backward"), [](QPainter& p) { Arrow(p, false, QColor(90, 170, 255)); }},
        {QStringLiteral("halt"),
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(220, 60, 60));
             p.drawRect(QRectF(0.22, 0.22, 0.56, 0.56));
         }},
        {QStringLiteral("rotate_forward"), [](QPainter& p) { Arrow(p, true, QColor(90, 210, 120)); }},
        {QStringLiteral("import_palette"),
         [](QPainter& p) {
             Swatches(p, 0.7);
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(0.5, 0.08), QPointF(0.5, 0.55));
             p.drawLine(QPointF(0.32, 0.4), QPointF(0.5, 0.58));
             p.drawLine(QPointF(0.68, 0.4), QPointF(0.5, 0.58));
         }},
        {QStringLiteral("launch_swatch_picker"),
         [](QPainter& p) {
             Swatches(p, 0.2);
             Swatches(p, 0.5);
             p.setPen(Ink(0.05));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(0.06, 0.12, 0.88, 0.7));
         }},
        {QStringLiteral("export_palette"),
         [](QPainter& p) {
             Swatches(p, 0.7);
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(0.5, 0.58), QPointF(0.5, 0.1));
             p.drawLine(QPointF(0.32, 0.28), QPointF(0.5, 0.1));
             p.drawLine(QPointF(0.68, 0.28), QPointF(0.5, 0.1));
         }},
        {QStringLiteral("nova"), Nova},
        {QStringLiteral("config_nova"), Configure(Nova)},
        {QStringLiteral("neutron_star"), NeutronStar},
        {QStringLiteral("config_neutron_star"), Configure(NeutronStar)},
        {QStringLiteral("sol"), Sol},
        {QStringLiteral("config_sol"), Configure(Sol)},
        {QStringLiteral("black_hole"), BlackHole},
        {QStringLiteral("config_black_hole"), Configure(BlackHole)},
        {QStringLiteral("triangle"), TriangleTool},
        {QStringLiteral("config_triangle"), Configure(TriangleTool)},
        {QStringLiteral("pen"), PenTool},
        {QStringLiteral("config_pen"), Configure(PenTool)},
        {QStringLiteral("bucket"), Bucket},
        {QStringLiteral("config_bucket"), Configure(Bucket)},
        {QStringLiteral("full_screen"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::SquareCap));
             // Each corner gets two 0.25 arms; dx and dy point inward from that corner.
             for (const auto& [x, y, dx, dy] : {std::array{0.12, 0.12, 1.0, 1.0}, std::array{0.88, 0.12, -1.0, 1.0},
                                                std::array{0.12, 0.88, 1.0, -1.0}, std::array{0.88, 0.88, -1.0, -1.0}}) {
                 p.drawLine(QPointF(x, y), QPointF(x + 0.25 * dx, y));
                 p.drawLine(QPointF(x, y), QPointF(x, y + 0.25 * dy));
             }
         }},
        {QStringLiteral("gray_palette"), [](QPainter& p) { PaletteBand(p, Grey); }},
        {QStringLiteral("inverse_gray_palette"), [](QPainter& p) { PaletteBand(p, [](double x) { return Grey(1 - x); }); }},
        {QStringLiteral("original_palette"),
         [](QPainter& p) { PaletteBand(p, [](double x) { return QColor::fromHsv(static_cast<int>(x * 300), 210, 240); }); }},
        {QStringLiteral("fit_to_width"), [](QPainter& p) { FitTo(p, true); }},
        {QStringLiteral("fit_to_height"), [](QPainter& p) { FitTo(p, false); }},
        {QStringLiteral("zoom_100"), Zoom100},
        {QStringLiteral("corvane_paint"), PaintProgram},
        {QStringLiteral("lumimap"), MapperProgram},
        {QStringLiteral("lock_palette_to_window"), LockPaletteToWindow},
        {QStringLiteral("symmetric_palette"), SymmetricPalette},
        {QStringLiteral("hue_ramp"), HueRampProgram},
        {QStringLiteral("about"),
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(90, 140, 230));
             p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(0.5, 0.3), 0.07, 0.07);
             p.drawRect(QRectF(0.44, 0.44, 0.12, 0.32));
         }},
    };
    return pictures;
}

// Draws the named picture at the size into the image at x; false for a name there is none of.
bool DrawPicture(QPainter& painter, const QString& name, int x, int size) {
    const auto found = Pictures().find(name);
    if (found == Pictures().end()) return false;
    painter.save();
    // Translating before scaling maps the unit square onto the cell from x to x+size and 0 to
    // size; pen widths scale with it.
    painter.translate(static_cast<double>(x), 0);
    painter.scale(size, size);
    found->second(painter);
    // Restored so the next picture starts from untransformed coordinates.
    painter.restore();
    return true;
}

bool Save(const QImage& image, const QString& name) {
    // The format is given explicitly, so the file is PNG whatever the name's suffix.
    if (image.save(name, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

// One strip for each toolbar of the table, its buttons' pictures named by the picture table.
bool DrawToolBars(const char* toolBarTable, const QJsonObject& buttonPictures, const QDir& output) {
    QFile table(QString::fromLocal8Bit(toolBarTable));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", toolBarTable);
        return false;
    }
    // A table that does not parse as a JSON array yields an empty array, so no strips are drawn
    // and the result is true.
    for (const QJsonValue& entry : QJsonDocument::fromJson(table.readAll()).array()) {
        const QJsonObject toolBar = entry.toObject();
        // A missing size reads as 0.
        const int size = toolBar.value(QStringLiteral("size")).toInt();
        QList<int> buttons;
        for (const QJsonValue& button : toolBar.value(QStringLiteral("buttons")).toArray()) {
            // Zero entries are separators and get no cell: buttons [100, 0, 101] give a strip two
            // sizes wide.
            if (button.toInt() != 0) buttons << button.toInt();
        }
        QImage strip(size * static_cast<int>(buttons.size()), size, QImage::Format_ARGB32);
        // Cells start transparent, so only the shapes of each picture are opaque.
        strip.fill(Qt::transparent);
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            // Looked up by the decimal text of the command id; a missing entry yields an empty
            // name, which DrawPicture rejects.
            const QString picture = buttonPictures.value(QString::number(buttons[i])).toString();
            if (!DrawPicture(painter, picture, static_cast<int>(i) * size, size)) {
                std::fprintf(stderr, "no picture for command %d (\"%s\")\n", buttons[i], qPrintable(picture));
                return false;
            }
        }
        // The painter is ended before the strip is written so that all drawing is complete.
        painter.end();
        // The file is named after the toolbar's "id", read as a number.
        if (!Save(strip, output.filePath(QStringLiteral("%1.png").arg(toolBar.value(QStringLiteral("id")).toInt())))) {
            return false;
        }
    }
    return true;
}

bool DrawIcons(const QJsonObject& iconPictures, const QDir& output) {
    // Large enough for the window's and the About box's icon on a dense screen; smaller ones are scaled down.
    constexpr int kIconSize = 64;
    for (auto icon = iconPictures.begin(); icon != iconPictures.end(); ++icon) {
        QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!DrawPicture(painter, icon.value().toString(), 0, kIconSize)) {
            std::fprintf(stderr, "no picture for icon %s (\"%s\")\n", qPrintable(icon.key()),
                         qPrintable(icon.value().toString()));
            return false;
        }
        painter.end();
        if (!Save(image, output.filePath(QStringLiteral("%1.png").arg(icon.key())))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PICTURES.json OUTPUT_FOLDER [TOOLBARS.json]\n", argv[0]);
        return 2;
    }
    const std::optional<QJsonObject> pictures = ReadPictureTable(argv[1]);
    if (!pictures) return 1;
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // Both subfolders are made even when no toolbar table is given.
    if (!output.mkpath(QStringLiteral("toolbars")) || !output.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    // Toolbars are drawn only when the fourth argument is given; a failure there exits before any
    // icon is drawn.
    if (argc == 4 && !DrawToolBars(argv[3], pictures->value(QStringLiteral("buttons")).toObject(),
                                   QDir(output.filePath(QStringLiteral("toolbars"))))) {
        return 1;
    }
    const QDir icons(output.filePath(QStringLiteral("icons")));
    // Icons are always drawn; a table without "icons" writes none and still exits with 0.
    return DrawIcons(pictures->value(QStringLiteral("icons")).toObject(), icons) ? 0 : 1;
}
