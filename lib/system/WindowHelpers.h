#pragma once
// Rectangle helpers for placing windows on the screen. Rectangles have exclusive right and
// bottom edges. The pure forms take the screen's measures; the others read the current ones.

#include "platform/mfc/ScreenMetrics.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <optional>

class CWnd;

// Grows rect so that it contains pt.
void GrowRectToPoint(RECT* rect, const POINT* pt);
// Moves pt into rect, x first onto left then onto right - 1, y likewise.
void ClampPointToRect(const RECT* rect, POINT* pt);

// A width x height rectangle centred in area, all divisions truncating.
RECT CenterRectInRect(const RECT& area, int width, int height);
// With a single screen as large as the whole desktop, its work area (panels left out);
// otherwise the whole virtual screen.
RECT DesktopRect(const ScreenMetrics& metrics);

// The same through the current screen measures.
void CenterRectInWorkArea(int width, int height, RECT* out);
void GetDesktopRect(RECT* out);
// The width x height rectangle at (left, top) when it is not empty and lies wholly on the
// desktop (GetDesktopRect); none otherwise. Wide arguments, so that stored values cannot overflow.
std::optional<RECT> RectOnDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
// A window rectangle (a stored one, say) brought onto the desktop (GetDesktopRect) together
// with the frame's margins around it: a side longer than the room there is cut to it, keeping
// its left or top edge, then the whole is moved inside; none when it is empty. Wide
// arguments, as for RectOnDesktop.
std::optional<RECT> StoredRectOntoDesktop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                                          const RECT& frame = {});
// Moves a top-level window that is not maximized, shrinking it when it is too large, so that
// its whole frame lies on the desktop.
void KeepFrameOnDesktop(CWnd* window);
