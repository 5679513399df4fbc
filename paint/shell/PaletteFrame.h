#pragma once
// The main window of a program on the shell: the toolbar, the ribbon bar with its colour
// ribbon, the undo bar, the palette timer and its tick, and the palette state of the user
// interface (rotation step and Import Palette). Its commands rotate, import and export the
// palette, undo, redo, copy, export the animation, set the frame period and the background
// colour, show the help and open full screen. Each program's frame adds its own commands and
// names the windows beside the view that show the picture.

#include "lib/palette/RibbonBar.h"
#include "lib/palette/RotationTimerBlock.h"
#include "paint/shell/PaletteTimerControl.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/UndoRedoFifoBar.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ToolBar.h"
#include "platform/win/GlobalBlock.h"
#include "platform/win/MultimediaTimer.h"
#include "platform/win/RuntimeFileWatch.h"

#include <memory>
#include <vector>

class CBackgroundColorDlg;
class CFullScreenWnd;

inline constexpr UINT kDefaultFramePeriodMs = 60;

// The toolbar for the screen's dots per inch: its resource id (which is also its picture
// strip's); the button size comes with the toolbar.
UINT ToolbarResourceForDpi(int dotsPerInch);

class CPaletteFrame : public CFrameWnd, public ShellFrame, public PaletteTimerControl {
public:
    // Begins the smallest timer period the system offers.
    CPaletteFrame();
    ~CPaletteFrame() override;

    // Writes the placement and MaximizedFlag, then destroys the window.
    BOOL DestroyWindow() override;

    // Stores the picture in the undo ring after a change, dropping undone states first.
    int PushUndoSnapshot() override;
    int RestartPaletteTimer(UINT periodMs) override;
    UINT GetFramePeriodMs() const override { return m_nFramePeriodMs; }
    // The ribbon's change callback: the document takes the ribbon's palette.
    static int OnRibbonPaletteChanged(void* user);
    // Repaints the view and the windows beside it that show the picture, without and with erasing.
    void RedrawView();
    void RedrawViewErase() override;
    // Nothing beside the view follows the picture's size.
    void RebuildFillPatterns() override {}
    void KeepOnDesktop() override;
    void SetRibbonPalette(const LOGPALETTE* palette) override;
    void SetImportPalette(bool on) override { m_bImportPalette = on; }
    void HaltPaletteRotation() override { SetRotationStep(0); }
    // A tick changes what the bars show only when it changed the palette: it says so itself.
    BOOL IsIdleMessage(UINT message) const override { return message != WM_PALETTE_TICK; }
    // Runs one palette tick for the block, as WM_PALETTE_TICK does.
    LRESULT OnPaletteTick(WPARAM wParam, LPARAM lParam);

    CCorvane_paintDoc* GetPaintDocument() const override;
    CCorvane_paintView* GetPaintView() const override;

    CRibbonBar m_wndRibbonBar;
    CUndoRedoFifoBar m_wndUndoBar;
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
    // Halted ticks in a row that found nothing to do, counted up to kQuietTicksBeforeRest, when
    // the timer rests.
    int m_nQuietTicks = 0;
    // Ticks when any program writes the shared palette, so that a resting timer misses nothing.
    std::unique_ptr<RuntimeFileWatch> m_pShareWatch;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    // Made between the toolbar and the other bars; false when it cannot be. None here.
    virtual bool CreateStatusBar() { return true; }
    // The windows beside the view that show the picture and are repainted with it. None here.
    virtual std::vector<CWnd*> PictureCompanions() const { return {}; }
    // Called before the full-screen window opens; false leaves it closed.
    virtual bool BeginFullScreen() { return true; }
    // The kind of full-screen window the Full screen command opens, not yet created.
    virtual CFullScreenWnd* NewFullScreenWnd() const;
    // The background colour dialog of the program, not yet shown.
    virtual std::unique_ptr<CBackgroundColorDlg> NewBackgroundColorDlg() const;

    // The palette went to the document: the ribbon shows it at once.
    void ShowPaletteInRibbon(const LOGPALETTE* palette);

private:
    // The period the timer runs at: never below the timer's resolution, nor below 1 ms.
    UINT EffectivePeriod(UINT periodMs) const;
    void PlaceWindow();
    void StartPaletteTimer();
    void KillPaletteTimer();
    // A rotating palette wakes the timer at once; a halted one lets it rest after some quiet ticks.
    void SetRotationStep(int step);
    void CountTick(bool changed);

    void OnImportPalette();
    void OnLaunchSwatchPicker();
    // The shared palette is taken in at the tick posted now, changed or not.
    void ImportAtNextTick(CCorvane_paintDoc& document);
    void OnExportPalette();
    // Starts the palette holder; a failure is told to the user.
    void LaunchPaletteHolder();
    // The document could not join the exchange: the user hears it once.
    void TellNotAttached();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    // Puts the snapshot at the undo position back into the picture.
    void ShowUndoPosition(unsigned position);
    // Opens the full-screen window on the monitor the frame is on, or closes the open one.
    void OnFullScreen();
    // The window that shows the picture: the full-screen window while it is open, else the view.
    CWnd* PictureWindow() const;
    void OnEditCopy();
    void OnBackgroundColor();
    void OnFramePeriod();
    using CWnd::OnHScroll;  // the framework's own, which this one does not replace
    void OnHScroll(UINT code, UINT position, HWND bar);
    void OnSpinDeltaPos(NMHDR* header, LRESULT* result);

    bool m_bToldNotAttached = false;
};
