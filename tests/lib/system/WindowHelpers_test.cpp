#include "lib/system/WindowHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// Found by argument-dependent lookup from the assertions, so beside RECT, not in a namespace.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Puts fixed screen measures in place for one test.
class ScreenScope {
public:
    explicit ScreenScope(const ScreenMetrics& metrics) { ScreenMetrics::Replace(&metrics); }
    ~ScreenScope() { ScreenMetrics::Replace(nullptr); }
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;
};

}  // namespace

TEST(WindowHelpers, GrowRectToPoint) {
    struct Case {
        RECT rect;
        POINT point;
        RECT grown;
    };
    const Case cases[] = {
        {{5, 5, 5, 5}, {5, 5}, {5, 5, 6, 6}},
        {{0, 0, 10, 10}, {3, 4}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {10, 10}, {0, 0, 11, 11}},
        {{0, 0, 10, 10}, {-4, 20}, {-4, 0, 10, 21}},
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        GrowRectToPoint(&rect, &c.point);
        EXPECT_EQ(rect, c.grown) << c.point.x << "," << c.point.y;
    }
}

TEST(WindowHelpers, ClampPointToRect) {
    const RECT rect{0, 0, 10, 10};
    for (auto [from, to] : {std::pair{POINT{10, -3}, POINT{9, 0}}, {POINT{5, 5}, POINT{5, 5}},
                            {POINT{-1, 12}, POINT{0, 9}}}) {
        POINT point = from;
        ClampPointToRect(&rect, &point);
        EXPECT_EQ(point.x, to.x);
        EXPECT_EQ(point.y, to.y);
    }
}

TEST(WindowHelpers, CenterRectInWorkArea) {
    EXPECT_EQ(CenterRectInRect({0, 0, 1920, 1040}, 1440, 780), (RECT{240, 130, 1680, 910}));
    // Truncating divisions, and a rectangle larger than the area.
    EXPECT_EQ(CenterRectInRect({0, 0, 101, 51}, 31, 61), (RECT{35, -5, 66, 56}));

    FixedScreenMetrics metrics;
    metrics.workArea = {100, 0, 1380, 1000};
    const ScreenScope scope(metrics);
    RECT out{};
    CenterRectInWorkArea(400, 300, &out);
    EXPECT_EQ(out, (RECT{540, 350, 940, 650}));
}

TEST(WindowHelpers, DesktopIsTheWorkAreaOfASingleScreenElseTheVirtualScreen) {
    FixedScreenMetrics one;
    EXPECT_EQ(DesktopRect(one), one.workArea);

    FixedScreenMetrics two;
    two.monitorCount = 2;
    two.virtualScreen = {-1280, 0, 1920, 1080};
    EXPECT_EQ(DesktopRect(two), two.virtualScreen);

    const ScreenScope scope(two);
    RECT out{};
    GetDesktopRect(&out);
    EXPECT_EQ(out, two.virtualScreen);
}

TEST(WindowHelpers, MoveRectIntoRect) {
    const RECT area{0, 30, 1920, 1050};
    struct Case {
        RECT rect;
        RECT moved;
    };
    const Case cases[] = {
        {{100, 100, 200, 400}, {100, 100, 200, 400}},       // inside: stays
        {{-50, 0, 50, 300}, {0, 30, 100, 330}},             // off the left and the top
        {{1900, 1000, 2000, 1100}, {1820, 950, 1920, 1050}},  // off the right and the bottom
        {{-5000, -5000, -4900, -4700}, {0, 30, 100, 330}},  // off every screen
        {{10, 10, 2010, 1110}, {-80, -50, 1920, 1050}},     // larger: ends on the right and bottom
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        MoveRectIntoRect(area, &rect);
        EXPECT_EQ(rect, c.moved) << c.rect;
    }
}

TEST(WindowHelpers, ClampRectToScreenShrinksThenMovesInside) {
    struct Case {
        RECT rect;
        RECT clamped;
    };
    const RECT bounds{0, 0, 1920, 1040};
    const Case cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},       // inside: unchanged
        {{-50, -20, 250, 180}, {0, 0, 300, 200}},           // moved right and down
        {{1800, 1000, 2100, 1200}, {1620, 840, 1920, 1040}},  // moved left and up
        {{500, 10, 2900, 2010}, {0, 0, 1920, 1040}},        // larger: cut, then moved
        {{-3000, 200, -2900, 260}, {0, 200, 100, 260}},     // far off: onto the edge
    };
    for (const Case& c : cases) EXPECT_EQ(ClampRectToRect(bounds, c.rect), c.clamped) << c.rect;

    // Several monitors: the whole virtual screen counts.
    FixedScreenMetrics two;
    two.virtualScreen = {-1280, 0, 1920, 1080};
    const ScreenScope scope(two);
    RECT rect{-1500, 900, -1000, 1200};
    ClampRectToScreen(&rect);
    EXPECT_EQ(rect, (RECT{-1280, 780, -780, 1080}));
}

TEST(WindowHelpers, RectOnDesktopOnlyWhenWhollyOnItAndNotEmpty) {
    FixedScreenMetrics two;
    two.monitorCount = 2;
    two.virtualScreen = {-1280, 0, 1920, 1080};
    const ScreenScope scope(two);
    struct Case {
        std::int64_t left, top, width, height;
        bool on;
    };
    const Case cases[] = {
        {-1280, 0, 3200, 1080, true},     // the whole desktop
        {-1281, 0, 100, 100, false},      // one pixel off the left
        {1820, 980, 100, 100, true},      // in the bottom-right corner
        {1821, 980, 100, 100, false},     // one pixel off the right
        {0, 0, 0, 100, false},            // empty
        {0, 0, 100, -5, false},           // negative
        {0, 0, 0x7fffffff, 100, false},   // a stored size that would overflow a LONG
    };
    for (const Case& c : cases) {
        const std::optional<RECT> rect = RectOnDesktop(c.left, c.top, c.width, c.height);
        EXPECT_EQ(rect.has_value(), c.on) << c.left << ", " << c.top << ", " << c.width << " x " << c.height;
        if (rect) {
            EXPECT_EQ(*rect, (RECT{static_cast<LONG>(c.left), static_cast<LONG>(c.top),
                                   static_cast<LONG>(c.left + c.width), static_cast<LONG>(c.top + c.height)}));
        }
    }
}
