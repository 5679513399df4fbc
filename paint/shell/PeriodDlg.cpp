/*
 * Lets the user set the palette timer's period with one scroll bar while watching its effect.
 * Opening reads the main frame's current period into the bar and its label, and every new bar
 * position restarts the timer at that period. OK stores the timer's period in the user settings
 * only when it differs from the opening one, and Cancel restarts the timer at the opening period.
 */
#include "paint/shell/PeriodDlg.h"

#include "lib/system/ScrollStep.h"
#include "paint/shell/ShellHelp.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/ScrollBar.h"

CPeriodDlg::CPeriodDlg(PaletteTimerControl* timer, CWnd* parent) : CDialog(kTemplateId, parent), m_pTimer(timer) {
    MapCommand(IDHELP, [this] { OnHelp(); });
}

BOOL CPeriodDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetHelpContext(kHelpContext);
    auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kPeriodBar));
    if (!bar) return TRUE;
    // Without a timer the member defaults stay, so the bar opens at 150 ms.
    if (m_pTimer) m_nPeriodMs = m_nOpeningPeriodMs = static_cast<int>(m_pTimer->GetFramePeriodMs());
    bar->SetScrollRange(m_nMinPeriodMs, m_nMaxPeriodMs, TRUE);
    bar->SetScrollPos(m_nPeriodMs, TRUE);
    SetDlgItemText(kPeriodText, QStringLiteral("%1 milliseconds").arg(m_nPeriodMs));
    SetDlgItemText(kMinText, QStringLiteral("Min=%1").arg(m_nMinPeriodMs));
    SetDlgItemText(kMaxText, QStringLiteral("Max=%1").arg(m_nMaxPeriodMs));
    return TRUE;
}

void CPeriodDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    if (!bar || bar->GetDlgCtrlID() != kPeriodBar) return;
    int minimum = 0;
    int maximum = 0;
    bar->GetScrollRange(&minimum, &maximum);
    // With the default range of 30 to 150, a span of 120, a page is 10 ms; only a span of 2000 or
    // more pages by 100.
    const int page = maximum - minimum < 2000 ? 10 : 100;
    const int current = bar->GetScrollPos();
    const int next = NextScrollPosition(code, position, current, minimum, maximum, page);
    // An unchanged position leaves the timer running untouched.
    if (next == current) return;
    bar->SetScrollPos(next, TRUE);
    m_nPeriodMs = next;
    SetDlgItemText(kPeriodText, QStringLiteral("%1 milliseconds").arg(m_nPeriodMs));
    if (m_pTimer) m_pTimer->RestartPaletteTimer(static_cast<UINT>(m_nPeriodMs));
}

void CPeriodDlg::OnOK() {
    // Compares the period the timer reports, not the bar's, against the opening one.
    if (m_pTimer && m_pTimer->GetFramePeriodMs() != static_cast<UINT>(m_nOpeningPeriodMs)) {
        WriteShellSetting(L"PaletteRotationFramePeriodMs",
                      m_pTimer->GetFramePeriodMs());
    }
    EndDialog(IDOK);
}

void CPeriodDlg::OnCancel() {
    if (m_pTimer && m_pTimer->GetFramePeriodMs() != static_cast<UINT>(m_nOpeningPeriodMs)) {
        m_pTimer->RestartPaletteTimer(static_cast<UINT>(m_nOpeningPeriodMs));
    }
    EndDialog(IDCANCEL);
}

void CPeriodDlg::OnHelp() { ShowHelpContext(kHelpContext); }
