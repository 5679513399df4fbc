#pragma once
// The paint program's main window: the frame that owns the toolbar, the status bar, the
// ribbon bar with its colour ribbon, the undo bar, the palette timer, the palette state of
// the user interface (rotation step and Import Palette) and the current drawing tool. Its
// palette tick animates the picture; its commands rotate, import and export the palette,
// select tools, undo, redo and copy.

#include "lib/palette/RibbonBar.h"
#include "lib/palette/RotationTimerBlock.h"
#include "paint/shell/PaletteTimerControl.h"
#include "paint/tools/ToolType.h"
#include "paint/shell/UndoRedoFifoBar.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/ToolBar.h"
#include "platform/win/GlobalBlock.h"
#include "platform/win/MultimediaTimer.h"

class CCorvane_paintDoc;
class CCorvane_paintView;

// The status bar's panes: pointer position, palette index and its colour.
inline constexpr UINT kStatusIndicators[] = {108, 109, 110, 111, 112, 113};
inline constexpr UINT kDefaultFramePeriodMs = 60;

// The toolbar for the screen's dots per inch: its resource id (which is also its picture
// strip's); the button size comes with the toolbar.
UINT ToolbarResourceForDpi(int dotsPerInch);

class CMainFrame : public CFrameWnd, public PaletteTimerControl {
public:
    // Begins the smallest timer period the system offers; the Pen is the current tool.
    CMainFrame();
    ~CMainFrame() override;

    // Writes the placement and MaximizedFlag, then destroys the window.
    BOOL DestroyWindow() override;

    // Stores the picture in the undo ring after a change, dropping undone states first.
    int PushUndoSnapshot();
    // Kills the running timer and starts one at the period (raised to the timer's
    // resolution when below it); -1 when there is no timer block.
    int RestartPaletteTimer(UINT periodMs) override;
    UINT GetFramePeriodMs() const override { return m_nFramePeriodMs; }
    // The ribbon's change callback: the document takes the ribbon's palette.
    static int OnRibbonPaletteChanged(void* user);
    // Repaints the view (and later the visible tool settings windows), without and with erasing.
    void RedrawView();
    void RedrawViewErase();
    // The Triangle and Bucket settings windows rebuild their patterns for a new picture
    // size; there are none yet.
    void RebuildFillPatterns() {}
    // Hands the palette to the colour ribbon and has it repainted.
    void SetRibbonPalette(const LOGPALETTE* palette);
    // Runs one palette tick for the block, as WM_PALETTE_TICK does.
    LRESULT OnPaletteTick(WPARAM wParam, LPARAM lParam);

    CCorvane_paintDoc* GetPaintDocument() const;
    CCorvane_paintView* GetPaintView() const;

    CRibbonBar m_wndRibbonBar;
    CUndoRedoFifoBar m_wndUndoBar;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    MMRESULT m_nTimerId = 0;
    UINT m_nTimerResolution = 0;
    UINT m_nFramePeriodMs = 0;
    GlobalBlock m_hTimerBlock;
    RotationTimerBlock* m_pTimerBlock = nullptr;
    // Palette entries moved per tick: -1 forward, 0 halted, +1 backward.
    int m_nRotationStep = 0;
    // Take the shared palette whenever another program changes it.
    bool m_bImportPalette = false;
    ToolType m_nToolType = TOOL_PEN;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;

private:
    // The period the timer runs at: never below the timer's resolution, nor below 1 ms.
    UINT EffectivePeriod(UINT periodMs) const;
    void PlaceWindow();
    void StartPaletteTimer();
    void KillPaletteTimer();
    // The palette went to the document: the ribbon shows it at once.
    void ShowPaletteInRibbon(const LOGPALETTE* palette);

    void SelectTool(ToolType tool);
    void OnImportPalette();
    void OnLaunchSwatchPicker();
    void OnExportPalette();
    // Starts the palette holder; a failure is told to the user.
    void LaunchPaletteHolder();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    // Puts the snapshot at the undo position back into the picture.
    void ShowUndoPosition(unsigned position);
    void OnEditCopy();
    void OnBackgroundColor();
    void OnFramePeriod();
    void OnHScroll(UINT code, UINT position, HWND bar);
    void OnSpinDeltaPos(NMHDR* header, LRESULT* result);
};
