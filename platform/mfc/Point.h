/*
 * Lets a POINT be built from two coordinates or another POINT, defaulting to (0, 0), and compared
 * member by member.
 */
#pragma once
// A point with the framework's conveniences.

#include "platform/win/WinTypes.h"

struct CPoint : POINT {
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG x_, LONG y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};
