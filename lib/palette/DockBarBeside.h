#pragma once
// Docks a bar directly right of a neighbour, in the neighbour's row, as the frames place
// their ribbon and undo bars beside the toolbar.

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/FrameWnd.h"

void DockBarBeside(CFrameWnd* frame, CControlBar* bar, CControlBar* neighbour);
