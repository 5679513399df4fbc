// The side bar's phase text, its scroll steps and the settings windows' default rectangles.
#include "paint/tools/Nova.h"
#include "paint/tools/NovaSideBar.h"

#include <gtest/gtest.h>

// The delay counts phase − 1 frames. Phase 40 gives 39/255 = 15.3% and 39 × 60 ms = 2.34 s; phase
// 128 at 150 ms gives 127/255 = 49.8% and 127 × 150 ms = 19.05 s.
TEST(SideBar, PhaseDelayTextGivesTheShareOf255FramesAndTheSeconds) {
    struct Case {
        int phase;
        UINT framePeriodMs;
        const char* text;
    };
    for (const Case& c : {Case{40, 60, "Phase Delay=15.3% = 2.34s"}, Case{1, 60, "Phase Delay=0.0% = 0.00s"},
                          Case{255, 60, "Phase Delay=99.6% = 15.24s"}, Case{128, 150, "Phase Delay=49.8% = 19.05s"}}) {
        EXPECT_EQ(FormatPhaseDelay(c.phase, c.framePeriodMs).toStdString(), c.text)
            << c.phase << " " << c.framePeriodMs;
    }
}

// A page is (max − min + 5) / 10 positions, at least 1, and every result is clamped into min..max.
// SB_LEFT and SB_RIGHT jump to the ends, and the thumb position counts only for SB_THUMBTRACK.
TEST(SideBar, ScrollStepsByLinePageAndThumbWithinTheRange) {
    struct Case {
        UINT code;
        int thumb;
        int current;
        int minPos;
        int maxPos;
        int target;
    };
    const Case cases[] = {
        {SB_LINERIGHT, 0, 5, 1, 10, 6},
        {SB_LINELEFT, 0, 5, 1, 10, 4},
        {SB_LINELEFT, 0, 1, 1, 10, 1},        // held at the left end
        {SB_PAGERIGHT, 0, 5, 1, 10, 6},       // (10 - 1 + 5) / 10 = 1
        {SB_PAGERIGHT, 0, 5, 1, 30, 8},       // (30 - 1 + 5) / 10 = 3
        {SB_PAGELEFT, 0, 2, 1, 30, 1},        // clamped
        {SB_PAGERIGHT, 0, 250, 1, 255, 255},  // a page of 25, clamped
        {SB_PAGERIGHT, 0, 0, 0, 3, 1},        // a page is at least 1
        {SB_THUMBTRACK, 17, 5, 1, 30, 17},
        {SB_THUMBTRACK, 90, 5, 1, 30, 30},
        {SB_LEFT, 0, 5, 0, 99, 0},
        {SB_RIGHT, 0, 5, 0, 99, 99},
        {SB_THUMBPOSITION, 17, 5, 1, 30, 5},  // the move was taken while tracking
        {SB_ENDSCROLL, 0, 5, 1, 30, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollTarget(c.code, c.thumb, c.current, c.minPos, c.maxPos), c.target)
            << "code " << c.code << " at " << c.current << " in " << c.minPos << ".." << c.maxPos;
    }
}

// Left and top stay as they are, while width and height scale by dpi / 96 and are rounded. For
// example, 390 × 300 at 100 dpi would be 406.25 × 312.5, shown as 406 × 313.
TEST(SideBar, DefaultWindowRectanglesScaleTheirSizeByTheScreensDotsPerInch) {
    struct Case {
        ToolType tool;
        int dpi;
        RECT rect;
    };
    const Case cases[] = {
        {TOOL_NOVA, 96, {10, 250, 400, 550}},
        {TOOL_NEUTRON_STAR, 96, {20, 250, 410, 620}},
        {TOOL_PEN, 144, {40, 250, 700, 850}},       // 440 x 400 by 1.5; left and top as they stand
        {TOOL_BLACK_HOLE, 120, {50, 250, 600, 750}},
        {TOOL_BUCKET, 0, {70, 250, 460, 620}},      // a screen that reports nothing counts as 96
        {TOOL_SOL, 100, {30, 250, 436, 563}},       // rounded to the nearest pixel
    };
    for (const Case& c : cases) {
        // DefaultRect needs only the tool and the dpi, so these cases need no window.
        const RECT rect = CNova::DefaultRect(c.tool, c.dpi);
        EXPECT_TRUE(rect.left == c.rect.left && rect.top == c.rect.top && rect.right == c.rect.right &&
                    rect.bottom == c.rect.bottom)
            << "tool " << c.tool << " at " << c.dpi << " dpi: " << rect.left << "," << rect.top << "," << rect.right
            << "," << rect.bottom;
    }
    EXPECT_EQ(CNova::Title(TOOL_BLACK_HOLE).toStdString(), "Configure Black (sometimes) Hole");
    EXPECT_EQ(CNova::Title(TOOL_SOL).toStdString(), "Configure Solar Star");
}
