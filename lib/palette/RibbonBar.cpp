/*
 * Places the colour ribbon over the dialog bar's placeholder when the bar's dialog initialises.
 */
#include "lib/palette/RibbonBar.h"

CRibbonBar::CRibbonBar() {
    MapMessage(WM_INITDIALOG, [this](WPARAM wParam, LPARAM lParam) { return OnInitDialog(wParam, lParam); });
}

LRESULT CRibbonBar::OnInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    CWnd* placeholder = GetDlgItem(IDC_RIBBON_PLACEHOLDER);
    if (!placeholder) return TRUE;
    RECT rect;
    placeholder->GetWindowRect(&rect);
    // The placeholder's rectangle comes in screen coordinates; the child needs the bar's client
    // ones.
    ScreenToClient(&rect);
    m_ribbon.Create({}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, IDC_COLOR_RIBBON);
    return TRUE;
}
