// The Triangle's patterns, its side sweeps and the fill of one triangle.
#include "paint/tools/TriangleFillDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TriangleTest = WithIntegerTables;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

std::unique_ptr<CDib8Bit> Picture(int value) {
    auto image = std::make_unique<CDib8Bit>();
    EXPECT_EQ(image->CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) *image->GetPixelAddress(x, y) = static_cast<BYTE>(value + (x * 7 + y) % 5);
    }
    return image;
}

std::unique_ptr<CTriangleFillDib> Pattern(int id, int phase = 10, int zoom = 1) {
    auto pattern = std::make_unique<CTriangleFillDib>(256);
    pattern->CreatePattern(id, kWidth, kHeight, phase, zoom, {});
    return pattern;
}

// Sweeps (for side patterns) and fills the triangle as the view does.
int Fill(CTriangleFillDib& pattern, CDib8Bit& target, POINT a, POINT b, POINT c, RECT* changed = nullptr) {
    CDib8Bit work;
    EXPECT_EQ(work.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
    const int swept =
        SideSweep(&pattern, pattern.m_nFillPattern, pattern.m_nColorPhaseAngle, pattern.m_nZoomFactor, &a, &b, &c);
    if (swept != 0) return swept;
    return TriangleFill(&pattern, &target, &work, &a, &b, &c, changed);
}

// Whether (x, y) lies inside the triangle or on its edges.
bool Inside(POINT a, POINT b, POINT c, int x, int y) {
    const auto side = [&](POINT p, POINT q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const int s0 = side(a, b);
    const int s1 = side(b, c);
    const int s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

}  // namespace

TEST_F(TriangleTest, FillChangesOnlyTheTriangleAndItsOutline) {
    const POINT a{5, 4};
    const POINT b{33, 9};
    const POINT c{14, 26};
    for (const int id : {1, 2, 3, 4, 8, 10, 17, 18}) {
        SCOPED_TRACE(id);
        auto pattern = Pattern(id);
        ASSERT_TRUE(pattern->IsBuilt());
        auto target = Picture(100);
        const auto before = Picture(100);
        RECT changed{};
        ASSERT_EQ(Fill(*pattern, *target, a, b, c, &changed), 0);
        // The outline as the line drawer draws it.
        CDib8Bit outline;
        ASSERT_EQ(outline.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
        const BYTE mark = 1;
        outline.DrawLine(a.x, a.y, b.x, b.y, 1, &mark);
        outline.DrawLine(b.x, b.y, c.x, c.y, 1, &mark);
        outline.DrawLine(c.x, c.y, a.x, a.y, 1, &mark);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const BYTE now = *target->GetPixelAddress(x, y);
                if (Inside(a, b, c, x, y) || *outline.GetPixelAddress(x, y) == mark) {
                    EXPECT_EQ(now, *pattern->GetPixelAddress(x, y)) << x << "," << y;
                    // The area reported holds all that was painted.
                    EXPECT_TRUE(x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom)
                        << x << "," << y;
                } else {
                    EXPECT_EQ(now, *before->GetPixelAddress(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(TriangleTest, EraseSolidAndTheTransparentIndex) {
    auto erase = Pattern(18, 40, 7);
    EXPECT_EQ(erase->TransparentValue(), 128);
    EXPECT_EQ(erase->m_nZoomFactor, 1);
    auto target = Picture(100);
    ASSERT_EQ(Fill(*erase, *target, {2, 2}, {20, 2}, {2, 20}), 0);
    EXPECT_EQ(*target->GetPixelAddress(2, 2), 0);   // a corner, on the outline
    EXPECT_EQ(*target->GetPixelAddress(6, 6), 0);   // inside
    EXPECT_EQ(*target->GetPixelAddress(20, 20), 100 + (20 * 7 + 20) % 5);

    auto solid = Pattern(1, 37, 9);
    EXPECT_EQ(solid->TransparentValue(), 0);
    EXPECT_EQ(solid->m_nZoomFactor, 1);
    EXPECT_EQ(*solid->GetPixelAddress(0, 0), 37);
    EXPECT_EQ(Pattern(11, 1, 30)->m_nZoomFactor, 24);

    // Through the Bucket's interface the Triangle's own list answers: 18 is its erase (a Weave
    // for the Bucket), 20 is not on it (the Bucket's Image File).
    CBucketFillDib& asBucket = *erase;
    EXPECT_EQ(asBucket.ZoomRange().max, 1);
    EXPECT_EQ(asBucket.CreatePattern(20, kWidth, kHeight, 1, 5, {}), -1);
    EXPECT_EQ(asBucket.ZoomRange().max, 12);
}

TEST_F(TriangleTest, SideSweepsRampAwayFromTheirSide) {
    // Side 1 (p0 p1) is horizontal, so each row above it is one line of the sweep.
    const POINT a{4, 3};
    const POINT b{34, 3};
    const POINT c{10, 25};
    struct Case {
        int id;
        std::vector<int> rows;  // colours of rows 3, 4, 5 in the middle of the triangle
    };
    const Case cases[] = {
        {4, {10, 11, 12}},
        {7, {9, 8, 7}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        auto pattern = Pattern(k.id);
        EXPECT_TRUE(pattern->IsBuilt());
        auto target = Picture(100);
        ASSERT_EQ(Fill(*pattern, *target, a, b, c), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(*target->GetPixelAddress(12, 3 + i), k.rows[i]);
    }
    // Sides 2 and 3 sweep from their own sides: the corner opposite holds the last colours.
    auto second = Pattern(5);
    auto target = Picture(100);
    ASSERT_EQ(Fill(*second, *target, a, b, c), 0);
    EXPECT_GT(*target->GetPixelAddress(5, 3), *target->GetPixelAddress(30, 4));

    // Other patterns are not swept; a side pattern on a triangle with p1 = p0 is refused.
    auto solid = Pattern(1);
    EXPECT_EQ(SideSweep(solid.get(), 1, 10, 1, &a, &a, &c), 0);
    auto side = Pattern(4);
    EXPECT_EQ(SideSweep(side.get(), 4, 10, 1, &a, &a, &c), -1);
    // The side patterns leave the image blank for the sweep, yet are ready for it.
    CTriangleFillDib blank(256);
    EXPECT_EQ(blank.CreatePattern(6, kWidth, kHeight, 10, 1, {}), -1);
    EXPECT_TRUE(blank.IsBuilt());
}

TEST_F(TriangleTest, ThinTrianglesAndOutdatedPatternsAreRefused) {
    struct Case {
        const char* name;
        int id;
        POINT a, b, c;
    };
    const Case cases[] = {
        {"one horizontal line", 1, {2, 5}, {30, 5}, {15, 5}},
        {"inner point next to a side", 1, {0, 0}, {38, 0}, {19, 3}},
        {"collinear, side pattern", 4, {2, 2}, {20, 20}, {11, 11}},
        {"flat side pattern", 6, {2, 2}, {20, 3}, {11, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto pattern = Pattern(k.id);
        auto target = Picture(100);
        EXPECT_EQ(Fill(*pattern, *target, k.a, k.b, k.c), -1);
        EXPECT_TRUE(SamePixels(*target, *Picture(100)));
    }
    auto pattern = Pattern(1);
    CDib8Bit smaller;
    ASSERT_EQ(smaller.CreateDib(kWidth - 1, kHeight, 0, 0, nullptr), 0);
    CDib8Bit work;
    ASSERT_EQ(work.CreateDib(kWidth, kHeight, 0, 0, nullptr), 0);
    const POINT a{2, 2};
    const POINT b{20, 2};
    const POINT c{2, 20};
    EXPECT_EQ(TriangleFill(pattern.get(), &smaller, &work, &a, &b, &c), -1);
}
