#pragma once
// A button control; of its kinds only the group box, a frame with a caption.

#include "platform/mfc/Wnd.h"

class CButton : public CWnd {
protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;
};
