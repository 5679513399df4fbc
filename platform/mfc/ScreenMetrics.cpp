/*
 * Measures the screens for window placement and dialog layout. ScreenMetrics does the arithmetic
 * that needs only other measurements, turning dialog units into pixels and finding the nearest
 * monitor. Current hands out either a test's replacement or one QtScreenMetrics, which reads Qt's
 * screens and the application font. Without a primary screen, the Qt measurements fall back to
 * empty rectangles and sizes and to 96 DPI.
 */
#include "platform/mfc/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>

#include <cstdint>

namespace {

const ScreenMetrics* replacement = nullptr;

// Right and bottom are computed as left plus width and top plus height, because QRect's own
// right() and bottom() are inclusive.
RECT ToRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

const QScreen* Primary() { return QGuiApplication::primaryScreen(); }

}  // namespace

POINT ScreenMetrics::DialogUnitsToPixels(POINT dialogUnits) const {
    const SIZE base = DialogBaseUnits();
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height: with base {7, 16}, (8, 8) gives (14, 16); the division truncates.
    return {dialogUnits.x * base.cx / 4, dialogUnits.y * base.cy / 8};
}

std::optional<RECT> ScreenMetrics::MonitorNearest(POINT point) const {
    std::optional<RECT> nearest;
    std::int64_t nearestDistance = 0;
    // Squared distance from the point to each rectangle, 0 inside it, in 64 bits so that far-off
    // coordinates cannot overflow; with right exclusive, a point at x equal to right is 1 away.
    for (const RECT& monitor : Monitors()) {
        // Right and bottom are outside the rectangle.
        const std::int64_t dx = point.x < monitor.left ? monitor.left - point.x
                                : point.x >= monitor.right ? std::int64_t{point.x} - monitor.right + 1 : 0;
        const std::int64_t dy = point.y < monitor.top ? monitor.top - point.y
                                : point.y >= monitor.bottom ? std::int64_t{point.y} - monitor.bottom + 1 : 0;
        const std::int64_t distance = dx * dx + dy * dy;
        // The comparison is strict, so on a tie the earlier monitor wins, which is the primary
        // one; no monitors gives none.
        if (!nearest || distance < nearestDistance) {
            nearest = monitor;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// A replacement, which is not owned, wins while it is set; passing null to Replace brings back the
// one real instance.
const ScreenMetrics& ScreenMetrics::Current() {
    static const QtScreenMetrics real;
    return replacement ? *replacement : real;
}

void ScreenMetrics::Replace(const ScreenMetrics* metrics) { replacement = metrics; }

int QtScreenMetrics::MonitorCount() const { return static_cast<int>(QGuiApplication::screens().size()); }

RECT QtScreenMetrics::WorkArea() const { return Primary() ? ToRect(Primary()->availableGeometry()) : RECT{}; }

RECT QtScreenMetrics::VirtualScreen() const { return Primary() ? ToRect(Primary()->virtualGeometry()) : RECT{}; }

SIZE QtScreenMetrics::ScreenSize() const {
    if (!Primary()) return {};
    const QSize size = Primary()->size();
    return {size.width(), size.height()};
}

std::vector<RECT> QtScreenMetrics::Monitors() const {
    std::vector<RECT> monitors;
    // The primary screen goes first so that it wins ties in MonitorNearest; the rest follow in
    // Qt's order.
    if (Primary()) monitors.push_back(ToRect(Primary()->geometry()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != Primary()) monitors.push_back(ToRect(screen->geometry()));
    }
    return monitors;
}

int QtScreenMetrics::LogicalDpi() const {
    // The logical DPI is rounded to a whole number.
    return Primary() ? qRound(Primary()->logicalDotsPerInchX()) : 96;
}

SIZE QtScreenMetrics::ScrollBarSize() const {
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {extent, extent};
}

SIZE QtScreenMetrics::DialogBaseUnits() const {
    // The average width of the 52 letters, rounded, as dialog layout has always measured it.
    const QFontMetrics metrics(QApplication::font());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width, truncated, and (+1) / 2 rounds it: a total of 364
    // gives 14 and so 7, while 390 gives 15 and so 8.
    return {(letters / 26 + 1) / 2, metrics.height()};
}
