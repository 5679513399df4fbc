/*
 * Wraps RECT with size, emptiness, move and equality helpers, all constexpr.
 */
#pragma once
// A rectangle with the framework's conveniences; right and bottom are exclusive.

#include "platform/win/WinTypes.h"

struct CRect : RECT {
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    // Inverted rectangles count as empty, while Width and Height then come out negative; for
    // example (10, 0, 4, 5) gives width -6.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr void OffsetRect(LONG dx, LONG dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    friend constexpr bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
