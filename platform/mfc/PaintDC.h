#pragma once
// The device context of a window's paint: only valid inside the window's OnPaint or
// OnEraseBkgnd, clipped to the part being painted; logical (0, 0) is the client area's corner.

#include "platform/mfc/DC.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
};
