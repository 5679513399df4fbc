/*
 * Runs the main frame's tool commands and the tool settings windows. Each kTools entry maps a
 * select and a configure command, both of which set the current tool; the windows live in
 * m_toolWindows, indexed by ToolType, and are made on first use, hidden by SelectTool or shown by
 * ConfigureTool. The getters hand other code the document's palette and picture and the tool
 * windows' stamps, pen brushes and fill patterns, null where a document or window is missing. The
 * welcome message and the image properties command run their dialogs modally.
 */
#include "paint/shell/MainFrame.h"

#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/FilePropertiesDlg.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/ShellHelp.h"
#include "paint/shell/ShellSettings.h"
#include "paint/shell/WelcomeDlg.h"
#include "paint/tools/Nova.h"
#include "platform/mfc/CommandIds.h"

#include <algorithm>

namespace {

struct ToolCommands {
    ToolType tool;
    UINT select;
    UINT configure;
};

// The table order decides the order of PictureCompanions after the current tool.
constexpr ToolCommands kTools[] = {
    {TOOL_NOVA, ID_NOVA, ID_CONFIG_NOVA},         {TOOL_NEUTRON_STAR, ID_NEUTRON_STAR, ID_CONFIG_NEUTRON_STAR},
    {TOOL_SOL, ID_SOL, ID_CONFIG_SOL},            {TOOL_PEN, ID_PEN, ID_CONFIG_PEN},
    {TOOL_BLACK_HOLE, ID_BLACK_HOLE, ID_CONFIG_BLACK_HOLE}, {TOOL_TRIANGLE, ID_TRIANGLE, ID_CONFIG_TRIANGLE},
    {TOOL_BUCKET, ID_BUCKET, ID_CONFIG_BUCKET},
};

}  // namespace

CMainFrame::CMainFrame() {
    MapMessage(WM_SHOW_WELCOME, [](WPARAM, LPARAM) {
        CWelcomeDlg welcome;
        welcome.DoModal();
        return LRESULT{0};
    });
    for (const ToolCommands& tool : kTools) {
        // The entry is captured by value, so each command keeps its own tool.
        MapCommand(tool.select, [this, tool] { SelectTool(tool.tool); });
        MapCommand(tool.configure, [this, tool] { ConfigureTool(tool.tool); });
        // The select command is checked only for the current tool.
        MapUpdateCommandUI(tool.select, [this, tool](CCmdUI* ui) {
            ui->Enable();
            ui->SetCheck(m_nToolType == tool.tool ? 1 : 0);
        });
    }
    MapCommand(ID_IMAGE_PROPERTIES, [] {
        CFilePropertiesDlg dialog;
        dialog.DoModal();
    });
}

bool CMainFrame::CreateStatusBar() {
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kStatusIndicators, static_cast<int>(std::size(kStatusIndicators)))) {
        return false;
    }
    // The six placeholder texts go into panes 0 to 5 in order.
    const QString initialTexts[] = {QStringLiteral("x = ?"),   QStringLiteral("y = ?"),
                                    QStringLiteral("palette index( PI ) = ?"), QStringLiteral("red = ?"),
                                    QStringLiteral("green = ?"), QStringLiteral("blue = ?")};
    for (int i = 0; i < static_cast<int>(std::size(initialTexts)); ++i) m_wndStatusBar.SetPaneText(i, initialTexts[i]);
    return true;
}

BOOL CMainFrame::DestroyWindow() {
    // The tool settings windows go first and keep their placement and settings.
    for (std::unique_ptr<CNova>& window : m_toolWindows) window.reset();
    return CPaletteFrame::DestroyWindow();
}

CPalette* CMainFrame::GetDocPalette() const {
    const CCorvane_paintDoc* document = GetPaintDocument();
    return document ? document->m_pPalette.get() : nullptr;
}

// Visible tool windows, the current tool's first, each listed once: with Pen current and the Pen
// and Nova windows visible, the result is Pen then Nova; hidden or never made windows are left
// out.
std::vector<CWnd*> CMainFrame::PictureCompanions() const {
    std::vector<CWnd*> windows;
    const auto add = [&windows](CWnd* window) {
        if (window && window->IsWindowVisible() && std::find(windows.begin(), windows.end(), window) == windows.end()) {
            windows.push_back(window);
        }
    };
    add(GetToolWindow(m_nToolType));
    for (const ToolCommands& tool : kTools) add(GetToolWindow(tool.tool));
    return windows;
}

CNova* CMainFrame::GetToolWindow(ToolType tool) const {
    const auto index = static_cast<std::size_t>(tool);
    // A tool past the vector's end, or whose window was never made, gives null.
    return index < m_toolWindows.size() ? m_toolWindows[index].get() : nullptr;
}

const wchar_t* CMainFrame::GetSettingsKey() const { return ShellSettingsKey(); }

void CMainFrame::ShowHelp(DWORD context) { ShowHelpContext(context); }

int CMainFrame::RunFileDialog(CFileDialog& dialog) { return DoModalFileDialog(dialog); }

const CDib8Bit* CMainFrame::GetDocImage() const {
    const CCorvane_paintDoc* document = GetPaintDocument();
    return document ? document->m_pImage.get() : nullptr;
}

void CMainFrame::RebuildFillPatterns() {
    // Only Triangle and Bucket have fill patterns; the same pair alone gives a scratch DIB below.
    for (const ToolType tool : {TOOL_TRIANGLE, TOOL_BUCKET}) {
        if (CNova* window = GetToolWindow(tool)) window->RefreshPattern();
    }
}

CDib* CMainFrame::GetToolScratchDib(ToolType tool) {
    CNova* window = tool == TOOL_TRIANGLE || tool == TOOL_BUCKET ? GetToolWindow(tool) : nullptr;
    return window ? window->GetPatternScratch() : nullptr;
}

CNovaDib* CMainFrame::GetToolDib(ToolType tool) const {
    CNova* window = GetToolWindow(tool);
    return window ? window->GetStamp() : nullptr;
}

CNovaDib* CMainFrame::GetCurrentStamp() const {
    // Only the four stamp tools give a stamp; Pen, Triangle and Bucket give null even with a
    // window.
    const bool stampTool = m_nToolType == TOOL_NOVA || m_nToolType == TOOL_NEUTRON_STAR || m_nToolType == TOOL_SOL ||
                           m_nToolType == TOOL_BLACK_HOLE;
    CNova* window = GetToolWindow(m_nToolType);
    return stampTool && window ? window->GetStamp() : nullptr;
}

// The outputs are cleared first, so without a Pen window the caller gets two nulls.
void CMainFrame::GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work) const {
    *brush = nullptr;
    *work = nullptr;
    if (CNova* window = GetToolWindow(TOOL_PEN)) window->GetPenBrushDibs(brush, work);
}

// Always succeeds; it only drops the view's pending vertices.
bool CMainFrame::BeginFullScreen() {
    // Triangle corners or a straight line begun in the view are dropped.
    if (CCorvane_paintView* view = GetPaintView()) view->m_nVertices = 0;
    return true;
}

void CMainFrame::DropPendingVertices(ToolType tool) {
    // Triangle corners or a straight Pen line begun with another tool are dropped.
    CCorvane_paintView* view = GetPaintView();
    // Choosing the tool already in use keeps its pending vertices; the view is repainted only when
    // some were dropped.
    if (tool == m_nToolType || !view) return;
    const bool pending = view->m_nVertices != 0;
    view->m_nVertices = 0;
    if (pending) view->Invalidate(TRUE);
}

void CMainFrame::SelectTool(ToolType tool) {
    DropPendingVertices(tool);
    m_nToolType = tool;
    // The slot is taken by reference, so creating the window fills the frame's own entry.
    std::unique_ptr<CNova>& window = m_toolWindows[static_cast<std::size_t>(tool)];
    // An existing window keeps its visibility; a new one starts hidden and holds the tool's
    // stamp, brush or pattern for the view.
    if (window) return;
    window = std::make_unique<CNova>(tool, *this);
    // FALSE makes the window hidden; on failure the slot is emptied so a later selection tries
    // again.
    if (!window->CreateToolWindow(this, FALSE)) {
        window.reset();
        return;
    }
    // The frame's widget is activated again once the new window is made.
    if (GetWidget()) GetWidget()->activateWindow();
}

void CMainFrame::ConfigureTool(ToolType tool) {
    DropPendingVertices(tool);
    m_nToolType = tool;
    std::unique_ptr<CNova>& window = m_toolWindows[static_cast<std::size_t>(tool)];
    if (window) {
        window->ShowWindow(SW_SHOWNORMAL);
        if (window->GetWidget()) window->GetWidget()->activateWindow();
        return;
    }
    window = std::make_unique<CNova>(tool, *this);
    // TRUE shows the new window; a failed creation empties the slot as in SelectTool.
    if (!window->CreateToolWindow(this, TRUE)) window.reset();
}
