#pragma once
// The paint program's main window: the frame that holds the view and the colour ribbon's
// bar, and the palette state of the user interface.

#include "lib/palette/RibbonBar.h"
#include "platform/mfc/FrameWnd.h"

class CMainFrame : public CFrameWnd {
public:
    // Hands the palette to the colour ribbon and has it repainted.
    void SetRibbonPalette(const LOGPALETTE* palette);
    // The Triangle and Bucket settings windows rebuild their patterns for a new picture size.
    void RebuildFillPatterns() {}

    CRibbonBar m_wndRibbonBar;
    // Take the shared palette whenever another program changes it.
    bool m_bImportPalette = false;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
};
