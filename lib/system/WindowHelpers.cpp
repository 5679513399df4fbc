/*
 * Rectangle helpers for placing frame windows on the desktop. RECTs are treated as half-open:
 * right and bottom lie one past the last pixel. The desktop is the primary work area when one
 * screen covers the whole virtual screen, and otherwise the whole virtual screen. Stored window
 * positions are shrunk and moved until the frame margins stay on it.
 */
#include "lib/system/WindowHelpers.h"

#include "platform/mfc/WindowFrame.h"
#include "platform/mfc/Wnd.h"

#include <QWidget>

#include <algorithm>

void GrowRectToPoint(RECT* rect, const POINT* pt) {
    if (pt->x < rect->left) rect->left = pt->x;
    if (pt->y < rect->top) rect->top = pt->y;
    // right and bottom are exclusive, so a point at x 10 with right 10 makes right 11.
    if (pt->x >= rect->right) rect->right = pt->x + 1;
    if (pt->y >= rect->bottom) rect->bottom = pt->y + 1;
}

void ClampPointToRect(const RECT* rect, POINT* pt) {
    if (pt->x < rect->left) pt->x = rect->left;
    // A point at or past right is moved to right - 1, the last column inside.
    if (pt->x >= rect->right) pt->x = rect->right - 1;
    if (pt->y < rect->top) pt->y = rect->top;
    if (pt->y >= rect->bottom) pt->y = rect->bottom - 1;
}

RECT CenterRectInRect(const RECT& area, int width, int height) {
    // Integer division: an area from 0 to 101 and width 10 gives left 50 - 5 = 45.
    const LONG left = (area.left + area.right) / 2 - width / 2;
    const LONG top = (area.top + area.bottom) / 2 - height / 2;
    return {left, top, left + width, top + height};
}

RECT DesktopRect(const ScreenMetrics& metrics) {
    const SIZE screen = metrics.ScreenSize();
    const RECT desktop = metrics.VirtualScreen();
    // The virtual screen equals the primary screen's size only with one screen; then the work area
    // leaves out the taskbar.
    if (screen.cx == desktop.right - desktop.left && screen.cy == desktop.bottom - desktop.top) {
        return metrics.WorkArea();
    }
    return desktop;
}

void CenterRectInWorkArea(int width, int height, RECT* out) {
    *out = CenterRectInRect(ScreenMetrics::Current().WorkArea(), width, height);
}

void GetDesktopRect(RECT* out) { *out = DesktopRect(ScreenMetrics::Current()); }

std::optional<RECT> RectOnDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
    RECT desk;
    GetDesktopRect(&desk);
    // 64-bit sums keep left + width from overflowing before the bounds check; only a rectangle
    // wholly on the desktop is returned.
    const std::int64_t right = left + width;
    const std::int64_t bottom = top + height;
    if (width <= 0 || height <= 0 || left < desk.left || top < desk.top || right > desk.right || bottom > desk.bottom) {
        return std::nullopt;
    }
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

std::optional<RECT> StoredRectOntoDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                                          const RECT& frame) {
    RECT room;
    GetDesktopRect(&room);
    // The margins are taken off each side: a desktop of 0..1920 with 8-pixel margins leaves
    // 8..1912.
    room = {room.left + frame.left, room.top + frame.top, room.right - frame.right, room.bottom - frame.bottom};
    if (width <= 0 || height <= 0 || room.right <= room.left || room.bottom <= room.top) return std::nullopt;
    width = std::min<std::int64_t>(width, room.right - room.left);
    // The size is shrunk to fit the room. The position is then clamped so the rectangle stays
    // inside, e.g. width 2000 becomes 1904 and left is forced to 8.
    height = std::min<std::int64_t>(height, room.bottom - room.top);
    return RectOnDesktop(std::clamp<std::int64_t>(left, room.left, room.right - width),
                         std::clamp<std::int64_t>(top, room.top, room.bottom - height), width, height);
}

void KeepFrameOnDesktop(CWnd* window) {
    // A maximized window keeps its placement, and a window without a widget is left alone.
    if (!window->GetWidget() || window->GetWidget()->isMaximized()) return;
    RECT rect;
    window->GetWindowRect(&rect);
    const std::optional<RECT> placed = StoredRectOntoDesktop(rect.left, rect.top, rect.right - rect.left,
                                                             rect.bottom - rect.top, WindowFrameMargins(*window));
    // The window is moved only when the placement changed.
    if (placed && (placed->left != rect.left || placed->top != rect.top || placed->right != rect.right ||
                   placed->bottom != rect.bottom)) {
        window->MoveWindow(*placed);
    }
}
