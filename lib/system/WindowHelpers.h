#pragma once
// Rectangle helpers for placing windows on the screen. Rectangles have exclusive right and
// bottom edges. The pure forms take the screen's measures; the others read the current ones.

#include "platform/mfc/ScreenMetrics.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <optional>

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

// The rectangle moved into bounds, its size kept; a side longer than the bounds' is first cut
// to theirs, keeping its left or top edge.
RECT ClampRectToRect(const RECT& bounds, RECT rect);

// The same through the current screen measures.
void CenterRectInWorkArea(int width, int height, RECT* out);
void GetDesktopRect(RECT* out);
// The width x height rectangle at (left, top) when it is not empty and lies wholly on the
// desktop (GetDesktopRect); none otherwise. Wide arguments, so that stored values cannot overflow.
std::optional<RECT> RectOnDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
// Moves the rectangle onto the desktop (DesktopRect), shrinking it first when it is larger.
void ClampRectToScreen(RECT* rect);
// Moves a window rectangle (screen coordinates) onto the desktop of GetDesktopRect.
void MoveRectOntoScreen(RECT* rect);
