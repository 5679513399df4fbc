#pragma once
// The About box: what the program is and who wrote it.

#include "platform/mfc/Dialog.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 100;

    CAboutDlg() : CDialog(kTemplateId) {}
};
