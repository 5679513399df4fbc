#include "platform/mfc/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace {

const ScreenMetrics* replacement = nullptr;

RECT ToRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

const QScreen* Primary() { return QGuiApplication::primaryScreen(); }

}  // namespace

POINT ScreenMetrics::DialogUnitsToPixels(POINT dialogUnits) const {
    const SIZE base = DialogBaseUnits();
    return {dialogUnits.x * base.cx / 4, dialogUnits.y * base.cy / 8};
}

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

int QtScreenMetrics::LogicalDpi() const {
    return Primary() ? qRound(Primary()->logicalDotsPerInchX()) : 96;
}

SIZE QtScreenMetrics::DialogBaseUnits() const {
    // The average width of the 52 letters, rounded, as dialog layout has always measured it.
    const QFontMetrics metrics(QApplication::font());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}
