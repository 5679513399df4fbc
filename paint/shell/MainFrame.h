#pragma once
// The paint program's main window: the frame that owns the toolbar, the status bar, the
// ribbon bar with its colour ribbon, the undo bar, the palette timer, the palette state of
// the user interface (rotation step and Import Palette) and the current drawing tool. Its
// palette tick animates the picture; its commands rotate, import and export the palette,
// select tools, undo, redo and copy.

#include "lib/palette/RibbonBar.h"
#include "lib/palette/RotationTimerBlock.h"
#include "paint/shell/PaintToolAccess.h"
#include "paint/shell/PaletteTimerControl.h"
#include "paint/shell/ShellFrame.h"
#include "paint/tools/ToolType.h"
#include "paint/tools/ToolWindowHost.h"
#include "paint/shell/UndoRedoFifoBar.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/ToolBar.h"
#include "platform/win/GlobalBlock.h"
#include "platform/win/MultimediaTimer.h"

#include <array>
#include <memory>

class CCorvane_paintDoc;
class CCorvane_paintView;
class CDib8Bit;
class CNova;
class CNovaDib;

// The status bar's panes: pointer position, palette index and its colour.
inline constexpr UINT kStatusIndicators[] = {108, 109, 110, 111, 112, 113};
inline constexpr UINT kDefaultFramePeriodMs = 60;

// The toolbar for the screen's dots per inch: its resource id (which is also its picture
// strip's); the button size comes with the toolbar.
UINT ToolbarResourceForDpi(int dotsPerInch);

class CMainFrame : public CFrameWnd,
                   public ShellFrame,
                   public PaletteTimerControl,
                   public ToolWindowHost,
                   public PaintToolAccess {
public:
    // Begins the smallest timer period the system offers; the Pen is the current tool.
    CMainFrame();
    ~CMainFrame() override;

    // Writes the placement and MaximizedFlag, then destroys the window.
    BOOL DestroyWindow() override;

    // Stores the picture in the undo ring after a change, dropping undone states first.
    int PushUndoSnapshot() override;
    // Kills the running timer and starts one at the period (raised to the timer's
    // resolution when below it); -1 when there is no timer block.
    int RestartPaletteTimer(UINT periodMs) override;
    // For the frame period dialog and the tool settings windows.
    UINT GetFramePeriodMs() const override { return m_nFramePeriodMs; }
    const wchar_t* GetSettingsKey() const override;
    void ShowHelp(DWORD context) override;
    int RunFileDialog(CFileDialog& dialog) override;
    // The active document's palette, for the tool settings windows; null without one.
    CPalette* GetDocPalette() const override;
    const CDib8Bit* GetDocImage() const override;
    // The ribbon's change callback: the document takes the ribbon's palette.
    static int OnRibbonPaletteChanged(void* user);
    // Repaints the view and the visible tool settings windows, without and with erasing.
    void RedrawView() override;
    void RedrawViewErase();
    // The Triangle and Bucket settings windows, when they exist, rebuild their patterns for a
    // new picture, whose size the patterns take.
    void RebuildFillPatterns() override;
    ToolType GetToolType() const override { return m_nToolType; }
    // A tool's settings window, or null before its first use (and for 2 and values above 7).
    CNova* GetToolWindow(ToolType tool) const override;
    // The stamp of the current tool when it is a stamp tool whose window exists; otherwise null.
    CNovaDib* GetCurrentStamp() const override;
    // The image the tool's settings window holds, or null.
    CNovaDib* GetToolDib(ToolType tool) const override;
    // The work image of the Triangle's or Bucket's window, made when missing; null without the
    // window or its pattern.
    CDib* GetToolScratchDib(ToolType tool) override;
    // The Pen's brush and its work image; both null without the Pen's window or brush.
    void GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work) const override;
    int GetRotationStep() const override { return m_nRotationStep; }
    QString GetPaneText(int pane) const override { return m_wndStatusBar.GetPaneText(pane); }
    void SetPaneText(int pane, const QString& text) override { m_wndStatusBar.SetPaneText(pane, text); }
    // Once shown: a window that its bars made larger than its placement goes back inside the desktop.
    void KeepOnDesktop() override;
    // Hands the palette to the colour ribbon and has it repainted.
    void SetRibbonPalette(const LOGPALETTE* palette) override;
    void SetImportPalette(bool on) override { m_bImportPalette = on; }
    // Runs one palette tick for the block, as WM_PALETTE_TICK does.
    LRESULT OnPaletteTick(WPARAM wParam, LPARAM lParam);

    CCorvane_paintDoc* GetPaintDocument() const override;
    CCorvane_paintView* GetPaintView() const override;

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
    // One settings window per ToolType value, made on first use and destroyed with the frame.
    std::array<std::unique_ptr<CNova>, 8> m_toolWindows;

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

    // A switch to another tool drops the view's pending Triangle corners or straight Pen line.
    void DropPendingVertices(ToolType tool);
    void SelectTool(ToolType tool);
    // Selects the tool and shows its settings window.
    void ConfigureTool(ToolType tool);
    // Visible tool settings windows, the current tool's first, then in the order of the Draw menu's tools.
    std::vector<CNova*> VisibleToolWindows() const;
    void OnImportPalette();
    void OnLaunchSwatchPicker();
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
    void OnEditCopy();
    void OnBackgroundColor();
    void OnFramePeriod();
    using CWnd::OnHScroll;  // the framework's own, which this one does not replace
    void OnHScroll(UINT code, UINT position, HWND bar);
    void OnSpinDeltaPos(NMHDR* header, LRESULT* result);

    bool m_bToldNotAttached = false;
};
