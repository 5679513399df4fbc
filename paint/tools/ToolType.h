#pragma once
// The drawing tools of the paint program, by the numbers the frame and the settings windows
// keep them under. 2 is not used.

enum ToolType : int {
    TOOL_NOVA = 0,
    TOOL_NEUTRON_STAR = 1,
    TOOL_SOL = 3,
    TOOL_PEN = 4,
    TOOL_BLACK_HOLE = 5,
    TOOL_TRIANGLE = 6,
    TOOL_BUCKET = 7,
};
