/*
 * Docks a control bar in the same dock bar as a neighbour, at the neighbour's position, so the two
 * sit side by side.
 */
#include "lib/palette/DockBarBeside.h"

void DockBarBeside(CFrameWnd* frame, CControlBar* bar, CControlBar* neighbour) {
    if (!frame || !bar || !neighbour) return;
    // The neighbour's rectangle must be current before the bar is dropped beside it.
    frame->RecalcLayout(TRUE);
    CRect rect;
    neighbour->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    const DWORD style = neighbour->GetBarStyle();
    // A neighbour with no alignment bit leaves dockBar at 0.
    UINT dockBar = 0;
    if (style & CBRS_ALIGN_TOP) {
        dockBar = AFX_IDW_DOCKBAR_TOP;
    } else if (style & CBRS_ALIGN_BOTTOM) {
        dockBar = AFX_IDW_DOCKBAR_BOTTOM;
    } else if (style & CBRS_ALIGN_LEFT) {
        dockBar = AFX_IDW_DOCKBAR_LEFT;
    } else if (style & CBRS_ALIGN_RIGHT) {
        dockBar = AFX_IDW_DOCKBAR_RIGHT;
    }
    frame->DockControlBar(bar, dockBar, &rect);
}
