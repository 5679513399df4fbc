/*
 * Maps one scroll bar code to the bar's new position from the current position, the range and the
 * page size.
 */
#include "lib/system/ScrollStep.h"

#include "platform/mfc/WindowDefs.h"

#include <algorithm>

int NextScrollPosition(UINT code, UINT thumbPosition, int current, int minimum, int maximum, int page) {
    int next = current;
    switch (code) {
    case SB_LINEUP:
        next = current - 1;
        break;
    case SB_LINEDOWN:
        next = current + 1;
        break;
    case SB_PAGEUP:
        next = current - page;
        break;
    case SB_PAGEDOWN:
        next = current + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = static_cast<int>(thumbPosition);
        break;
    case SB_TOP:
        next = minimum;
        break;
    case SB_BOTTOM:
        next = maximum;
        break;
    default:
        break;
    }
    // std::clamp needs its low bound at or below its high bound. The std::max makes a reversed
    // range clamp to minimum. Example: current 5, page 10, range 0..100, SB_PAGEUP gives -5, which
    // is clamped to 0.
    return std::clamp(next, minimum, std::max(minimum, maximum));
}
