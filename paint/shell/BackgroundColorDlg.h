#pragma once
// The background colour dialog: three bars choose the red, green and blue of palette entry
// 0, a preview shows the colour, and a check box asks whether it becomes the default for
// new pictures. The dialog only edits its members; its caller presets and applies them.

#include "lib/system/DibWnd.h"
#include "platform/mfc/Dialog.h"

#include <memory>

class CBackgroundColorDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 136;
    static constexpr UINT kRedBar = 101;
    static constexpr UINT kGreenBar = 102;
    static constexpr UINT kBlueBar = 103;
    static constexpr UINT kRedText = 104;
    static constexpr UINT kGreenText = 105;
    static constexpr UINT kBlueText = 106;
    static constexpr UINT kPreviewFrame = 107;
    static constexpr UINT kDefaultBox = 1011;
    static constexpr UINT kPreviewId = 99;
    static constexpr int kHelpContext = 1011;

    explicit CBackgroundColorDlg(CWnd* parent = nullptr);
    ~CBackgroundColorDlg() override;

    // The chosen colour; the caller sets it before DoModal and reads it after IDOK.
    BYTE m_nBlue = 0;
    BYTE m_nGreen = 128;
    BYTE m_nRed = 255;
    // 1 when the "Default to this background color on File New" box was checked at OK.
    BYTE m_nDefaultOnFileNew = 0;

    // The colour preview; null outside the dialog's life or when it has no preview frame.
    CDibWnd* GetPreview() const { return m_pPreview.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override;

private:
    // The component a bar sets and the text that shows it; null for another control.
    BYTE* Component(UINT barId);
    void ShowColor();

    std::unique_ptr<CDibWnd> m_pPreview;
};
