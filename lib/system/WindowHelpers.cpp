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

void CenterRectInWorkArea(int width, int height, RECT* out) {
    *out = CenterRectInRect(ScreenMetrics::Current().WorkArea(), width, height);
}

void GetDesktopRect(RECT* out) { *out = DesktopRect(ScreenMetrics::Current()); }
