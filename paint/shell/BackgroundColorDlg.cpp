/*
 * Runs the background colour dialog. Each of three vertical bars is tied to one colour member
 * through Component and to its text control through TextOfBar. OnInitDialog builds a preview
 * window over the frame control and sets each bar and text from the members. OnVScroll moves a
 * bar, writes the inverted position back to that bar's member, updates the text and repaints the
 * preview through ShowColor. OnOK only records the check box, so the members are the dialog's
 * whole result.
 */
#include "paint/shell/BackgroundColorDlg.h"

#include "lib/image/ImageHelpers.h"
#include "lib/system/ScrollStep.h"
#include "paint/shell/ShellHelp.h"
#include "platform/mfc/ScrollBar.h"

namespace {

// The distance a page click moves a bar, handed to NextScrollPosition as its page size.
constexpr int kPage = 10;

struct BarControls {
    UINT bar;
    UINT text;
};
constexpr BarControls kBars[] = {{CBackgroundColorDlg::kRedBar, CBackgroundColorDlg::kRedText},
                                 {CBackgroundColorDlg::kGreenBar, CBackgroundColorDlg::kGreenText},
                                 {CBackgroundColorDlg::kBlueBar, CBackgroundColorDlg::kBlueText}};

// Finds the text control paired with a bar by walking kBars; 0 for any other id.
UINT TextOfBar(UINT barId) {
    for (const BarControls& controls : kBars) {
        if (controls.bar == barId) return controls.text;
    }
    return 0;
}

}  // namespace

CBackgroundColorDlg::CBackgroundColorDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

CBackgroundColorDlg::~CBackgroundColorDlg() = default;

BYTE* CBackgroundColorDlg::Component(UINT barId) {
    switch (barId) {
    case kRedBar:
        return &m_nRed;
    case kGreenBar:
        return &m_nGreen;
    case kBlueBar:
        return &m_nBlue;
    default:
        return nullptr;
    }
}

BOOL CBackgroundColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetHelpContext(kHelpContext);

    // The preview covers the frame; a missing frame means no preview.
    m_pPreview.reset();
    if (CWnd* frame = GetDlgItem(kPreviewFrame)) {
        RECT rect;
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
        auto preview = std::make_unique<CDibWnd>();
        if (preview->Create({}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, kPreviewId)) {
            m_pPreview = std::move(preview);
            ShowColor();
        }
    }
    for (const BarControls& controls : kBars) {
        // A bar that is missing from the template, or is not a scroll bar, is skipped, and its
        // member is left as the caller set it.
        auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(static_cast<int>(controls.bar)));
        if (!bar) continue;
        const BYTE component = *Component(controls.bar);
        // The top of a bar is 255.
        bar->SetScrollRange(0, 255, TRUE);
        // Positions are inverted so that the top of the bar is full intensity: a component of 200
        // puts the thumb at 55.
        bar->SetScrollPos(255 - component, TRUE);
        SetDlgItemText(static_cast<int>(controls.text), QString::number(component));
    }
    return TRUE;
}

void CBackgroundColorDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    // A scroll message with no bar, or from a bar other than the three, is ignored.
    BYTE* component = bar ? Component(bar->GetDlgCtrlID()) : nullptr;
    if (!component) return;
    int minimum = 0;
    int maximum = 0;
    bar->GetScrollRange(&minimum, &maximum);
    const int current = bar->GetScrollPos();
    const int next = NextScrollPosition(code, position, current, minimum, maximum, kPage);
    // An unchanged position does no work: there is no text update and no repaint.
    if (next == current) return;
    bar->SetScrollPos(next, TRUE);
    *component = static_cast<BYTE>(255 - next);
    SetDlgItemText(static_cast<int>(TextOfBar(bar->GetDlgCtrlID())), QString::number(*component));
    ShowColor();
}

void CBackgroundColorDlg::ShowColor() {
    if (!m_pPreview || !m_pPreview->GetImage()) return;
    // The bytes go to FillWithColor in blue, green, red order.
    const BYTE color[3] = {m_nBlue, m_nGreen, m_nRed};
    FillWithColor(m_pPreview->GetImage(), color);
    m_pPreview->Invalidate(TRUE);
    m_pPreview->UpdateWindow();
}

void CBackgroundColorDlg::OnOK() {
    // Read only at OK, so a cancelled dialog leaves the flag as the caller set it.
    m_nDefaultOnFileNew = IsDlgButtonChecked(kDefaultBox) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
