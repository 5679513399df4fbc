/*
 * Makes the tool cursors at run time rather than loading them from resources. LoadToolCursor
 * accepts only the eight tool ids. On the first request for an id it calls MakeCursor, which
 * paints the glyph from DrawGlyph into a transparent 32-pixel pixmap and takes the hot spot from
 * HotSpot. Each cursor is cached in a map that lives for the program's life, so every later call
 * for that id returns the same pointer.
 */
#include "paint/shell/ToolCursors.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

constexpr int kSide = 32;

// Each glyph is drawn twice, wide in white and then narrow in black, so that it shows on any picture.
void DrawGlyph(QPainter& painter, UINT id) {
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    switch (id) {
    case IDC_NOVA_CURSOR:
        painter.drawEllipse(centre, 6, 6);
        for (int i = 0; i < 8; ++i) {
            // Eight rays at 45-degree steps, each 14 pixels long from the centre. Only the part
            // from 60% outward (8.4 to 14) is drawn, which leaves a gap around the 6-pixel disc.
            const QLineF ray = QLineF::fromPolar(14, 45.0 * i).translated(centre);
            painter.drawLine(QLineF(ray.pointAt(0.6), ray.p2()));
        }
        break;
    case IDC_NEUTRON_STAR_CURSOR:
        for (const double radius : {3.0, 7.0, 11.0}) painter.drawEllipse(centre, radius, radius);
        break;
    case IDC_SOL_CURSOR:
        painter.drawEllipse(centre, 9, 9);
        painter.drawLine(QPointF(2, 16), QPointF(30, 16));
        painter.drawLine(QPointF(16, 2), QPointF(16, 30));
        break;
    case IDC_BLACK_HOLE_CURSOR:
        painter.drawEllipse(centre, 11, 11);
        painter.drawEllipse(centre, 4, 4);
        break;
    case IDC_PEN_CURSOR:
        // A pencil whose tip is the hot spot at the bottom left.
        painter.drawPolygon(QPolygonF({{1, 31}, {4, 22}, {24, 2}, {30, 8}, {10, 28}}));
        painter.drawLine(QPointF(4, 22), QPointF(10, 28));
        break;
    case IDC_ERASER_CURSOR:
        painter.drawPolygon(QPolygonF({{1, 24}, {18, 7}, {29, 18}, {12, 31}}));
        painter.drawLine(QPointF(7, 18), QPointF(18, 29));
        break;
    case IDC_TRIANGLE_CURSOR:
        painter.drawPolygon(QPolygonF({{16, 4}, {29, 28}, {3, 28}}));
        painter.drawLine(QPointF(16, 12), QPointF(16, 20));
        painter.drawLine(QPointF(12, 16), QPointF(20, 16));
        break;
    case IDC_BUCKET_CURSOR: {
        QPainterPath bucket;
        bucket.moveTo(8, 10);
        bucket.lineTo(24, 10);
        bucket.lineTo(21, 29);
        bucket.lineTo(11, 29);
        bucket.closeSubpath();
        painter.drawPath(bucket);
        // drawArc takes angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half of
        // the ellipse: the handle over the bucket.
        painter.drawArc(QRectF(8, 3, 16, 14), 0, 180 * 16);
        // The pouring drop marks the hot spot.
        painter.drawLine(QPointF(2, 2), QPointF(2, 6));
        break;
    }
    default: break;
    }
}

// Must agree with DrawGlyph: (1, 31) is the pencil's tip, (1, 24) the eraser's corner and (2, 2)
// the drop. Every other glyph is symmetric, so its hot spot is the centre, (16, 16).
QPoint HotSpot(UINT id) {
    switch (id) {
    case IDC_PEN_CURSOR: return {1, 31};
    case IDC_ERASER_CURSOR: return {1, 24};
    case IDC_BUCKET_CURSOR: return {2, 2};
    default: return {kSide / 2, kSide / 2};
    }
}

QCursor* MakeCursor(UINT id) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The white pass goes first so that the narrow black line lies on top of it. The brush was
    // cleared above, so polygons, paths and ellipses stay outlines.
    for (const auto& [colour, width] : {std::pair{Qt::white, 3.0}, std::pair{Qt::black, 1.0}}) {
        painter.setPen(QPen(colour, width));
        DrawGlyph(painter, id);
    }
    painter.end();
    const QPoint hotSpot = HotSpot(id);
    return new QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

// Ids other than the eight are turned away before the cache is touched, so they never create a map
// entry.
HCURSOR LoadToolCursor(UINT id) {
    switch (id) {
    case IDC_PEN_CURSOR:
    case IDC_TRIANGLE_CURSOR:
    case IDC_BUCKET_CURSOR:
    case IDC_ERASER_CURSOR:
    case IDC_NOVA_CURSOR:
    case IDC_NEUTRON_STAR_CURSOR:
    case IDC_SOL_CURSOR:
    case IDC_BLACK_HOLE_CURSOR: break;
    default: return nullptr;
    }
    // Kept for the program's life, as loaded cursor resources are, and never destroyed after the application.
    static auto* cursors = new std::map<UINT, const QCursor*>;
    // The reference into the map creates the entry as null on first use, so the new cursor is
    // stored in place.
    const QCursor*& cursor = (*cursors)[id];
    if (!cursor) cursor = MakeCursor(id);
    return cursor;
}
