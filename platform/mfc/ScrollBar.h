#pragma once
// A scroll bar control (SBS_HORZ or SBS_VERT). As the system's bar, it does not move on
// its own: every arrow, page, key and thumb action goes to the parent as WM_HSCROLL or
// WM_VSCROLL with its SB_ code, and the parent sets the new position. While the thumb is
// dragged it follows the mouse and reports SB_THUMBTRACK; its release reports
// SB_THUMBPOSITION, then SB_ENDSCROLL. A vertical bar's minimum is at its top.

#include "platform/mfc/Wnd.h"

class CScrollBar : public CWnd {
public:
    int GetScrollPos() const;
    // Clamped to the range; returns the position before.
    int SetScrollPos(int position, BOOL redraw = TRUE);
    void GetScrollRange(int* minimum, int* maximum) const;
    // A new control's range is 0 to 0.
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void Report(UINT code, int position);
};
