#pragma once
// A track bar control (msctls_trackbar32), horizontal. Its thumb moves with the user, and
// each move is reported to the parent as WM_HSCROLL with its TB_ code and, for
// TB_THUMBTRACK and TB_THUMBPOSITION, the position; the parent may set another position.
// A new control's range is 0 to 100.

#include "platform/mfc/Wnd.h"

class CSliderCtrl : public CWnd {
public:
    int GetPos() const;
    // Clamped to the range.
    void SetPos(int position);
    void GetRange(int& minimum, int& maximum) const;
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void Report(UINT code, int position);
};
