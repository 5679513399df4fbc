#pragma once
// The paint program's main window: the shell's palette frame with the status bar and the
// drawing tools, the current tool and its settings windows.

#include "paint/shell/PaintToolAccess.h"
#include "paint/shell/PaletteFrame.h"
#include "paint/tools/ToolType.h"
#include "paint/tools/ToolWindowHost.h"
#include "platform/mfc/StatusBar.h"

#include <array>
#include <memory>

class CDib8Bit;
class CNova;
class CNovaDib;

// The status bar's panes: pointer position, palette index and its colour.
inline constexpr UINT kStatusIndicators[] = {108, 109, 110, 111, 112, 113};

class CMainFrame : public CPaletteFrame, public ToolWindowHost, public PaintToolAccess {
public:
    // The Pen is the current tool.
    CMainFrame();

    // The tool settings windows go first, then as the palette frame.
    BOOL DestroyWindow() override;

    int PushUndoSnapshot() override { return CPaletteFrame::PushUndoSnapshot(); }
    // For the frame period dialog and the tool settings windows.
    UINT GetFramePeriodMs() const override { return m_nFramePeriodMs; }
    const wchar_t* GetSettingsKey() const override;
    void ShowHelp(DWORD context) override;
    int RunFileDialog(CFileDialog& dialog) override;
    // The active document's palette, for the tool settings windows; null without one.
    CPalette* GetDocPalette() const override;
    const CDib8Bit* GetDocImage() const override;
    void RedrawView() override { CPaletteFrame::RedrawView(); }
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

    CStatusBar m_wndStatusBar;
    ToolType m_nToolType = TOOL_PEN;
    // One settings window per ToolType value, made on first use and destroyed with the frame.
    std::array<std::unique_ptr<CNova>, 8> m_toolWindows;

protected:
    bool CreateStatusBar() override;
    // The visible tool settings windows, the current tool's first, then in the order of the Draw menu's tools.
    std::vector<CWnd*> PictureCompanions() const override;
    // Triangle corners or a straight line begun in the view are dropped.
    bool BeginFullScreen() override;

private:
    // A switch to another tool drops the view's pending Triangle corners or straight Pen line.
    void DropPendingVertices(ToolType tool);
    void SelectTool(ToolType tool);
    // Selects the tool and shows its settings window.
    void ConfigureTool(ToolType tool);
};
