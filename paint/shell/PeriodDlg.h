#pragma once
// The frame period dialog: one bar sets the time between two palette rotation steps. Each
// new position restarts the main frame's palette timer at once, so the speed shows while
// it is chosen; OK keeps it and stores it when it changed, Cancel puts back the period of
// the opening.

#include "paint/shell/PaletteTimerControl.h"
#include "platform/mfc/Dialog.h"

class CPeriodDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 137;
    static constexpr UINT kPeriodBar = 1013;
    static constexpr UINT kMinText = 1020;
    static constexpr UINT kMaxText = 1021;
    static constexpr UINT kPeriodText = 1022;
    static constexpr int kHelpContext = 1009;

    // The timer is the main frame's; without one (no main window) the dialog changes
    // nothing outside itself.
    explicit CPeriodDlg(PaletteTimerControl* timer, CWnd* parent = nullptr);

    int m_nPeriodMs = 150;
    int m_nMinPeriodMs = 30;
    int m_nMaxPeriodMs = 150;
    // The timer's period when the dialog opened.
    int m_nOpeningPeriodMs = 150;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Cancel, Esc and the close box.
    void OnCancel() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;

private:
    void OnHelp();

    PaletteTimerControl* m_pTimer;
};
