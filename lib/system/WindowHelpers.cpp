#include "lib/system/WindowHelpers.h"

void GrowRectToPoint(RECT* rect, const POINT* pt) {
    if (pt->x < rect->left) rect->left = pt->x;
    if (pt->y < rect->top) rect->top = pt->y;
    if (pt->x >= rect->right) rect->right = pt->x + 1;
    if (pt->y >= rect->bottom) rect->bottom = pt->y + 1;
}

void ClampPointToRect(const RECT* rect, POINT* pt) {
    if (pt->x < rect->left) pt->x = rect->left;
    if (pt->x >= rect->right) pt->x = rect->right - 1;
    if (pt->y < rect->top) pt->y = rect->top;
    if (pt->y >= rect->bottom) pt->y = rect->bottom - 1;
}

RECT CenterRectInRect(const RECT& area, int width, int height) {
    const LONG left = (area.left + area.right) / 2 - width / 2;
    const LONG top = (area.top + area.bottom) / 2 - height / 2;
    return {left, top, left + width, top + height};
}

RECT DesktopRect(const ScreenMetrics& metrics) {
    const SIZE screen = metrics.ScreenSize();
    const RECT desktop = metrics.VirtualScreen();
    if (screen.cx == desktop.right - desktop.left && screen.cy == desktop.bottom - desktop.top) {
        return metrics.WorkArea();
    }
    return desktop;
}

void MoveRectIntoRect(const RECT& area, RECT* rect) {
    const auto shift = [rect](LONG dx, LONG dy) {
        rect->left += dx;
        rect->right += dx;
        rect->top += dy;
        rect->bottom += dy;
    };
    if (rect->left < area.left) shift(area.left - rect->left, 0);
    if (rect->right > area.right) shift(area.right - rect->right, 0);
    if (rect->top < area.top) shift(0, area.top - rect->top);
    if (rect->bottom > area.bottom) shift(0, area.bottom - rect->bottom);
}

RECT ClampRectToRect(const RECT& bounds, RECT rect) {
    if (rect.right - rect.left > bounds.right - bounds.left) rect.right = rect.left + bounds.right - bounds.left;
    if (rect.bottom - rect.top > bounds.bottom - bounds.top) rect.bottom = rect.top + bounds.bottom - bounds.top;
    MoveRectIntoRect(bounds, &rect);
    return rect;
}

void CenterRectInWorkArea(int width, int height, RECT* out) {
    *out = CenterRectInRect(ScreenMetrics::Current().WorkArea(), width, height);
}

void GetDesktopRect(RECT* out) { *out = DesktopRect(ScreenMetrics::Current()); }

std::optional<RECT> RectOnDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
    RECT desk;
    GetDesktopRect(&desk);
    const std::int64_t right = left + width;
    const std::int64_t bottom = top + height;
    if (width <= 0 || height <= 0 || left < desk.left || top < desk.top || right > desk.right || bottom > desk.bottom) {
        return std::nullopt;
    }
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

void MoveRectOntoScreen(RECT* rect) { MoveRectIntoRect(DesktopRect(ScreenMetrics::Current()), rect); }

void ClampRectToScreen(RECT* rect) { *rect = ClampRectToRect(DesktopRect(ScreenMetrics::Current()), *rect); }
