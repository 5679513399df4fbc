#pragma once
// The dockable bar that carries the colour ribbon in the frame windows: a dialog bar with
// a spin control and a hidden placeholder whose rectangle the ribbon takes.

#include "lib/palette/ColorRibbon.h"
#include "platform/mfc/DialogBar.h"

inline constexpr UINT IDD_RIBBON_BAR_PAINT = 130;
inline constexpr UINT IDD_RIBBON_BAR_GRADIENT = 134;
inline constexpr UINT IDC_RIBBON_SPIN = 32896;
inline constexpr UINT IDC_RIBBON_PLACEHOLDER = 1034;
inline constexpr UINT IDC_COLOR_RIBBON = 299;

class CRibbonBar : public CDialogBar {
public:
    CRibbonBar();

    // Constructed with the bar, so that its palette, callbacks and flags exist before any window.
    CColorRibbon m_ribbon;

private:
    // Creates the ribbon over the placeholder, in place of the dialog bar's own initialisation.
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
};
