#pragma once
// An up-down control: two arrows without a buddy. Each step notifies the parent with
// UDN_DELTAPOS, +1 for the right (or up) arrow and -1 for the left (or down) one; the
// parent may refuse the step by setting a non-zero result.

#include "platform/mfc/Wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    // One step, as a click on an arrow or an arrow key gives. Without UDS_WRAP a step past
    // an end of the range does nothing; with it the position wraps round.
    void Step(int delta);
    int GetPos32() const { return m_nPos; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
