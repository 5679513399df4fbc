#include "paint/shell/MainFrame.h"

#include "lib/palette/DockBarBeside.h"

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    if (!m_wndRibbonBar.Create(this, IDD_RIBBON_BAR_PAINT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_PAINT)) return -1;
    // Entry 0 is the background: the ribbon never moves it.
    m_wndRibbonBar.m_ribbon.m_bFixEntry0 = 1;
    m_wndRibbonBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndRibbonBar);
    return 0;
}

void CMainFrame::SetRibbonPalette(const LOGPALETTE* palette) {
    m_wndRibbonBar.m_ribbon.SetPalette(palette);
    m_wndRibbonBar.m_ribbon.Invalidate(TRUE);
}
