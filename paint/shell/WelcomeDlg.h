#pragma once
// The greeting of the very first run: four lines on how to start drawing and a picture of
// the toolbar's rotate-forward button, a larger one on screens of 144 dots per inch and more.

#include "platform/mfc/Dialog.h"
#include "platform/win/WindowMessage.h"

// Posted to the main frame at the end of the first start; its handler runs this dialog.
inline constexpr UINT WM_SHOW_WELCOME = WM_USER + 6;

class CWelcomeDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 141;
    static constexpr UINT kArrowPicture = 1030;
    static constexpr UINT kLargeArrowBitmap = 144;
    static constexpr int kLargeArrowDpi = 144;

    explicit CWelcomeDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

protected:
    BOOL OnInitDialog() override;
};
