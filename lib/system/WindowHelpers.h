#pragma once
// Rectangle helpers for placing windows on the screen. Rectangles have exclusive right and
// bottom edges. The pure forms take the screen's measures; the others read the current ones.

#include "platform/mfc/ScreenMetrics.h"
#include "platform/win/WinTypes.h"

// Grows rect so that it contains pt.
void GrowRectToPoint(RECT* rect, const POINT* pt);
// Moves pt into rect, x first onto left then onto right - 1, y likewise.
void ClampPointToRect(const RECT* rect, POINT* pt);

// A width x height rectangle centred in area, all divisions truncating.
RECT CenterRectInRect(const RECT& area, int width, int height);
// With a single screen as large as the whole desktop, its work area (panels left out);
// otherwise the whole virtual screen.
RECT DesktopRect(const ScreenMetrics& metrics);
// Moves rect, keeping its size, so that it lies inside area: onto its left, then its right,
// its top, then its bottom edge; one larger than the area ends on its right and bottom edges.
void MoveRectIntoRect(const RECT& area, RECT* rect);

// The same through the current screen measures.
void CenterRectInWorkArea(int width, int height, RECT* out);
void GetDesktopRect(RECT* out);
// Moves a window rectangle (screen coordinates) onto the desktop of GetDesktopRect.
void MoveRectOntoScreen(RECT* rect);
