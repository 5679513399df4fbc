/*
 * Runs the settings window of one painting tool: it builds the tool's stamp or fill pattern from
 * the side bar's controls and keeps that stamp in step as the controls change. The kTools row
 * picked by the tool type gives the window's title, default place and size, side bar, help context
 * and the values used when the registry has none. OnCreate builds the bar and places the window,
 * then LoadSettings fills the controls, but only once a document palette exists. SizeChanged
 * retries the load and rebuilds the stamp at the window's size, while a fill tool's pattern takes
 * the document's size. Control handlers either shift, refade or rebuild the stamp in place, and
 * OnDestroy writes back the values the stamp was last built with.
 */
#include "paint/tools/Nova.h"

#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "lib/system/WindowHelpers.h"
#include "paint/tools/BlackHoleDib.h"
#include "paint/tools/BucketFillDib.h"
#include "paint/tools/NebulaDib.h"
#include "paint/tools/PenStroke.h"
#include "paint/tools/SolDib.h"
#include "paint/tools/SquiggleDib.h"
#include "paint/tools/TriangleFillDib.h"
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/win/MulDiv.h"

#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// The smallest side a stamp is built with, and the least width the stamp area keeps beside the
// side bar.
constexpr int kMinStampSize = 40;
// The widths and heights in kTools are given at this resolution; DefaultRect scales them to the
// screen's.
constexpr int kDefaultDpi = 96;

// One tool's fixed data: prefix starts its registry value names, left is the default window's x,
// width and height are in 96-dpi units, and sideBar is both the bar's template and its id.
struct ToolInfo {
    ToolType type;
    const wchar_t* prefix;
    const char* title;
    int left;
    int width;
    int height;
    UINT sideBar;
    int helpContext;
    // The tool's values when the store has none; only those the tool stores are read.
    int phase;
    int exploding;
    int zoom;
    int extra;
    int pattern;
};

// The default top edge shared by every tool window.
constexpr int kTop = 250;
// Columns after the help context are the defaults for phase, exploding, zoom, extra and pattern.
// The Pen's extra 6 is its brush radius and the Neutron Star's extra 0 its fade. The Pen's
// exploding 0 selects Backward.
constexpr ToolInfo kTools[] = {
    {TOOL_NOVA, L"nova", "Configure Nova", 10, 390, 300, IDD_SIDEBAR_STAMPS, 1002, 1, 1, 5, 0, 1},
    {TOOL_NEUTRON_STAR, L"nebula", "Configure Neutron Star", 20, 390, 370, IDD_SIDEBAR_STAMPS, 1003, 1, 1, 1, 0, 1},
    {TOOL_SOL, L"sol", "Configure Solar Star", 30, 390, 300, IDD_SIDEBAR_STAMPS, 1004, 1, 1, 6, 0, 1},
    {TOOL_PEN, L"squiggle", "Configure Pen", 40, 440, 400, IDD_SIDEBAR_PEN, 1006, 1, 0, 15, 6, 1},
    {TOOL_BLACK_HOLE, L"black_hole", "Configure Black (sometimes) Hole", 50, 440, 400, IDD_SIDEBAR_STAMPS, 1005, 1, 1,
     1, 1, 1},
    {TOOL_TRIANGLE, L"triangle", "Configure Triangle", 60, 390, 370, IDD_SIDEBAR_FILLS, 1012, 1, 1, 1, 0, 4},
    {TOOL_BUCKET, L"bucket", "Configure Bucket", 70, 390, 370, IDD_SIDEBAR_FILLS, 1013, 1, 1, 1, 0, 5},
};

// A type the table lacks gets the first row, so callers always receive a row and never a null.
const ToolInfo& Info(ToolType toolType) {
    const auto found = std::find_if(std::begin(kTools), std::end(kTools),
                                    [toolType](const ToolInfo& info) { return info.type == toolType; });
    return found != std::end(kTools) ? *found : kTools[0];
}

// Only these two build a pattern list and a document-sized pattern instead of a window-sized
// stamp.
bool IsFillTool(ToolType toolType) { return toolType == TOOL_TRIANGLE || toolType == TOOL_BUCKET; }

// The tools whose phase, direction and zoom are kept.
bool StoresStampValues(ToolType toolType) {
    // The Black Hole and the fill tools are absent, so SaveSettings writes no direction for them.
    return toolType == TOOL_NOVA || toolType == TOOL_NEUTRON_STAR || toolType == TOOL_SOL || toolType == TOOL_PEN;
}

// For example TOOL_SOL with L"_zoom_factor" gives L"sol_zoom_factor".
std::wstring ValueName(ToolType toolType, const wchar_t* suffix) {
    return std::wstring(Info(toolType).prefix) + suffix;
}

}  // namespace

CNova::CNova(ToolType toolType, ToolWindowHost& host) : m_toolType(toolType), m_host(host) {
    MapCommand(ID_TOOL_WINDOW_CLOSE, [this] { ShowWindow(SW_HIDE); });
    MapCommand(ID_HELP, [] { RunAppHelp(); });
    MapCommand(IDC_EXPLODE, [this] { OnDirection(true); });
    MapCommand(IDC_IMPLODE, [this] { OnDirection(false); });
    MapCommand(IDC_STRAIGHT_LINE, [this] { OnPenOption(IDC_STRAIGHT_LINE); });
    MapCommand(IDC_SOLID_COLOR, [this] { OnPenOption(IDC_SOLID_COLOR); });
    MapCommand(IDC_ERASER, [this] { OnPenOption(IDC_ERASER); });
    MapCommand(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
    MapCommand(IDC_PATTERN, [this] { OnPatternChange(); });
    MapCommand(IDC_BROWSE, [this] { OnBrowse(); });
    // Browse and the file-name box are enabled only while a fill tool has its image-file pattern
    // selected.
    MapUpdateCommandUI(IDC_BROWSE, [this](CCmdUI* ui) {
        const bool imageFile =
            IsFillTool(m_toolType) && m_wndSideBar.GetSelectedPattern() == ImageFilePatternId(m_toolType);
        ui->Enable(imageFile ? TRUE : FALSE);
        if (CEdit* file = m_wndSideBar.GetPatternFile()) file->EnableWindow(imageFile ? TRUE : FALSE);
    });
}

// Destroying the window here still runs OnDestroy, which saves the settings.
CNova::~CNova() {
    if (GetWidget()) DestroyWindow();
}

// On a failed read *value is left untouched and false is returned, so a caller's default stands.
bool CNova::ReadSetting(const wchar_t* suffix, int* value) const {
    DWORD stored = static_cast<DWORD>(*value);
    if (RegReadDword(HKEY_CURRENT_USER, m_host.GetSettingsKey(), ValueName(m_toolType, suffix).c_str(), &stored) !=
        ERROR_SUCCESS) {
        return false;
    }
    *value = static_cast<int>(stored);
    return true;
}

// A negative value is written as its 32-bit pattern; ReadSetting's cast back to int restores it.
void CNova::WriteSetting(const wchar_t* suffix, int value) const {
    RegWriteDword(HKEY_CURRENT_USER, m_host.GetSettingsKey(), ValueName(m_toolType, suffix).c_str(),
                  static_cast<DWORD>(value));
}

QString CNova::Title(ToolType toolType) { return QString::fromLatin1(Info(toolType).title); }

// Example: the Bucket at 144 dpi gives {70, 250, 70 + 585, 250 + 555}. A dpi of zero or below
// counts as 96.
RECT CNova::DefaultRect(ToolType toolType, int dotsPerInch) {
    const ToolInfo& info = Info(toolType);
    const int dpi = dotsPerInch > 0 ? dotsPerInch : kDefaultDpi;
    return {info.left, kTop, info.left + MulDiv(info.width, dpi, kDefaultDpi),
            kTop + MulDiv(info.height, dpi, kDefaultDpi)};
}

BOOL CNova::CreateToolWindow(CWnd* owner, BOOL visible) {
    const DWORD style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
    return Create({}, Title(m_toolType), style, DefaultRect(m_toolType, ScreenMetrics::Current().LogicalDpi()), owner,
                  0);
}

BOOL CNova::Create(const QString& className, const QString& windowName, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id) {
    // The frame's creation runs OnCreate, so the bar and settings exist before SizeChanged below.
    if (!CFrameWnd::Create(className, windowName, style, rect, parent, id)) return FALSE;
    // A hidden window is told of no size, yet its tool draws with its stamp from the start.
    SizeChanged();
    return TRUE;
}

// The order matters. The bar must exist before the layout measures it, and the layout sets the
// minimum size before the stored placement is applied.
int CNova::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    const UINT sideBar = Info(m_toolType).sideBar;
    if (!m_wndSideBar.Create(this, sideBar, CBRS_LEFT, sideBar)) return -1;
    // The names go in before the layout, which takes the width of a bar that shows them whole.
    m_wndSideBar.FillPatternList(m_toolType, Info(m_toolType).pattern);
    RecalcLayout();
    PlaceFromSettings();
    LoadSettings();
    // Each time the application becomes active, the whole window is repainted.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, GetWidget(),
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) Invalidate(TRUE);
                     });
    return 0;
}

// All four stored values are needed; if any is missing, the window keeps the default rectangle it
// was created with.
void CNova::PlaceFromSettings() {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    if (!ReadSetting(L"_left", &left) || !ReadSetting(L"_top", &top) ||
        !ReadSetting(L"_width", &width) || !ReadSetting(L"_height", &height)) {
        return;
    }
    RECT desktop;
    GetDesktopRect(&desktop);
    // A size that no screen can show is a damaged value: the window stays where it was made.
    if (width <= 0 || height <= 0 || width > desktop.right - desktop.left || height > desktop.bottom - desktop.top) {
        qWarning("Tool window placement %d, %d, %d x %d is not usable; the default is kept", left, top, width, height);
        return;
    }
    RECT rect{};
    // When RectOnDesktop gives no rectangle for the stored place, the stored size is centred in
    // the work area instead.
    if (const std::optional<RECT> stored = RectOnDesktop(left, top, width, height)) {
        rect = *stored;
    } else {
        CenterRectInWorkArea(width, height, &rect);
    }
    MoveWindow(rect, TRUE);
}

// Moves the rectangle's left edge past the docked bar. A bar reporting zero width counts as 1000,
// and the rectangle always keeps at least one pixel of width. Without a bar the rectangle is
// unchanged.
void CNova::GetStampArea(RECT* rect) const {
    if (!m_wndSideBar.GetWidget()) return;
    const int barWidth = m_wndSideBar.GetDockedWidth();
    rect->left += barWidth != 0 ? barWidth : 1000;
    if (rect->left >= rect->right) rect->left = rect->right - 1;
}

void CNova::RecalcLayout(BOOL notify) {
    CFrameWnd::RecalcLayout(notify);
    // The minimum track sizes are worked out only once, the first time the bar exists, since later
    // layouts would find them non-zero.
    if (!m_wndSideBar.GetWidget() || m_nMinTrackWidth != 0 || m_nMinTrackHeight != 0) return;
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int barWidth = m_wndSideBar.GetDockedWidth();
    const int frameWidth = window.Width() - client.Width();
    const int frameHeight = window.Height() - client.Height();
    // Example: a 16-pixel frame and a 200-pixel bar give a least window width of 256, and a least
    // client width of 240.
    m_nMinTrackWidth = frameWidth + barWidth + kMinStampSize;
    // The bar's width, not its height: a short window shows the top of the bar.
    m_nMinTrackHeight = frameHeight + barWidth;
    GetWidget()->setMinimumSize(m_nMinTrackWidth - frameWidth, m_nMinTrackHeight - frameHeight);

    CRect grown = window;
    // Grows the window so the stamp area beside the bar is at least kMinStampSize wide, and the
    // client at least as tall as the bar is wide.
    if (client.Width() - barWidth < kMinStampSize) grown.right += kMinStampSize - (client.Width() - barWidth);
    if (client.Height() < barWidth) grown.bottom += barWidth - client.Height();
    if (!(grown == window)) MoveWindow(grown, TRUE);
}

// Zero without a document palette; stamps made then are built against a palette of no entries.
int CNova::PaletteEntries() const {
    const CPalette* palette = m_host.GetDocPalette();
    return palette ? palette->GetEntryCount() : 0;
}

// One stamp class per tool; the Black Hole takes no palette size, and an unknown type gives no
// stamp.
std::unique_ptr<CNovaDib> CNova::NewStamp() const {
    const int n = PaletteEntries();
    switch (m_toolType) {
    case TOOL_NOVA: return std::make_unique<CNovaDib>(n);
    case TOOL_NEUTRON_STAR: return std::make_unique<CNebulaDib>(n);
    case TOOL_SOL: return std::make_unique<CSolDib>(n);
    case TOOL_PEN: return std::make_unique<CSquiggleDib>(n, ScreenMetrics::Current().LogicalDpi());
    case TOOL_BLACK_HOLE: return std::make_unique<CBlackHoleDib>();
    case TOOL_TRIANGLE: return std::make_unique<CTriangleFillDib>(n);
    case TOOL_BUCKET: return std::make_unique<CBucketFillDib>(n);
    default: return nullptr;
    }
}

std::unique_ptr<CNovaDib> CNova::CreateStamp(BOOL onlyIfResized) {
    CRect area;
    GetClientRect(&area);
    GetStampArea(&area);
    // The stamp is square, its side the shorter side of the stamp area, but never below 40.
    const int size = std::max<int>(kMinStampSize, std::min(area.Width(), area.Height()));
    // With onlyIfResized an unchanged size returns null, which SizeChanged reads as nothing to
    // replace.
    if (onlyIfResized && size == m_nStampSize) return nullptr;
    // Recorded before the build, so a failed build at this size is not retried by a later resize.
    m_nStampSize = size;

    std::unique_ptr<CNovaDib> stamp = NewStamp();
    if (!stamp) return nullptr;
    const int phase = m_wndSideBar.GetPosition(IDC_PHASE, 1);
    // A bar without the explode button counts as exploding.
    const int exploding = m_wndSideBar.GetButton(IDC_EXPLODE) ? m_wndSideBar.IsChecked(IDC_EXPLODE) : 1;
    const int zoom = m_wndSideBar.GetPosition(IDC_ZOOM, 0);
    const int extra = m_wndSideBar.GetPosition(IDC_EXTRA, 1);
    // A failed build is kept as the stamp (it shows as empty) but never handed out for drawing.
    if (IsFillTool(m_toolType)) {
        const CSize document = DocumentSize();
        // The cast holds because NewStamp makes a CBucketFillDib, or a CTriangleFillDib derived
        // from it, for both fill tools.
        auto& pattern = static_cast<CBucketFillDib&>(*stamp);
        pattern.CreatePattern(m_wndSideBar.GetSelectedPattern(), document.cx, document.cy, phase, zoom,
                              std::filesystem::path(m_strFillPatternPath.toStdWString()));
        // A fresh scratch image of the new pattern's kind comes with every build.
        m_pPatternScratch = stamp->CreateCompatible(0, 0);
        if (m_toolType == TOOL_TRIANGLE) DrawPatternPreview(static_cast<CTriangleFillDib&>(pattern), size, document);
    } else if (m_toolType == TOOL_PEN) {
        static_cast<CSquiggleDib*>(stamp.get())
            ->BuildPenStamp(size, phase, exploding, zoom, extra, m_wndSideBar.IsChecked(IDC_STRAIGHT_LINE),
                            m_wndSideBar.IsChecked(IDC_SOLID_COLOR), m_wndSideBar.IsChecked(IDC_ERASER));
    } else if (m_toolType == TOOL_BLACK_HOLE) {
        // The Black Hole is built with fixed values, which is why SetControls hides its phase,
        // direction and zoom controls.
        stamp->BuildStamp(size, 0, 1, 0, 1);
    } else {
        // Only the Neutron Star reads extra, as its fade; the other stamps get 1.
        stamp->BuildStamp(size, phase, exploding, zoom, m_toolType == TOOL_NEUTRON_STAR ? extra : 1);
    }
    return stamp;
}

// The document image's size, or 0 x 0 for an empty image. Without a document palette or image, the
// screen's size is used so the pattern still has a size.
CSize CNova::DocumentSize() const {
    const CDib8Bit* image = m_host.GetDocImage();
    if (m_host.GetDocPalette() && image) return image->IsEmpty() ? CSize{0, 0} : image->GetSize();
    const SIZE screen = ScreenMetrics::Current().ScreenSize();
    return {screen.cx, screen.cy};
}

// Draws a sample triangle, centred in a document-sized preview, from the Triangle's pattern.
// Example: stamp 300 and document 800 x 600 give s = 148, so the corners are (252, 152), (548,
// 226) and (400, 448). An unbuilt pattern leaves the preview as created.
void CNova::DrawPatternPreview(CTriangleFillDib& pattern, int size, CSize document) {
    m_pPatternPreview = pattern.CreateCompatible(0, 0);
    auto* preview = static_cast<CDib8Bit*>(m_pPatternPreview.get());
    auto* work = static_cast<CDib8Bit*>(m_pPatternScratch.get());
    if (!preview || !work || !pattern.IsBuilt()) return;
    const int w = document.cx;
    const int h = document.cy;
    const int s = std::min({size, w, h}) / 2 - 2;
    const POINT a{w / 2 - s, h / 2 - s};
    const POINT b{w / 2 + s, h / 2 - s / 2};
    const POINT c{w / 2, h / 2 + s};
    // The erased triangle shows on the eraser's own colour.
    if (pattern.m_nFillPattern == CTriangleFillDib::kErase) {
        const BYTE eraserBackground = pattern.TransparentValue();
        preview->FillRectangle(0, 0, w, h, &eraserBackground);
    }
    // Only when the side sweep accepts the three corners is the triangle filled into the preview,
    // with the scratch image as work space.
    if (SideSweep(&pattern, pattern.m_nFillPattern, pattern.m_nColorPhaseAngle, pattern.m_nZoomFactor, &a, &b, &c) ==
        0) {
        TriangleFill(&pattern, preview, work, &a, &b, &c);
    }
}

// Unlike SizeChanged, this rebuilds even when the window size is unchanged, since the document may
// have changed.
void CNova::RefreshPattern() {
    if (!IsFillTool(m_toolType)) return;
    m_pStamp = CreateStamp(FALSE);
    Invalidate(TRUE);
}

CDib* CNova::GetPatternScratch() {
    if (!IsFillTool(m_toolType) || !m_pStamp) return nullptr;
    // Made on first demand from the current pattern, so it matches the pattern's kind.
    if (!m_pPatternScratch) m_pPatternScratch = m_pStamp->CreateCompatible(0, 0);
    return m_pPatternScratch.get();
}

CDib* CNova::GetPatternPreview() {
    // Created empty on demand when no build has made one yet.
    if (m_toolType == TOOL_TRIANGLE && !m_pPatternPreview && m_pStamp) {
        m_pPatternPreview = m_pStamp->CreateCompatible(0, 0);
    }
    return m_pPatternPreview.get();
}

// Only a failure of the image-file pattern is reported. Without a document palette, patterns stay
// unbuilt on purpose and are not counted as failures.
bool CNova::PatternFailed() const {
    const auto* pattern = dynamic_cast<const CBucketFillDib*>(m_pStamp.get());
    return pattern && !pattern->IsBuilt() && m_host.GetDocPalette() &&
           pattern->m_nFillPattern == ImageFilePatternId(m_toolType);
}

void CNova::ReportPatternFailure() const {
    AfxMessageBox(QStringLiteral("The fill pattern image \"%1\" could not be loaded, so the %2 cannot fill with it. "
                                 "Fill patterns are 8-bit palette pictures (GIF, PNG or BMP): please choose one with "
                                 "Browse.")
                      .arg(m_strFillPatternPath, m_toolType == TOOL_BUCKET ? QStringLiteral("Bucket")
                                                                           : QStringLiteral("Triangle")),
                  MB_ICONWARNING);
}

// Builds a throwaway stamp of the tool's kind just to ask for its zoom range. A fill pattern's
// range depends on its id, so the id is set first. A tool with no stamp kind gets 1..10.
ZoomLimits CNova::ZoomRangeOf(int patternId) const {
    const std::unique_ptr<CNovaDib> kind = NewStamp();
    if (!kind) return {1, 10};
    if (auto* pattern = dynamic_cast<CBucketFillDib*>(kind.get())) pattern->m_nFillPattern = patternId;
    return kind->ZoomRange();
}

// A stamp whose build failed stays stored for painting as empty, but is never handed to the tools.
CNovaDib* CNova::GetStamp() const { return m_pStamp && m_pStamp->IsBuilt() ? m_pStamp.get() : nullptr; }

void CNova::LoadSettings() {
    // Without a document palette, m_bSettingsLoaded stays false and SizeChanged tries again later.
    if (!m_host.GetDocPalette()) return;
    SetControls(ReadValues(), PaletteEntries());
    m_bSettingsLoaded = true;
    UpdateSideBar();
}

// Starts from the table's defaults and overwrites each with the stored value where one can be
// read; the Black Hole reads none. A fill tool also loads its image path, falling back to
// leaves1.gif in the documents folder.
CNova::Values CNova::ReadValues() {
    const ToolInfo& info = Info(m_toolType);
    Values values;
    if (StoresStampValues(m_toolType) || IsFillTool(m_toolType)) {
        values.phase = info.phase;
        values.zoom = info.zoom;
        ReadSetting(L"_color_phase_angle", &values.phase);
        ReadSetting(L"_zoom_factor", &values.zoom);
    }
    if (StoresStampValues(m_toolType)) {
        values.exploding = info.exploding;
        ReadSetting(L"_exploding_flag", &values.exploding);
    }
    if (m_toolType == TOOL_NEUTRON_STAR) {
        values.fade = info.extra;
        ReadSetting(L"_fade_percent", &values.fade);
    }
    if (m_toolType == TOOL_PEN) {
        values.brushRadius = info.extra;
        ReadSetting(L"_brush_radius", &values.brushRadius);
    }
    if (IsFillTool(m_toolType)) {
        values.pattern = info.pattern;
        ReadSetting(L"_fill_pattern", &values.pattern);
        wchar_t path[260];
        if (RegReadString(HKEY_CURRENT_USER, m_host.GetSettingsKey(), ValueName(m_toolType, L"_fill_pattern_filepath").c_str(),
                          path, sizeof(path)) == ERROR_SUCCESS) {
            m_strFillPatternPath = QString::fromWCharArray(path);
        } else {
            m_strFillPatternPath = QString::fromStdWString((GetCorvaneDocumentsFolder() / "leaves1.gif").wstring());
        }
    }
    return values;
}

void CNova::SetControls(const Values& values, int paletteEntries) {
    CNovaSideBar& bar = m_wndSideBar;
    const bool exploding = values.exploding != 0;
    if (CButton* explode = bar.GetButton(IDC_EXPLODE)) explode->SetCheck(exploding ? BST_CHECKED : BST_UNCHECKED);
    if (CButton* implode = bar.GetButton(IDC_IMPLODE)) implode->SetCheck(exploding ? BST_UNCHECKED : BST_CHECKED);
    if (m_toolType == TOOL_PEN) {
        bar.SetControlText(IDC_EXPLODE, QStringLiteral("Forward"));
        bar.SetControlText(IDC_IMPLODE, QStringLiteral("Backward"));
    }
    // The phase runs over 1..n-1; with 256 entries that is 1..255.
    bar.SetScrollBar(IDC_PHASE, 1, paletteEntries - 1, values.phase);
    bar.SetControlText(IDC_PHASE_LABEL, FormatPhaseDelay(bar.GetPosition(IDC_PHASE, 1), m_host.GetFramePeriodMs()));
    // A stored pattern the list does not have is taken as the list's first.
    bar.FillPatternList(m_toolType, values.pattern);
    const int pattern = bar.GetSelectedPattern();
    // Erasing takes no colour.
    if (CScrollBar* phase = bar.GetScrollBar(IDC_PHASE)) {
        // The Triangle's erase pattern draws no colour, so the phase bar is disabled for it.
        phase->EnableWindow(m_toolType == TOOL_TRIANGLE && pattern == CTriangleFillDib::kErase ? FALSE : TRUE);
    }

    // The tool's own stamp says which zoom factors it takes; a fill's pattern which it takes.
    const ZoomLimits zoom = ZoomRangeOf(pattern);
    bar.SetScrollBar(IDC_ZOOM, zoom.min, zoom.max, values.zoom);
    // The label shows the factor in use, which a stored value out of range is clamped to.
    bar.SetControlText(IDC_ZOOM_LABEL, ZoomLabel(bar.GetPosition(IDC_ZOOM, values.zoom)));
    if (m_toolType == TOOL_PEN) {
        // The Pen's brush radius runs 1..20; the Neutron Star's fade below runs 0..99, matching
        // its clamp.
        bar.SetScrollBar(IDC_EXTRA, 1, 20, values.brushRadius);
        bar.SetControlText(IDC_EXTRA_LABEL, QStringLiteral("Brush radius = %1").arg(bar.GetPosition(IDC_EXTRA, 1)));
    } else if (m_toolType == TOOL_NEUTRON_STAR) {
        bar.SetScrollBar(IDC_EXTRA, 0, 99, values.fade);
        bar.SetControlText(IDC_EXTRA_LABEL, QStringLiteral("Fade = %1%").arg(bar.GetPosition(IDC_EXTRA, 0)));
    }
    if (m_toolType == TOOL_PEN || m_toolType == TOOL_NEUTRON_STAR) {
        bar.ShowControl(IDC_EXTRA, true);
        bar.ShowControl(IDC_EXTRA_LABEL, true);
    }
    if (m_toolType == TOOL_BLACK_HOLE) {
        // These controls have no effect on the Black Hole's fixed build, so they are hidden.
        for (const UINT id :
             {IDC_PHASE, IDC_PHASE_LABEL, IDC_EXPLODE, IDC_IMPLODE, IDC_DIRECTION_GROUP, IDC_ZOOM, IDC_ZOOM_LABEL}) {
            bar.ShowControl(id, false);
        }
    }
    // The box shows only the file's name; the full path is kept in m_strFillPatternPath.
    if (CEdit* file = bar.GetPatternFile()) {
        file->SetWindowText(
            QString::fromStdWString(std::filesystem::path(m_strFillPatternPath.toStdWString()).filename().wstring()));
    }
}

QString CNova::ZoomLabel(int zoom) const {
    return (m_toolType == TOOL_PEN ? QStringLiteral("Speed Factor = %1") : QStringLiteral("Zoom Factor = %1"))
        .arg(zoom);
}

void CNova::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    SizeChanged();
}

void CNova::SizeChanged() {
    // Nothing is rebuilt while any window holds the mouse capture.
    if (CWnd::GetCapture()) return;
    if (!m_bSettingsLoaded) LoadSettings();
    // The bucket's pattern has the document's size, not the window's.
    if (m_toolType == TOOL_BUCKET && m_pStamp) return;
    if (std::unique_ptr<CNovaDib> stamp = CreateStamp(TRUE)) {
        m_pStamp = std::move(stamp);
        Invalidate(TRUE);
    }
}

// The new stamp replaces the old even when its build fails, after which GetStamp returns null.
void CNova::Rebuild() {
    m_pStamp = CreateStamp(FALSE);
    Invalidate(TRUE);
}

void CNova::OnClose() { ShowWindow(SW_HIDE); }

void CNova::UpdateSideBar() { m_wndSideBar.UpdateDialogControls(this); }

// OnPaint covers the whole client itself, so skipping the erase avoids a flash.
BOOL CNova::OnEraseBkgnd(CDC* /*dc*/) { return FALSE; }

// The Bucket shows its pattern's top-left at the client's top and white beyond. Other tools centre
// the shown image and fill the margins with the colour of the stamp's transparent index. Example:
// area x 200..500 by 0..300 and a 280 stamp give x = 210, y = 10.
void CNova::OnPaint() {
    CPaintDC dc(this);
    CPalette* palette = m_host.GetDocPalette();
    if (!m_pStamp || !palette) return;
    // The Triangle shows its pattern in a sample triangle.
    const CDib* shown = m_toolType == TOOL_TRIANGLE ? GetPatternPreview() : m_pStamp.get();
    PALETTEENTRY background{};
    // The colour of the stamp's transparent index, read from the document palette for the margins.
    palette->GetPaletteEntries(m_pStamp->TransparentValue(), 1, &background);
    CRect area;
    GetClientRect(&area);
    GetStampArea(&area);
    // The document palette is selected and realized so DIB_PAL_COLORS indices map to its colours,
    // and it is deselected on both return paths.
    CPalette* previous = dc.SelectPalette(palette, FALSE);
    dc.RealizePalette();

    const CSize size = shown && !shown->IsEmpty() ? shown->GetSize() : CSize{0, 0};
    const auto draw = [&](int x, int y) {
        if (size.cx == 0) return;
        dc.StretchDIBits(x, y, size.cx, size.cy, 0, 0, size.cx, size.cy, shown->GetPixelAddress(0, 0),
                         shown->GetDrawInfo(), DIB_PAL_COLORS, SRCCOPY);
    };
    const auto fillWith = [&](CBrush& brush, LONG left, LONG top, LONG right, LONG bottom) {
        const RECT rect{left, top, right, bottom};
        dc.FillRect(&rect, &brush);
    };
    if (m_toolType == TOOL_BUCKET) {
        // The pattern has the picture's size: its top-left corner shows, white beyond it.
        CBrush white(RGB(255, 255, 255));
        if (area.left + size.cx < area.right) fillWith(white, area.left + size.cx, area.top, area.right, area.bottom);
        if (size.cy < area.bottom) fillWith(white, area.left, size.cy, area.right, area.bottom);
        draw(area.left, 0);
        dc.SelectPalette(previous, FALSE);
        return;
    }
    const int x = area.left + (area.right - size.cx - area.left) / 2;
    const int y = (area.bottom - size.cy - area.top) / 2;
    draw(x, y);
    // The stamp stands on the colour of its own transparent index.
    CBrush margin(RGB(background.peRed, background.peGreen, background.peBlue));
    const auto fill = [&](LONG left, LONG top, LONG right, LONG bottom) { fillWith(margin, left, top, right, bottom); };
    if (x > area.left) fill(area.left, area.top, x, area.bottom);
    if (x + size.cx < area.right) fill(x + size.cx, area.top, area.right, area.bottom);
    if (y > area.top) fill(area.left, area.top, area.right, y);
    if (y + size.cy < area.bottom) fill(area.left, y + size.cy, area.right, area.bottom);
    dc.SelectPalette(previous, FALSE);
}

BOOL CNova::OnCommand(WPARAM wParam, LPARAM lParam) {
    const BOOL handled = CFrameWnd::OnCommand(wParam, lParam);
    // A choice in the pattern list changes which of the bar's controls may be used.
    UpdateSideBar();
    return handled;
}

// Only scroll bars of the side bar are handled. ScrollTarget turns the scroll code into a position
// within the bar's range, and an unchanged position does nothing.
void CNova::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    if (!bar || bar->GetParent() != &m_wndSideBar) return;
    int minPos = 0;
    int maxPos = 0;
    bar->GetScrollRange(&minPos, &maxPos);
    const int current = bar->GetScrollPos();
    const int target = ScrollTarget(code, static_cast<int>(position), current, minPos, maxPos);
    if (target == current) return;
    bar->SetScrollPos(target, TRUE);
    switch (bar->GetDlgCtrlID()) {
    case IDC_PHASE: OnPhaseChange(); break;
    case IDC_ZOOM: OnZoomChange(); break;
    case IDC_EXTRA: OnExtraChange(); break;
    default: break;
    }
    UpdateSideBar();
}

// The label is always updated. An unchanged phase needs no work; otherwise the built indices are
// turned in place by the difference, and the preview is turned with them. Example: phase 10 to 25
// shifts by 15 over 1..n-1.
void CNova::OnPhaseChange() {
    if (!m_pStamp || !m_host.GetDocPalette()) return;
    const int phase = m_wndSideBar.GetPosition(IDC_PHASE, 1);
    m_wndSideBar.SetControlText(IDC_PHASE_LABEL, FormatPhaseDelay(phase, m_host.GetFramePeriodMs()));
    if (phase == m_pStamp->m_nColorPhaseAngle) return;
    const int n = PaletteEntries();
    const int transparent = m_pStamp->TransparentValue();
    if (transparent >= 1 && transparent <= n - 1) {
        // The background index would turn with the pattern (the eraser's 128): build anew instead.
        Rebuild();
        return;
    }
    const CWaitCursor wait;
    const int delta = phase - m_pStamp->m_nColorPhaseAngle;
    m_pStamp->ShiftIndices(delta, 1, n - 1);
    m_pStamp->m_nColorPhaseAngle = phase;
    if (auto* preview = dynamic_cast<CDib8Bit*>(GetPatternPreview())) preview->ShiftIndices(delta, 1, n - 1);
    Invalidate(TRUE);
}

// Zoom changes the drawing itself, so any new factor means a full rebuild.
void CNova::OnZoomChange() {
    if (!m_pStamp) return;
    const int zoom = m_wndSideBar.GetPosition(IDC_ZOOM, 0);
    m_wndSideBar.SetControlText(IDC_ZOOM_LABEL, ZoomLabel(zoom));
    if (zoom != m_pStamp->m_nZoomFactor) Rebuild();
}

// A new brush radius rebuilds the Pen's stamp. A new fade only redraws the Neutron Star from its
// unfaded copy; other tools ignore the bar.
void CNova::OnExtraChange() {
    if (!m_pStamp) return;
    const int value = m_wndSideBar.GetPosition(IDC_EXTRA, 1);
    if (m_toolType == TOOL_PEN) {
        m_wndSideBar.SetControlText(IDC_EXTRA_LABEL, QStringLiteral("Brush radius = %1").arg(value));
        if (value != m_pStamp->m_nExtraParam) Rebuild();
    } else if (auto* nebula = dynamic_cast<CNebulaDib*>(m_pStamp.get())) {
        m_wndSideBar.SetControlText(IDC_EXTRA_LABEL, QStringLiteral("Fade = %1%").arg(value));
        if (value != nebula->GetFade()) {
            nebula->SetFade(value, nebula->m_nColorPhaseAngle);
            Invalidate(TRUE);
        }
    }
}

// A rebuild happens only when the selected direction differs from the one the stamp was built
// with.
void CNova::OnDirection(bool exploding) {
    if (m_pStamp && (m_pStamp->m_bExploding != 0) != exploding) Rebuild();
}

void CNova::OnPenOption(UINT id) {
    // A stroke is either of a single colour or erasing, never both.
    const UINT other = id == IDC_SOLID_COLOR ? IDC_ERASER : id == IDC_ERASER ? IDC_SOLID_COLOR : 0;
    // Checking one of the two options unchecks the other; the straight-line option affects neither
    // and only rebuilds.
    if (other != 0 && m_wndSideBar.IsChecked(id) && m_wndSideBar.IsChecked(other)) {
        m_wndSideBar.GetButton(other)->SetCheck(BST_UNCHECKED);
    }
    if (m_pStamp) Rebuild();
}

void CNova::OnHelpButton() { m_host.ShowHelp(Info(m_toolType).helpContext); }

// The zoom bar takes the new pattern's range while keeping its position where the range allows,
// and the label reads back the position that results. The phase bar is then enabled again, or
// disabled for the Triangle's erase pattern.
void CNova::OnPatternChange() {
    const auto* pattern = dynamic_cast<const CBucketFillDib*>(m_pStamp.get());
    if (!pattern) return;
    const int id = m_wndSideBar.GetSelectedPattern();
    if (id == pattern->m_nFillPattern) return;
    const ZoomLimits range = ZoomRangeOf(id);
    m_wndSideBar.SetScrollBar(IDC_ZOOM, range.min, range.max, m_wndSideBar.GetPosition(IDC_ZOOM, range.min));
    m_wndSideBar.SetControlText(IDC_ZOOM_LABEL, ZoomLabel(m_wndSideBar.GetPosition(IDC_ZOOM, range.min)));
    RebuildPattern();
    if (m_toolType == TOOL_TRIANGLE) {
        if (CScrollBar* phase = m_wndSideBar.GetScrollBar(IDC_PHASE)) {
            phase->EnableWindow(id == CTriangleFillDib::kErase ? FALSE : TRUE);
        }
    }
}

// The dialog opens in the folder of the current image. On OK the full path is kept, its name is
// shown, and the pattern is rebuilt, with a message if the image cannot be used.
void CNova::OnBrowse() {
    CFileDialog dialog(TRUE, QStringLiteral("gif"), {},
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("GIF files (*.gif)|*.gif|All Files (*.*)|*.*||"), this);
    dialog.m_ofn.initialDir = std::filesystem::path(m_strFillPatternPath.toStdWString()).parent_path();
    dialog.m_ofn.lpstrTitle = QStringLiteral("Select Fill Pattern Image File");
    if (m_host.RunFileDialog(dialog) != IDOK) return;
    m_strFillPatternPath = QString::fromStdWString(dialog.GetPathName().wstring());
    if (CEdit* file = m_wndSideBar.GetPatternFile()) {
        file->SetWindowText(QString::fromStdWString(dialog.GetPathName().filename().wstring()));
    }
    RebuildPattern();
}

// The failure check must follow the rebuild, since it inspects the new stamp.
void CNova::RebuildPattern() {
    Rebuild();
    if (PatternFailed()) ReportPatternFailure();
}

// The brush is cached by radius and eraser state and remade only when either changes. A radius of
// 1 gives no brush, so the caller receives null. Other tools, or a Pen before its settings load,
// get whatever brush is held.
CNovaDib* CNova::GetPenBrush() {
    if (m_toolType != TOOL_PEN || !m_bSettingsLoaded) return m_pPenBrush.get();
    const int eraser = m_wndSideBar.IsChecked(IDC_ERASER) ? 1 : 0;
    const int radius = m_wndSideBar.GetPosition(IDC_EXTRA, 1);
    if (m_pPenBrush && radius == m_nPenBrushRadius && eraser == m_bPenBrushEraser) return m_pPenBrush.get();
    m_pPenBrush.reset();
    m_nPenBrushRadius = 1;
    if (radius > 1) {
        m_pPenBrush = MakeBrush(radius, true, true, eraser != 0, PaletteEntries());
        m_nPenBrushRadius = radius;
    }
    m_bPenBrushEraser = eraser;
    return m_pPenBrush.get();
}

// The work image is kept the same size as the brush: it is remade when the sizes differ and
// dropped when there is no brush.
void CNova::GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work) {
    *brush = GetPenBrush();
    if (!*brush) {
        m_pPenBrushWork.reset();
    } else if (!m_pPenBrushWork || m_pPenBrushWork->GetSize().cx != (*brush)->GetSize().cx ||
               m_pPenBrushWork->GetSize().cy != (*brush)->GetSize().cy) {
        m_pPenBrushWork = (*brush)->CreateCompatible(0, 0);
    }
    *work = static_cast<CDib8Bit*>(m_pPenBrushWork.get());
}

void CNova::OnDestroy() {
    // Saved before the frame destroys its children, while the controls and stamp still exist.
    SaveSettings();
    CFrameWnd::OnDestroy();
}

// The placement comes from the normal rectangle, so a minimised or maximised window still stores
// its restored size. The stamp values come from the stamp rather than the controls. A fill tool
// saves its path and pattern values and returns before the direction, which it does not use.
void CNova::SaveSettings() {
    if (!GetWidget()) return;
    const RegistryWriteBatch batch;
    const CRect normal = GetNormalRect();
    WriteSetting(L"_left", normal.left);
    WriteSetting(L"_top", normal.top);
    WriteSetting(L"_width", normal.Width());
    WriteSetting(L"_height", normal.Height());
    if (IsFillTool(m_toolType)) {
        RegWriteString(HKEY_CURRENT_USER, m_host.GetSettingsKey(), ValueName(m_toolType, L"_fill_pattern_filepath").c_str(),
                       m_strFillPatternPath.toStdWString().c_str());
    }
    // The values the stamp was built with, which are those the user last saw.
    if (const auto* pattern = dynamic_cast<const CBucketFillDib*>(m_pStamp.get())) {
        WriteSetting(L"_color_phase_angle", pattern->m_nColorPhaseAngle);
        WriteSetting(L"_zoom_factor", pattern->m_nZoomFactor);
        WriteSetting(L"_fill_pattern", pattern->m_nFillPattern);
        return;
    }
    // The Black Hole, or a window whose stamp was never made, stores only its placement.
    if (!m_pStamp || !StoresStampValues(m_toolType)) return;
    WriteSetting(L"_color_phase_angle", m_pStamp->m_nColorPhaseAngle);
    WriteSetting(L"_exploding_flag", m_pStamp->m_bExploding);
    WriteSetting(L"_zoom_factor", m_pStamp->m_nZoomFactor);
    if (m_toolType == TOOL_NEUTRON_STAR) WriteSetting(L"_fade_percent", m_pStamp->m_nExtraParam);
    if (m_toolType == TOOL_PEN) WriteSetting(L"_brush_radius", m_pStamp->m_nExtraParam);
}
