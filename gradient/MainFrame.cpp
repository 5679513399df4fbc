/*
 * The main window. OnCreate places the window, reads the switches from the settings and then
 * builds the toolbar, the status bar, the ribbon bar and the three channel dialogs, and any
 * failure stops the creation. The handlers mapped in the constructor flip the three switches, show
 * or hide the channel dialogs, copy the gradient to the clipboard and rotate the ribbon. The
 * switches steer the view's palette paths through UpdateAllViews, and the view reads them straight
 * from the frame. Closing follows a fixed order: OnClose keeps the dialogs' places and the default
 * parameter file, and DestroyWindow then writes the placement and the switches.
 */
#include "gradient/MainFrame.h"

#include "gradient/HueRampSettings.h"
#include "gradient/Hue_rampDoc.h"
#include "gradient/Hue_rampView.h"
#include "lib/image/Dib24Bit.h"
#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/palette/DockBarBeside.h"
#include "lib/palette/Launchers.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellHelp.h"
#include "lib/system/WindowHelpers.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/WindowFrame.h"
#include "platform/win/SpecialFolders.h"

#include <algorithm>
#include <optional>

namespace {

// Default frame height at 96 dots per inch; PlaceWindow scales it, so 144 dots per inch gives 315.
constexpr int kDefaultFrameHeight = 210;
constexpr int kDefaultFrameMargin = 20;
// A single indicator makes a status bar with one pane, which is why kColorPane is 0.
constexpr UINT kStatusIndicators[] = {ID_INDICATOR_COLOR};

std::optional<DWORD> ReadSetting(const wchar_t* name) {
    DWORD value = 0;
    // Any failed read, such as a value not yet written, counts as absent, and the caller then
    // keeps its defaults.
    if (RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

// The result is ignored; a setting that could not be written is read as absent next time.
void WriteSetting(const wchar_t* name, DWORD value) { RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, value); }

}  // namespace

UINT GradientToolbarForDpi(int dotsPerInch) {
    // The highest threshold reached picks the resource: 150 dots per inch gives 130, and 96 gives
    // 128.
    if (dotsPerInch >= 192) return 131;
    if (dotsPerInch >= 144) return 130;
    if (dotsPerInch >= 120) return 129;
    return 128;
}

void PlaceFrameBottomCentre(int width, int height, RECT* out) {
    const RECT work = ScreenMetrics::Current().WorkArea();
    // Centred on the work area: for a work area from 0 to 1920 and a width of 1900, left is 960 -
    // 950 = 10 and right is 1910.
    out->left = (work.left + work.right) / 2 - width / 2;
    out->right = out->left + width;
    out->bottom = work.bottom;
    out->top = work.bottom - height;
}

std::filesystem::path DefaultParameterFile() {
    const std::filesystem::path local = GetSpecialFolderPath(SpecialFolder::LocalAppData);
    // Callers test the path for empty before using it.
    return local.empty() ? local : local / "Quillon" / "def.hrpparms";
}

void ShowHueRampHelp() { ShowHelpContext(kHueRampHelpContext); }

CMainFrame::CMainFrame() {
    MapCommand(ID_LOCK_PALETTE_TO_WINDOW, [this] { OnLockPaletteToWindow(); });
    MapUpdateCommandUI(ID_LOCK_PALETTE_TO_WINDOW, [this](CCmdUI* ui) { OnUpdateLockPaletteToWindow(ui); });
    MapCommand(ID_SYMMETRIC_PALETTE, [this] { OnSymmetricPalette(); });
    MapUpdateCommandUI(ID_SYMMETRIC_PALETTE, [this](CCmdUI* ui) { OnUpdateSymmetricPalette(ui); });
    MapCommand(ID_LAUNCH_PALETTE_HOLDER, [this] { OnLaunchPaletteHolder(); });
    MapCommand(ID_EXPORT_PALETTE, [this] { OnExportPalette(); });
    MapUpdateCommandUI(ID_EXPORT_PALETTE, [this](CCmdUI* ui) { OnUpdateExportPalette(ui); });
    MapCommand(ID_RED_PARMS, [this] { OnRedParms(); });
    MapUpdateCommandUI(ID_RED_PARMS, [this](CCmdUI* ui) { OnUpdateRedParms(ui); });
    MapCommand(ID_GREEN_PARMS, [this] { OnGreenParms(); });
    MapUpdateCommandUI(ID_GREEN_PARMS, [this](CCmdUI* ui) { OnUpdateGreenParms(ui); });
    MapCommand(ID_BLUE_PARMS, [this] { OnBlueParms(); });
    MapUpdateCommandUI(ID_BLUE_PARMS, [this](CCmdUI* ui) { OnUpdateBlueParms(ui); });
    MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapCommand(ID_HELP_TOPICS, [this] { OnHelpTopics(); });
    MapNotify(UDN_DELTAPOS, IDC_RIBBON_SPIN,
              [this](NMHDR* header, LRESULT* result) { OnRibbonSpinDelta(header, result); });
}

CMainFrame::~CMainFrame() = default;

CWaveFormParmDlg* CMainFrame::GetChannelDialog(int channel) const {
    switch (channel) {
    case kRedChannel: return m_pRedDlg.get();
    case kGreenChannel: return m_pGreenDlg.get();
    case kBlueChannel: return m_pBlueDlg.get();
    // Any index outside 0 to 2 gives null, and GetWaveformChannel passes this on to the document.
    default: return nullptr;
    }
}

CHue_rampDoc* CMainFrame::GetGradientDocument() const { return dynamic_cast<CHue_rampDoc*>(GetActiveDocument()); }

CHue_rampView* CMainFrame::GetGradientView() const { return dynamic_cast<CHue_rampView*>(GetActiveView()); }

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // The window is placed before the bars are built.
    PlaceWindow();
    // The window manager's title bar and borders come with the first showing.
    WhenFramed(*this, [this] { KeepFrameOnDesktop(this); });
    // Read before the bars exist; the view reads the switches only when it updates.
    ReadSwitches();

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               {}, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(GradientToolbarForDpi(ScreenMetrics::Current().LogicalDpi()))) {
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kStatusIndicators, static_cast<int>(std::size(kStatusIndicators)))) {
        return -1;
    }
    // The pane starts with the unknown readout, until the mouse first moves over the view.
    m_wndStatusBar.SetPaneText(kColorPane, CHue_rampView::kUnknownReadout);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    if (!m_wndRibbonBar.Create(this, IDD_RIBBON_BAR_GRADIENT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_GRADIENT)) {
        return -1;
    }
    m_wndRibbonBar.SetWindowText(QStringLiteral("Hue Ramp Palette"));
    m_wndRibbonBar.EnableDocking(CBRS_ALIGN_ANY);
    // The frame passes itself as the user value, which the static callback casts back.
    m_wndRibbonBar.m_ribbon.m_pfnChanged = &CMainFrame::OnRibbonPaletteChanged;
    m_wndRibbonBar.m_ribbon.m_pChangedUser = this;
    DockControlBar(&m_wndRibbonBar);
    DockBarBeside(this, &m_wndRibbonBar, &m_wndToolBar);

    std::unique_ptr<CWaveFormParmDlg>* dialogs[kChannelCount] = {&m_pRedDlg, &m_pGreenDlg, &m_pBlueDlg};
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto dialog = std::make_unique<CWaveFormParmDlg>(this, channel);
        // A dialog is moved into its member only after Create succeeds, so each member is either
        // null or a created dialog.
        if (!dialog->Create(CWaveFormParmDlg::kTemplateId, this)) return -1;
        *dialogs[channel] = std::move(dialog);
    }
    return 0;
}

void CMainFrame::PlaceWindow() {
    const std::optional<DWORD> left = ReadSetting(L"left");
    const std::optional<DWORD> top = ReadSetting(L"top");
    const std::optional<DWORD> width = ReadSetting(L"width");
    const std::optional<DWORD> height = ReadSetting(L"height");
    // Stored as DWORDs: left and top may be negative on a desktop left of or above the main screen.
    const std::optional<RECT> stored = left && top && width && height
                                           ? StoredRectOntoDesktop(static_cast<LONG>(*left), static_cast<LONG>(*top),
                                                                   static_cast<LONG>(*width), static_cast<LONG>(*height))
                                           : std::nullopt;
    // Only a stored placement with all four values is used; otherwise the default band is built.
    if (stored) {
        MoveWindow(*stored);
        return;
    }
    const ScreenMetrics& screen = ScreenMetrics::Current();
    const RECT work = screen.WorkArea();
    RECT rect{};
    // Example: a work area 1920 wide at 96 dots per inch gives a band 1900 wide and 210 high along
    // the bottom.
    PlaceFrameBottomCentre(work.right - work.left - kDefaultFrameMargin, screen.LogicalDpi() * kDefaultFrameHeight / 96,
                           &rect);
    MoveWindow(rect);
}

void CMainFrame::ReadSwitches() {
    const struct {
        const wchar_t* name;
        BYTE* flag;
    } switches[] = {{L"exportPaletteFlag", &m_bExportPalette},
                    {L"lockPaletteToClientAreaFlag", &m_bLockPaletteToClientArea},
                    {L"mirroredPaletteFlag", &m_bMirroredPalette}};
    for (const auto& entry : switches) {
        // Any nonzero stored value turns a switch on; a missing value keeps the member's default
        // (lock on, mirror off, export on).
        if (const std::optional<DWORD> value = ReadSetting(entry.name)) *entry.flag = *value != 0 ? 1 : 0;
    }
}

BOOL CMainFrame::DestroyWindow() {
    // Returns FALSE and writes no settings when there is no window.
    if (!GetWidget()) return FALSE;
    // The placement and switches, and the positions of the dialogs that close with the frame.
    const RegistryWriteBatch batch;
    WriteSetting(L"MaximizedFlag", IsZoomed() ? 1 : 0);
    // The same screen coordinates in which PlaceWindow puts the window back.
    const RECT normal = GetNormalRect();
    // A negative left survives the DWORD round trip: -10 is written as 4294967286 and read back as
    // -10 by PlaceWindow's cast.
    WriteSetting(L"left", static_cast<DWORD>(normal.left));
    WriteSetting(L"top", static_cast<DWORD>(normal.top));
    WriteSetting(L"width", static_cast<DWORD>(normal.right - normal.left));
    WriteSetting(L"height", static_cast<DWORD>(normal.bottom - normal.top));
    WriteSetting(L"exportPaletteFlag", m_bExportPalette ? 1 : 0);
    WriteSetting(L"lockPaletteToClientAreaFlag", m_bLockPaletteToClientArea ? 1 : 0);
    WriteSetting(L"mirroredPaletteFlag", m_bMirroredPalette ? 1 : 0);
    return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnClose() {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (const CWaveFormParmDlg* dialog = GetChannelDialog(channel)) dialog->SaveDialogPosition();
    }
    // Cancelled while the view's window still exists.
    if (CHue_rampView* view = GetGradientView()) view->CancelMouseTracking();
    if (CHue_rampDoc* document = GetGradientDocument()) {
        const std::filesystem::path path = DefaultParameterFile();
        std::error_code error;
        // The error code keeps a folder that cannot be made from throwing; the save then fails and
        // the normal prompt follows.
        if (!path.empty()) std::filesystem::create_directories(path.parent_path(), error);
        // An untitled document is kept in the default file; only when that failed is the user
        // asked to save it, so that nothing is lost silently.
        const bool kept = !path.empty() && document->SaveParameters(path);
        // Only an untitled document is marked clean. A titled one that was changed still asks
        // before it closes.
        if (kept && document->GetPathName().empty()) document->SetModifiedFlag(FALSE);
    }
    // Comes last, so that any prompt it shows follows the default file being written.
    CFrameWnd::OnClose();
}

void CMainFrame::SetRibbonPalette(const LOGPALETTE* palette) {
    m_wndRibbonBar.m_ribbon.SetPalette(palette);
    // Erases the background, so that a shorter palette leaves no old colours behind.
    m_wndRibbonBar.m_ribbon.Invalidate(TRUE);
}

void CMainFrame::ExportPalette(const LOGPALETTE* palette) {
    CHue_rampDoc* document = GetGradientDocument();
    // Writes nothing while the document has not joined the exchange or export is off.
    if (!document || !document->m_pPaletteShare || !m_bExportPalette) return;
    DWORD counter = 0;
    // The counter that the call fills in is not used; all 256 entries are offered starting from 0.
    document->m_pPaletteShare->WritePalette(palette, &counter, 0, kMaxPaletteEntries);
}

int CMainFrame::OnRibbonPaletteChanged(void* user) {
    auto* frame = static_cast<CMainFrame*>(user);
    CHue_rampDoc* document = frame ? frame->GetGradientDocument() : nullptr;
    if (!document) return 0;
    // The rotated palette would otherwise be replaced at the next update of the view.
    frame->m_bLockPaletteToClientArea = 0;
    document->m_logPalette = frame->m_wndRibbonBar.m_ribbon.GetLogPalette();
    frame->ExportPalette(&document->m_logPalette);
    // Returns 0 on every path.
    return 0;
}

void CMainFrame::OnLockPaletteToWindow() {
    m_bLockPaletteToClientArea = m_bLockPaletteToClientArea ? 0 : 1;
    CHue_rampDoc* document = GetGradientDocument();
    // Turning the lock on resamples at once through the view's OnUpdate. Turning it off leaves the
    // current palette as it is.
    if (m_bLockPaletteToClientArea && document) document->UpdateAllViews(nullptr);
}

void CMainFrame::OnSymmetricPalette() {
    m_bMirroredPalette = m_bMirroredPalette ? 0 : 1;
    CHue_rampDoc* document = GetGradientDocument();
    // Unlocked, the new setting waits for the next line dragged.
    if (m_bLockPaletteToClientArea && document) document->UpdateAllViews(nullptr);
}

void CMainFrame::OnExportPalette() {
    // Turning export off only stops later exports.
    m_bExportPalette = m_bExportPalette ? 0 : 1;
    if (!m_bExportPalette) return;
    // Turning it on sends the ribbon's current palette at once, so the exchange does not wait for
    // the next change.
    ExportPalette(&m_wndRibbonBar.m_ribbon.GetLogPalette());
    LaunchSwatchPicker();
}

void CMainFrame::OnUpdateLockPaletteToWindow(CCmdUI* ui) { UpdateSwitch(ui, m_bLockPaletteToClientArea); }

void CMainFrame::OnUpdateSymmetricPalette(CCmdUI* ui) { UpdateSwitch(ui, m_bMirroredPalette); }

void CMainFrame::OnUpdateExportPalette(CCmdUI* ui) { UpdateSwitch(ui, m_bExportPalette); }

void CMainFrame::UpdateSwitch(CCmdUI* ui, BYTE on) {
    ui->Enable();
    ui->SetCheck(on ? 1 : 0);
}

void CMainFrame::OnLaunchPaletteHolder() { LaunchSwatchPicker(); }

void CMainFrame::OnRedParms() { ToggleChannelDialog(kRedChannel); }

void CMainFrame::OnGreenParms() { ToggleChannelDialog(kGreenChannel); }

void CMainFrame::OnBlueParms() { ToggleChannelDialog(kBlueChannel); }

void CMainFrame::OnUpdateRedParms(CCmdUI* ui) { UpdateChannelDialog(ui, kRedChannel); }

void CMainFrame::OnUpdateGreenParms(CCmdUI* ui) { UpdateChannelDialog(ui, kGreenChannel); }

void CMainFrame::OnUpdateBlueParms(CCmdUI* ui) { UpdateChannelDialog(ui, kBlueChannel); }

void CMainFrame::ToggleChannelDialog(int channel) {
    CWaveFormParmDlg* dialog = GetChannelDialog(channel);
    if (!dialog) return;
    // Shows a hidden dialog and hides a shown one.
    dialog->ShowWindow(dialog->IsWindowVisible() ? SW_HIDE : SW_SHOWNORMAL);
}

void CMainFrame::UpdateChannelDialog(CCmdUI* ui, int channel) const {
    ui->Enable();
    // A missing dialog leaves the check as it is.
    if (const CWaveFormParmDlg* dialog = GetChannelDialog(channel)) ui->SetCheck(dialog->IsWindowVisible());
}

void CMainFrame::OnHelpTopics() { ShowHueRampHelp(); }

void CMainFrame::OnEditCopy() {
    CHue_rampDoc* document = GetGradientDocument();
    CHue_rampView* view = GetGradientView();
    if (!document || !view || !document->m_pGradient || document->m_pGradient->IsEmpty()) return;
    const CDib24Bit& gradient = *document->m_pGradient;
    RECT client{};
    view->GetClientRect(&client);
    // Copies what the view shows: no wider than the gradient or the client area, and as high as
    // the client area.
    const int width = std::min<int>(gradient.GetSize().cx, client.right - client.left);
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    CDib24Bit picture;
    // A nonzero result means the picture could not be made, and nothing is copied.
    if (picture.CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr) != 0) return;
    // Every row of the gradient is the same: its first one, as often as the view is high.
    for (int y = 0; y < height; ++y) picture.Blt(0, y, width, 1, &gradient, 0, 0);
    GlobalBlock block = CDib::CopyPackedDib(picture.GetPackedDib());
    // A block that could not be made, or a clipboard that will not open, leaves the clipboard
    // unchanged.
    if (block.IsNull() || !OpenClipboard(this)) return;
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
}

void CMainFrame::OnRibbonSpinDelta(NMHDR* header, LRESULT* result) {
    // Rotates by the spin's delta, so a faster spin moves the colours further.
    m_wndRibbonBar.m_ribbon.RotatePalette(reinterpret_cast<NMUPDOWN*>(header)->iDelta, false);
    m_wndRibbonBar.m_ribbon.Invalidate(TRUE);
    *result = 0;
}
