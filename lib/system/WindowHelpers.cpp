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

RECT ClampRectToRect(const RECT& bounds, RECT rect) {
    if (rect.right - rect.left > bounds.right - bounds.left) rect.right = rect.left + bounds.right - bounds.left;
    if (rect.bottom - rect.top > bounds.bottom - bounds.top) rect.bottom = rect.top + bounds.bottom - bounds.top;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    if (rect.left < bounds.left) rect.left = bounds.left;
    if (rect.left + width > bounds.right) rect.left = bounds.right - width;
    if (rect.top < bounds.top) rect.top = bounds.top;
    if (rect.top + height > bounds.bottom) rect.top = bounds.bottom - height;
    return {rect.left, rect.top, rect.left + width, rect.top + height};
}

void CenterRectInWorkArea(int width, int height, RECT* out) {
    *out = CenterRectInRect(ScreenMetrics::Current().WorkArea(), width, height);
}

void GetDesktopRect(RECT* out) { *out = DesktopRect(ScreenMetrics::Current()); }

void ClampRectToScreen(RECT* rect) { *rect = ClampRectToRect(DesktopRect(ScreenMetrics::Current()), *rect); }
