#pragma once
// The About box: the program's icon, what the program is and who wrote it, all from the
// program's own template 100, and a link to the About topic of the program's manual.

#include "platform/mfc/Dialog.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 100;
    // The link control; the template's empty static text is 1031.
    static constexpr UINT kLinkId = 1018;

    explicit CAboutDlg(CWnd* parent = nullptr);
};
