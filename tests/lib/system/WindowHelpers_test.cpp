#include "lib/system/WindowHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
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
        {0, 0, 0x7fffffff, 100, false},   // a stored size that reaches the top of a LONG
        {1, 0, 0x7fffffff, 100, false},   // right past it: wraps in 32 bits
        {0, 1, 100, 0x7fffffff, false},   // bottom past it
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

TEST(WindowHelpers, StoredRectOntoDesktopCutsAndMovesDamagedValuesOntoIt) {
    FixedScreenMetrics one;
    one.workArea = {0, 40, 1920, 1080};
    const ScreenScope scope(one);
    // Stored values as DWORDs read back as LONGs: 0xffffffff is -1, 0x80000000 the lowest LONG.
    struct Case {
        std::int64_t left, top, width, height;
        std::optional<RECT> placed;
    };
    const Case cases[] = {
        {100, 200, 800, 400, RECT{100, 200, 900, 600}},                            // on it: kept
        {-50, 20, 300, 200, RECT{0, 40, 300, 240}},                                // moved right and down
        {1800, 1000, 300, 200, RECT{1620, 880, 1920, 1080}},                       // moved left and up
        {500, 10, 2400, 2000, RECT{0, 40, 1920, 1080}},                            // larger: cut, then moved
        {0x7fff0000, 200, 800, 400, RECT{1120, 200, 1920, 600}},                  // far right
        {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, RECT{0, 40, 1920, 1080}},  // all at the top
        {-1, -1, 800, 400, RECT{0, 40, 800, 440}},                                 // 0xffffffff
        {INT32_MIN, 200, 800, 400, RECT{0, 200, 800, 600}},
        {100, 200, -1, 400, std::nullopt},                                         // a width of 0xffffffff
        {100, 200, 800, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RECT> rect = StoredRectOntoDesktop(c.left, c.top, c.width, c.height);
        EXPECT_EQ(rect.has_value(), c.placed.has_value()) << c.left << ", " << c.top << ", " << c.width << " x " << c.height;
        if (rect && c.placed) {
            EXPECT_EQ(*rect, *c.placed) << c.left << ", " << c.top;
        }
    }

    // Several monitors: the whole virtual screen counts.
    FixedScreenMetrics two;
    two.virtualScreen = {-1280, 0, 1920, 1080};
    const ScreenScope both(two);
    EXPECT_EQ(StoredRectOntoDesktop(-1500, 900, 500, 300), (RECT{-1280, 780, -780, 1080}));
}
