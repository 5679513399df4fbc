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
