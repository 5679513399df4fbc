// Phase changes of a built stamp, its copies, and the circle the view shows and tests against.
#include "paint/tools/NebulaDib.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SolDib.h"
#include "paint/tools/SquiggleDib.h"
#include "tests/paint/tools/StampFixtures.h"

#include "platform/mfc/DC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

using StampTest = WithIntegerTables;

// Describes one kind of stamp for the phase test: a name for the trace, the palette size whose
// last index bounds the shift, and a factory that builds that stamp at a given phase and
// direction.
struct StampMaker {
    const char* name;
    int paletteEntries;
    std::function<std::unique_ptr<CNovaDib>(int phase, int exploding)> build;
};

// Builds a stamp and hands it back. A failed build is recorded with EXPECT because gtest's ASSERT
// macros work only in functions that return void.
std::unique_ptr<CNovaDib> Built(std::unique_ptr<CNovaDib> stamp, int size, int phase, int exploding, int zoom,
                                int extra) {
    EXPECT_EQ(stamp->BuildStamp(size, phase, exploding, zoom, extra), 0);
    return stamp;
}

// Makes a 200 × 150 picture whose pixel at (x, y) has red x, green y and blue the low byte of x·y.
// Pixels vary with position, so an inverted pixel is easy to tell from the original.
QImage Scene() {
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    }
    return image;
}

}  // namespace

// Raising the phase by k moves every drawn index up by k within 1..m, whichever the direction,
// so that the settings window can shift a stamp in place instead of building it again.
TEST_F(StampTest, PhaseEqualsAShiftOfPhaseOne) {
    // Covers each stamp kind with a full and a small palette, odd and even sizes and different
    // zooms. The pen is built through BuildPenStamp instead.
    const StampMaker makers[] = {
        {"nova", 256, [](int p, int e) { return Built(std::make_unique<CNovaDib>(256), 61, p, e, 1, 1); }},
        {"nova small palette", 16, [](int p, int e) { return Built(std::make_unique<CNovaDib>(16), 60, p, e, 2, 1); }},
        {"sol", 256, [](int p, int e) { return Built(std::make_unique<CSolDib>(256), 60, p, e, 1, 1); }},
        {"sol small palette", 7, [](int p, int e) { return Built(std::make_unique<CSolDib>(7), 61, p, e, 3, 1); }},
        {"neutron star", 256, [](int p, int e) { return Built(std::make_unique<CNebulaDib>(256), 60, p, e, 3, 20); }},
        {"neutron star small palette", 120,
         [](int p, int e) { return Built(std::make_unique<CNebulaDib>(120), 61, p, e, 6, 0); }},
        {"pen", 256,
         [](int p, int e) {
             auto pen = std::make_unique<CSquiggleDib>(256, 30);
             EXPECT_EQ(pen->BuildPenStamp(80, p, e, 3, 2, 0, 0, 0), 0);
             return pen;
         }},
    };
    for (const StampMaker& maker : makers) {
        const int m = maker.paletteEntries - 1;
        for (const int exploding : {1, 0}) {
            // The phase-1 stamp is built once per direction and serves as the reference.
            const auto first = maker.build(1, exploding);
            // For the sol's palette of 7, m is 6 and the phases tried are 2, 5, 5 and 6.
            for (const int phase : {2, 5, m - 1, m}) {
                SCOPED_TRACE(testing::Message() << maker.name << " exploding " << exploding << " phase " << phase);
                const auto stamp = maker.build(phase, exploding);
                // Shifting a clone keeps the reference unshifted for the next phase.
                const auto shifted = first->CloneStamp();
                shifted->ShiftIndices(phase - 1, 1, m);
                EXPECT_TRUE(SamePixels(*stamp, *shifted));
                EXPECT_EQ(stamp->m_nColorPhaseAngle, phase);
            }
        }
    }
}

TEST_F(StampTest, CloneIsAPlainStampWithThePixelsAndParameters) {
    const std::unique_ptr<CNovaDib> originals[] = {
        Built(std::make_unique<CSolDib>(256), 40, 7, 0, 4, 1),
        Built(std::make_unique<CNebulaDib>(256), 40, 9, 1, 2, 30),
    };
    for (const auto& original : originals) {
        const std::unique_ptr<CDib> copy = original->Clone();
        ASSERT_NE(copy, nullptr);
        const CDib& copied = *copy;  // typeid of a plain reference: no expression to evaluate
        // Clone returns the base stamp type even for a Sol or Neutron Star stamp, and the copy
        // carries the pixels and all four build values.
        ASSERT_EQ(typeid(copied), typeid(CNovaDib));
        const auto& stamp = static_cast<const CNovaDib&>(*copy);
        EXPECT_TRUE(SamePixels(stamp, *original));
        EXPECT_EQ(stamp.m_nColorPhaseAngle, original->m_nColorPhaseAngle);
        EXPECT_EQ(stamp.m_bExploding, original->m_bExploding);
        EXPECT_EQ(stamp.m_nZoomFactor, original->m_nZoomFactor);
        EXPECT_EQ(stamp.m_nExtraParam, original->m_nExtraParam);
        EXPECT_TRUE(stamp.IsBuilt());
    }
    // An unbuilt stamp has nothing to clone and gives null.
    EXPECT_EQ(CNovaDib(256).Clone(), nullptr);
}

TEST(StampCircle, HitTest) {
    CNovaDib nova(256);
    ASSERT_EQ(nova.BuildStamp(40, 1, 1, 5, 1), 0);
    // Corner (100, 50): centre (120, 70), radius 19, bounds (101, 50) to (140, 89) exclusive.
    const POINT origin{100, 50};
    struct Case {
        POINT point;
        bool hit;
    };
    // A hit needs both the circle and the bounds. (134, 83) lies at squared distance 14² + 13² =
    // 365, past 19² = 361, and still hits, while (135, 84) at 421 misses. (120, 89) is 19 below
    // the centre, like the hit (120, 51), yet misses on the exclusive bottom edge.
    const Case cases[] = {
        {{120, 70}, true},  {{139, 69}, true},  {{101, 69}, true},  {{120, 51}, true},  {{120, 88}, true},
        {{133, 82}, true},  {{134, 83}, true},  {{135, 84}, false}, {{101, 50}, false}, {{140, 69}, false},
        {{100, 70}, false}, {{120, 49}, false}, {{120, 89}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(nova.HitTest(&origin, &c.point), c.hit);
    }
}

// The outline and the cursor invert the RGB of every pixel they touch, so a second identical draw
// restores the scene exactly. Only the cursor adds a cross.
TEST(StampCircle, OutlineAndCursorDrawnTwiceRestoreThePicture) {
    CNovaDib nova(256);
    ASSERT_EQ(nova.BuildStamp(40, 1, 1, 5, 1), 0);
    const QImage scene = Scene();
    for (const bool cursor : {false, true}) {
        SCOPED_TRACE(cursor ? "cursor" : "outline");
        QImage image = scene;
        const POINT origin{60, 40};
        const auto draw = [&] {
            // Each draw opens its own CDC on the image.
            CDC dc(&image);
            if (cursor) {
                nova.DrawCursor(&dc, &origin);
            } else {
                nova.DrawOutline(&dc, &origin);
            }
        };
        draw();
        EXPECT_NE(image, scene);
        // The circle is centred on (80, 59); the cross runs along row 59 inside it.
        const auto inverted = [&](int x, int y) { return image.pixel(x, y) == (scene.pixel(x, y) ^ 0x00FFFFFFu); };
        // (70, 59) lies on the cross, so only the cursor inverts it. (61, 59) is on the circle's
        // left edge, 19 left of the centre.
        EXPECT_TRUE(inverted(70, 59) == cursor);
        if (!cursor) {
            EXPECT_TRUE(inverted(80 - 19, 59));
        }
        // A pixel far from the circle is never touched.
        EXPECT_EQ(image.pixel(150, 140), scene.pixel(150, 140));
        draw();
        EXPECT_EQ(image, scene);
    }
}
