/*
 * Runs the paint program's frame around its palette. A multimedia timer posts WM_PALETTE_TICK to
 * this window through a shared timer block, and each tick either imports the shared palette or
 * rotates the document's palette, then shows it in the ribbon and repaints the picture. OnCreate
 * must allocate the timer block before it starts the timer and the share watch, and OnDestroy and
 * the destructor drop the watch before they kill the timer. The frame also moves through the undo
 * ring with the undo bar's track bar and the Undo and Redo commands, and handles export, clipboard
 * copy, the background colour and full screen.
 */
#include "paint/shell/PaletteFrame.h"

#include "lib/image/PackedDib.h"
#include "lib/palette/DockBarBeside.h"
#include "lib/palette/Launchers.h"
#include "lib/palette/PaletteShare.h"
#include "lib/system/WindowHelpers.h"
#include "paint/shell/BackgroundColorDlg.h"
#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/ExportAsWebGLDlg.h"
#include "paint/shell/FullScreenWnd.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/PeriodDlg.h"
#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellHelp.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/SliderCtrl.h"
#include "platform/win/MulDiv.h"
#include "platform/win/Registry.h"

#include <algorithm>
#include <optional>

// Picks the toolbar bitmap by logical DPI threshold: 96 dpi gives 128, 150 gives 130, 200 gives
// 132, and anything from 288 up gives 137.
UINT ToolbarResourceForDpi(int dotsPerInch) {
    if (dotsPerInch < 120) return 128;
    if (dotsPerInch < 144) return 129;
    if (dotsPerInch < 168) return 130;
    if (dotsPerInch < 216) return 132;
    if (dotsPerInch < 240) return 135;
    if (dotsPerInch < 288) return 136;
    return 137;
}

CPaletteFrame::CPaletteFrame() {
    TIMECAPS caps{};
    // The finest period the device allows is requested, raised to at least 1 and capped at
    // wPeriodMax. The period is kept only when timeBeginPeriod succeeds, so the destructor's
    // timeEndPeriod always matches a call that took effect.
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
        const UINT period = std::min(std::max(caps.wPeriodMin, 1U), caps.wPeriodMax);
        if (timeBeginPeriod(period) == TIMERR_NOERROR) m_nTimerResolution = period;
    }

    MapMessage(WM_PALETTE_TICK, [this](WPARAM wParam, LPARAM lParam) { return OnPaletteTick(wParam, lParam); });
    MapMessage(WM_HSCROLL, [this](WPARAM wParam, LPARAM lParam) {
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return LRESULT{0};
    });
    MapNotify(UDN_DELTAPOS, IDC_RIBBON_SPIN, [this](NMHDR* header, LRESULT* result) { OnSpinDeltaPos(header, result); });

    // Each command's check mark follows the sign of the current step: backward is checked while
    // the step is positive, forward while it is negative, and halt while it is zero.
    const struct {
        UINT id;
        int step;
    } rotations[] = {{ID_ROTATE_PALETTE_BACKWARD, 1}, {ID_HALT_PALETTE_ROTATION, 0}, {ID_ROTATE_PALETTE_FORWARD, -1}};
    for (const auto& rotation : rotations) {
        const int step = rotation.step;  // a lambda cannot capture a structured binding in clang 14
        MapCommand(rotation.id, [this, step] { SetRotationStep(step); });
        MapUpdateCommandUI(rotation.id, [this, step](CCmdUI* ui) {
            ui->Enable();
            ui->SetCheck(step > 0 ? m_nRotationStep > 0 : step < 0 ? m_nRotationStep < 0 : m_nRotationStep == 0);
        });
    }
    MapCommand(ID_FRAME_PERIOD, [this] { OnFramePeriod(); });
    MapCommand(ID_IMPORT_PALETTE, [this] { OnImportPalette(); });
    MapUpdateCommandUI(ID_IMPORT_PALETTE, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(m_bImportPalette ? 1 : 0);
    });
    MapCommand(ID_LAUNCH_SWATCH_PICKER, [this] { OnLaunchSwatchPicker(); });
    MapCommand(ID_EXPORT_PALETTE, [this] { OnExportPalette(); });
    MapCommand(ID_FULL_SCREEN, [this] { OnFullScreen(); });
    MapCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    MapUpdateCommandUI(ID_EDIT_UNDO, [this](CCmdUI* ui) { OnUpdateEditUndo(ui); });
    MapCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    MapUpdateCommandUI(ID_EDIT_REDO, [this](CCmdUI* ui) { OnUpdateEditRedo(ui); });
    MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapCommand(ID_BACKGROUND_COLOR, [this] { OnBackgroundColor(); });
    MapCommand(ID_EXPORT_WEBGL,
               [this] { ExportAnimationAsWebGL(GetPaintDocument(), m_nRotationStep, m_nFramePeriodMs); });
    MapCommand(ID_HELP_TOPICS, [] { ShowHelpContext(kMainHelpContext); });
}

CPaletteFrame::~CPaletteFrame() {
    // The watch's callback posts through the timer block, so it is dropped before the timer goes.
    // KillPaletteTimer zeroes the id, so repeating it here after OnDestroy does nothing.
    m_pShareWatch.reset();
    KillPaletteTimer();
    if (m_nTimerResolution != 0) timeEndPeriod(m_nTimerResolution);
}

CCorvane_paintDoc* CPaletteFrame::GetPaintDocument() const {
    return dynamic_cast<CCorvane_paintDoc*>(GetActiveDocument());
}

CCorvane_paintView* CPaletteFrame::GetPaintView() const { return dynamic_cast<CCorvane_paintView*>(GetActiveView()); }

// Takes the largest of the request, the timer resolution and 1: a request of 0 with resolution 1
// gives 1, and a request of 40 gives 40.
UINT CPaletteFrame::EffectivePeriod(UINT periodMs) const { return std::max({periodMs, m_nTimerResolution, 1U}); }

int CPaletteFrame::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    PlaceWindow();

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               {}, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(ToolbarResourceForDpi(ScreenMetrics::Current().LogicalDpi()))) {
        return -1;
    }
    if (!CreateStatusBar()) return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    if (!m_wndRibbonBar.Create(this, IDD_RIBBON_BAR_PAINT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_PAINT)) return -1;
    // Entry 0 is the background: the ribbon never moves it.
    m_wndRibbonBar.m_ribbon.m_bFixEntry0 = 1;
    m_wndRibbonBar.EnableDocking(CBRS_ALIGN_ANY);
    // The ribbon calls the static OnRibbonPaletteChanged with this pointer as its user value
    // whenever the user edits its palette.
    m_wndRibbonBar.m_ribbon.m_pfnChanged = &CPaletteFrame::OnRibbonPaletteChanged;
    m_wndRibbonBar.m_ribbon.m_pChangedUser = this;
    // The toolbar keeps the top row to itself, so that every one of its buttons shows at the
    // default size; the ribbon bar and the undo bar share the row below it.
    DockControlBar(&m_wndRibbonBar);

    if (!m_wndUndoBar.Create(this, CUndoRedoFifoBar::kTemplateId, CBRS_TOP | CBRS_GRIPPER,
                             CUndoRedoFifoBar::kTemplateId)) {
        return -1;
    }
    m_wndUndoBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndUndoBar);
    DockBarBeside(this, &m_wndUndoBar, &m_wndRibbonBar);

    // The stored period, or the default when none is stored, goes through EffectivePeriod, so it
    // is never finer than the timer resolution.
    m_nFramePeriodMs = EffectivePeriod(ReadShellSetting(L"PaletteRotationFramePeriodMs").value_or(kDefaultFramePeriodMs));
    // When the block cannot be had, StartPaletteTimer does nothing and no share watch is made, so
    // the palette never ticks.
    m_hTimerBlock = RotationTimerBlock::Allocate(GetSafeHwnd());
    m_pTimerBlock = RotationTimerBlock::From(m_hTimerBlock);
    StartPaletteTimer();
    if (m_pTimerBlock) {
        m_pShareWatch = WatchPaletteShare(kPaletteShareChannel, [block = m_pTimerBlock] { PostPaletteNotice(*block); });
    }
    return 0;
}

void CPaletteFrame::PlaceWindow() {
    const std::optional<DWORD> left = ReadShellSetting(L"left");
    const std::optional<DWORD> top = ReadShellSetting(L"top");
    const std::optional<DWORD> width = ReadShellSetting(L"width");
    const std::optional<DWORD> height = ReadShellSetting(L"height");
    // All four values must be stored, and RectOnDesktop must accept them. Otherwise the window is
    // centred at three quarters of the work area, for example 1440 by 780 for a 1920 by 1040 work
    // area.
    if (left && top && width && height) {
        // Stored as DWORDs: left and top may be negative on a desktop left of or above the main screen.
        if (const std::optional<RECT> stored = RectOnDesktop(static_cast<LONG>(*left), static_cast<LONG>(*top),
                                                             static_cast<LONG>(*width), static_cast<LONG>(*height))) {
            MoveWindow(*stored);
            return;
        }
    }
    const RECT work = ScreenMetrics::Current().WorkArea();
    RECT rect;
    CenterRectInWorkArea(MulDiv(work.right - work.left, 3, 4), MulDiv(work.bottom - work.top, 3, 4), &rect);
    MoveWindow(rect);
}

void CPaletteFrame::KeepOnDesktop() {
    // The bars give the window a minimum size: a narrower stored placement near the right or
    // bottom edge grew past it when shown, and goes back inside, towards the desktop's middle.
    if (!GetWidget() || IsZoomed()) return;
    const QRect placed = GetWidget()->geometry();
    RECT desk;
    GetDesktopRect(&desk);
    // Clamps left into the range from desk.left to desk.right minus the width: with a desktop from
    // 0 to 1920, a window 800 wide at 1500 moves to 1120. A window wider than the desktop goes to
    // desk.left.
    const int left = std::max<int>(desk.left, std::min<int>(placed.left(), desk.right - placed.width()));
    const int top = std::max<int>(desk.top, std::min<int>(placed.top(), desk.bottom - placed.height()));
    if (left != placed.left() || top != placed.top()) {
        MoveWindow({left, top, left + placed.width(), top + placed.height()});
    }
}

void CPaletteFrame::StartPaletteTimer() {
    if (!m_pTimerBlock) return;
    // The callback receives the block pointer as its user value. When timeSetEvent fails, the id
    // stays 0, and KillPaletteTimer then skips it.
    m_nTimerId = timeSetEvent(m_nFramePeriodMs, 0, &TimerCallback, reinterpret_cast<DWORD_PTR>(m_pTimerBlock),
                              TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
}

void CPaletteFrame::KillPaletteTimer() {
    if (m_nTimerId == 0) return;
    timeKillEvent(m_nTimerId);
    m_nTimerId = 0;
}

// Returns -1 without a timer block and 0 otherwise.
int CPaletteFrame::RestartPaletteTimer(UINT periodMs) {
    if (!m_pTimerBlock) return -1;
    KillPaletteTimer();
    // The block's window handle is refreshed, so ticks reach the window this frame has now.
    m_pTimerBlock->hwnd = GetSafeHwnd();
    // The busy word stays: a tick already queued clears it when handled, so the new timer
    // neither posts a second one beside it nor waits for one that never comes.
    m_nFramePeriodMs = EffectivePeriod(periodMs);
    // With the quiet count reset, the new timer starts awake.
    m_nQuietTicks = 0;
    StartPaletteTimer();
    return 0;
}

void CPaletteFrame::SetRotationStep(int step) {
    m_nRotationStep = step;
    // Restarts the count of quiet ticks, so the timer does not rest right after a change of step.
    m_nQuietTicks = 0;
    // Resuming ticks at once: the rotation starts without waiting for a period.
    if (step != 0 && m_nTimerId != 0) timePauseEvent(m_nTimerId, false);
}

void CPaletteFrame::CountTick(bool changed) {
    // Counts consecutive ticks with no change while the step is 0, up to kQuietTicksBeforeRest.
    // Any change, or a nonzero step, sets it back to 0.
    m_nQuietTicks = changed || m_nRotationStep != 0 ? 0 : std::min(m_nQuietTicks + 1, kQuietTicksBeforeRest);
    // Resting, the frame still hears of every write to the shared palette from its watch.
    RestPaletteTimerWhenQuiet(m_nTimerId, m_nQuietTicks, m_pShareWatch.get());
}

BOOL CPaletteFrame::DestroyWindow() {
    // Without a widget there is nothing to save, and FALSE is returned.
    if (!GetWidget()) return FALSE;
    // The placement, and the settings of the tool windows that close with the frame.
    const RegistryWriteBatch batch;
    WriteShellSetting(L"MaximizedFlag", IsZoomed() ? 1 : 0);
    // The normal rectangle is stored even when the window is maximized, so the restored size
    // survives. Whether it was maximized goes in MaximizedFlag.
    const RECT normal = GetNormalRect();
    WriteShellSetting(L"left", static_cast<DWORD>(normal.left));
    WriteShellSetting(L"top", static_cast<DWORD>(normal.top));
    WriteShellSetting(L"width", static_cast<DWORD>(normal.right - normal.left));
    WriteShellSetting(L"height", static_cast<DWORD>(normal.bottom - normal.top));
    return CFrameWnd::DestroyWindow();
}

void CPaletteFrame::OnDestroy() {
    m_pShareWatch.reset();
    // Both sources of posted notices stop before the window handle goes away.
    KillPaletteTimer();
    CFrameWnd::OnDestroy();
}

LRESULT CPaletteFrame::OnPaletteTick(WPARAM /*wParam*/, LPARAM lParam) {
    // The busy word is cleared however the tick ends, so that the next one can come.
    const RotationTimerBlock::HandlerScope scope(lParam);
    if (!scope.Block()) return 0;
    CView* view = GetActiveView();
    CCorvane_paintDoc* document = GetPaintDocument();
    if (!view || !document) return 0;

    bool imported = false;
    // An import happens only while importing is on, the document has a share, and the share's
    // change count differs from the one last seen. ReadPalette then updates that seen count, so
    // the same change is imported once.
    if (document->m_pShare && m_bImportPalette &&
        document->m_nSeenChangeCount != document->m_pShare->PeekChangeCount()) {
        LOGPALETTE shared{};
        if (document->m_pShare->ReadPalette(&shared, &document->m_nSeenChangeCount, nullptr)) {
            LOGPALETTE own{};
            document->GetDocPalette(&own);
            // The picture keeps its own background.
            shared.palPalEntry[0].peRed = own.palPalEntry[0].peRed;
            shared.palPalEntry[0].peGreen = own.palPalEntry[0].peGreen;
            shared.palPalEntry[0].peBlue = own.palPalEntry[0].peBlue;
            document->SetDocPalette(&shared);
            ShowPaletteInRibbon(&shared);
            imported = true;
        }
    }
    bool rotated = false;
    // Rotation runs only when this tick did not import, so within a single tick an import takes
    // precedence over rotation.
    if (!imported && document->m_pPalette && m_nRotationStep != 0) {
        document->RotatePalette(m_nRotationStep);
        LOGPALETTE palette{};
        document->GetDocPalette(&palette);
        ShowPaletteInRibbon(&palette);
        rotated = true;
    }
    // Every tick is counted, changed or not, so an idle timer can reach its rest.
    CountTick(imported || rotated);
    if (!imported && !rotated) return 0;
    SetIdlePassDue();
    // The full-screen window covers the view and the windows beside it: it alone is repainted.
    if (CFullScreenWnd* fullScreen = CFullScreenWnd::GetOpen()) {
        fullScreen->Invalidate(TRUE);
        fullScreen->UpdateWindow();
        return 0;
    }
    view->Invalidate(TRUE);
    view->UpdateWindow();
    for (CWnd* window : PictureCompanions()) {
        window->Invalidate(TRUE);
        window->UpdateWindow();
    }
    return 0;
}

void CPaletteFrame::ShowPaletteInRibbon(const LOGPALETTE* palette) {
    // Unlike SetRibbonPalette, this also paints the ribbon at once instead of at the next paint.
    SetRibbonPalette(palette);
    m_wndRibbonBar.m_ribbon.UpdateWindow();
}

void CPaletteFrame::SetRibbonPalette(const LOGPALETTE* palette) {
    m_wndRibbonBar.m_ribbon.SetPalette(palette);
    m_wndRibbonBar.m_ribbon.Invalidate(TRUE);
}

int CPaletteFrame::PushUndoSnapshot() {
    CCorvane_paintDoc* document = GetPaintDocument();
    // Without a document nothing is stored, and 0 is returned.
    return document ? document->PushUndoSnapshot() : 0;
}

int CPaletteFrame::OnRibbonPaletteChanged(void* user) {
    // The user value is the frame registered in OnCreate. The ribbon's palette is copied into the
    // document only while there is a document and a view.
    auto* frame = static_cast<CPaletteFrame*>(user);
    if (!frame || !frame->GetPaintDocument() || !frame->GetActiveView()) return 0;
    frame->GetPaintDocument()->SetDocPalette(&frame->m_wndRibbonBar.m_ribbon.GetLogPalette());
    frame->RedrawView();
    return 0;
}

void CPaletteFrame::RedrawView() {
    // Invalidates without erasing the background, and covers the companion windows even when there
    // is no view. RedrawViewErase erases them and does nothing without a view.
    if (CView* view = GetActiveView()) view->InvalidateRect(nullptr, FALSE);
    for (CWnd* window : PictureCompanions()) window->InvalidateRect(nullptr, FALSE);
}

void CPaletteFrame::RedrawViewErase() {
    if (!GetActiveView()) return;
    GetActiveView()->InvalidateRect(nullptr, TRUE);
    for (CWnd* window : PictureCompanions()) window->InvalidateRect(nullptr, TRUE);
}

void CPaletteFrame::OnImportPalette() {
    // Turning import on without a share warns once and goes no further. Turning it on with a share
    // arms an import at the next tick and launches the picker. Turning it off only clears the
    // flag.
    m_bImportPalette = !m_bImportPalette;
    CCorvane_paintDoc* document = GetPaintDocument();
    if (m_bImportPalette && document && !document->m_pShare) TellNotAttached();
    if (!m_bImportPalette || !document || !document->m_pShare) return;
    ImportAtNextTick(*document);
    LaunchPaletteHolder();
}

void CPaletteFrame::OnLaunchSwatchPicker() {
    CCorvane_paintDoc* document = GetPaintDocument();
    // The picker is launched either way, and a pending import is re-armed only while importing is
    // on and a share exists.
    if (m_bImportPalette && document && document->m_pShare) ImportAtNextTick(*document);
    LaunchPaletteHolder();
}

void CPaletteFrame::ImportAtNextTick(CCorvane_paintDoc& document) {
    // One behind the block's counter: the next tick, posted now, imports.
    --document.m_nSeenChangeCount;
    if (m_pTimerBlock) PostPaletteTick(*m_pTimerBlock);
}

void CPaletteFrame::OnExportPalette() {
    CCorvane_paintDoc* document = GetPaintDocument();
    // Writes every palette entry, from 0 to kMaxPaletteEntries. The picker is launched even
    // without a document or a share.
    if (document && document->m_pShare) {
        LOGPALETTE palette{};
        document->GetDocPalette(&palette);
        DWORD counter = 0;
        // The program keeps the counter of its own export, so that it does not import it back.
        if (document->m_pShare->WritePalette(&palette, &counter, 0, kMaxPaletteEntries)) {
            document->m_nSeenChangeCount = counter;
        }
    } else if (document) {
        TellNotAttached();
    }
    LaunchPaletteHolder();
}

void CPaletteFrame::TellNotAttached() {
    // Once a run: the commands themselves go on as they do without the exchange.
    if (m_bToldNotAttached) return;
    m_bToldNotAttached = true;
    AfxMessageBox(QStringLiteral("%1 could not join the palette shared with the other programs, so Import and "
                                 "Export Palette do nothing until a File New joins it.")
                      .arg(QString::fromWCharArray(GetShellConstants().title)),
                  MB_ICONWARNING);
}

void CPaletteFrame::LaunchPaletteHolder() {
    // Any nonzero result from the launcher is taken as failure.
    if (LaunchSwatchPicker() != 0) {
        AfxMessageBox(QStringLiteral("Swatch Picker could not be started: it is not installed beside %1.")
                          .arg(QString::fromWCharArray(GetShellConstants().title)),
                      MB_ICONWARNING);
    }
}

void CPaletteFrame::OnUpdateEditUndo(CCmdUI* ui) {
    const CCorvane_paintDoc* document = GetPaintDocument();
    if (!document || !document->m_pUndo) {
        ui->Enable(FALSE);
        return;
    }
    const int count = document->m_pUndo->GetCount();
    // With fewer than two snapshots, the track bar shows 0 to 100 at position 0. With 5 snapshots
    // at position 2, it shows 0 to 4 at 2, and the text reads "3 of 5".
    const int maximum = count >= 2 ? count - 1 : 100;
    const int position = count >= 2 ? static_cast<int>(document->m_nUndoPos) : 0;
    if (CSliderCtrl* track = m_wndUndoBar.GetTrackBar()) {
        int low = 0;
        int high = 0;
        track->GetRange(low, high);
        // The range, position and text are set only when they differ from what is shown. The text
        // is compared on its first 50 characters.
        if (low != 0 || high != maximum) track->SetRange(0, maximum, FALSE);
        if (track->GetPos() != position) track->SetPos(position);
    }
    if (CWnd* text = m_wndUndoBar.GetDlgItem(CUndoRedoFifoBar::kPositionText)) {
        const QString wanted = QStringLiteral("%1 of %2").arg(document->m_nUndoPos + 1).arg(count);
        if (text->GetWindowText().left(50) != wanted.left(50)) text->SetWindowText(wanted);
    }
    ui->Enable(document->m_nUndoPos > 0);
}

void CPaletteFrame::OnUpdateEditRedo(CCmdUI* ui) {
    const CCorvane_paintDoc* document = GetPaintDocument();
    const int count = document && document->m_pUndo ? document->m_pUndo->GetCount() : 0;
    // When there is no document, count is 0, and the check stops before document is read. Redo is
    // enabled while the position is below the last index.
    ui->Enable(count > 0 && static_cast<int>(document->m_nUndoPos) < count - 1);
}

void CPaletteFrame::ShowUndoPosition(unsigned position) {
    CCorvane_paintDoc* document = GetPaintDocument();
    // Reads the document without a check: every caller here returns early unless a paint document
    // exists. The repaint goes to the full-screen window when one is open.
    document->ShowUndoPosition(position);
    if (CWnd* window = PictureWindow()) window->Invalidate(TRUE);
}

CWnd* CPaletteFrame::PictureWindow() const {
    if (CFullScreenWnd* fullScreen = CFullScreenWnd::GetOpen()) return fullScreen;
    return GetActiveView();
}

CFullScreenWnd* CPaletteFrame::NewFullScreenWnd() const { return new CFullScreenWnd; }

std::unique_ptr<CBackgroundColorDlg> CPaletteFrame::NewBackgroundColorDlg() const {
    return std::make_unique<CBackgroundColorDlg>();
}

void CPaletteFrame::OnFullScreen() {
    // The command toggles: when full screen is open, WM_CLOSE is posted to it, and BeginFullScreen
    // can refuse to open it.
    if (CFullScreenWnd* open = CFullScreenWnd::GetOpen()) {
        open->PostMessage(WM_CLOSE);
        return;
    }
    if (!BeginFullScreen()) return;
    RECT rect{};
    GetWindowRect(&rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The monitor nearest the frame's centre is used. Without one, the window spans the screen
    // size from the origin.
    if (const std::optional<RECT> monitor = ScreenMetrics::Current().MonitorNearest(centre)) {
        rect = *monitor;
    } else {
        const SIZE screen = ScreenMetrics::Current().ScreenSize();
        rect = {0, 0, screen.cx, screen.cy};
    }
    CFullScreenWnd::Open(NewFullScreenWnd(), this, rect);
}

void CPaletteFrame::OnEditUndo() {
    CCorvane_paintDoc* document = GetPaintDocument();
    // Undo needs a document, its undo ring, a view and an image, and a position above 0. It then
    // steps back by one.
    if (!document || !document->m_pUndo || !GetActiveView() || !document->m_pImage || document->m_nUndoPos == 0) return;
    ShowUndoPosition(document->m_nUndoPos - 1);
}

void CPaletteFrame::OnEditRedo() {
    CCorvane_paintDoc* document = GetPaintDocument();
    if (!document || !document->m_pUndo || !GetActiveView() || !document->m_pImage) return;
    const int count = document->m_pUndo->GetCount();
    // Redo stops at the last index, count minus 1.
    if (count == 0 || static_cast<int>(document->m_nUndoPos) >= count - 1) return;
    ShowUndoPosition(document->m_nUndoPos + 1);
}

void CPaletteFrame::OnHScroll(UINT code, UINT position, HWND bar) {
    CCorvane_paintDoc* document = GetPaintDocument();
    CSliderCtrl* track = m_wndUndoBar.GetTrackBar();
    const int count = document && GetActiveView() && document->m_pUndo ? document->m_pUndo->GetCount() : 0;
    // Only the undo bar's own track bar, with a ring of at least two snapshots, moves the
    // position.
    if (!track || bar != track->GetSafeHwnd() || count < 2) return;
    // A track bar not yet refreshed for this ring is ignored.
    int low = 0;
    int high = 0;
    track->GetRange(low, high);
    if (low != 0 || high != count - 1) return;
    const int before = static_cast<int>(document->m_nUndoPos);
    int wanted = before;
    switch (code) {
    case TB_LINEUP:
    case TB_PAGEUP: wanted = before - 1; break;
    case TB_LINEDOWN:
    case TB_PAGEDOWN: wanted = before + 1; break;
    case TB_THUMBTRACK: wanted = static_cast<int>(position); break;
    case TB_TOP: wanted = 0; break;
    case TB_BOTTOM: wanted = count - 1; break;
    default: break;
    }
    // Requests beyond the ends are clamped. With 5 snapshots at position 4, TB_PAGEDOWN asks for
    // 5, is clamped to 4, equals the position before, and changes nothing.
    wanted = std::clamp(wanted, 0, count - 1);
    if (wanted == before || !document->m_pImage) return;
    // The track bar is placed before the picture changes.
    track->SetPos(wanted);
    ShowUndoPosition(static_cast<unsigned>(wanted));
}

void CPaletteFrame::OnEditCopy() {
    CCorvane_paintDoc* document = GetPaintDocument();
    if (!document || !document->m_pImage) return;
    LOGPALETTE palette{};
    document->GetDocPalette(&palette);
    // The picture's own palette becomes the one shown.
    document->m_pImage->SetPalette(&palette);
    GlobalBlock block = CDib::CopyPackedDib(document->m_pImage->GetPackedDib());
    // Returns without touching the clipboard when the copy fails or the clipboard cannot be
    // opened. Otherwise the clipboard is emptied and the copy is placed as CF_DIB.
    if (block.IsNull() || !OpenClipboard(this)) return;
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
}

void CPaletteFrame::OnBackgroundColor() {
    CCorvane_paintDoc* document = GetPaintDocument();
    if (!document || !document->m_pPalette || !GetActiveView()) return;
    LOGPALETTE palette{};
    document->GetDocPalette(&palette);
    const std::unique_ptr<CBackgroundColorDlg> dialog = NewBackgroundColorDlg();
    // The dialog starts at palette entry 0, the background.
    dialog->m_nRed = palette.palPalEntry[0].peRed;
    dialog->m_nGreen = palette.palPalEntry[0].peGreen;
    dialog->m_nBlue = palette.palPalEntry[0].peBlue;
    const INT_PTR answer = dialog->DoModal();
    // The main help context is restored after the dialog, whatever its answer.
    SetHelpContext(kMainHelpContext);
    if (answer != IDOK) return;
    // Without a picture there is nothing to save.
    if (document->m_pImage) document->SetModifiedFlag(TRUE);
    // The palette is read again because the dialog's modal loop keeps handling ticks, so only
    // entry 0 of the current palette is replaced.
    document->GetDocPalette(&palette);
    PALETTEENTRY& background = palette.palPalEntry[0];
    background.peRed = dialog->m_nRed;
    background.peGreen = dialog->m_nGreen;
    background.peBlue = dialog->m_nBlue;
    document->SetDocPalette(&palette);
    SetRibbonPalette(&palette);
    RedrawView();
    if (dialog->m_nDefaultOnFileNew) {
        // Red in the lowest byte, then green, blue and the entry's flags; File New reads the lower three.
        const DWORD value = DWORD{background.peRed} | (DWORD{background.peGreen} << 8) |
                            (DWORD{background.peBlue} << 16) | (DWORD{background.peFlags} << 24);
        WriteShellSetting(L"background_color", value);
    }
}

void CPaletteFrame::OnFramePeriod() {
    CPeriodDlg dialog(this);
    dialog.DoModal();
    // The period dialog does the work itself; afterwards the main help context is restored.
    SetHelpContext(kMainHelpContext);
}

void CPaletteFrame::OnSpinDeltaPos(NMHDR* header, LRESULT* result) {
    // Turns only the ribbon's palette by the spin's delta. Setting the result to 0 lets the
    // up-down control accept the change.
    m_wndRibbonBar.m_ribbon.RotatePalette(reinterpret_cast<NMUPDOWN*>(header)->iDelta, false);
    m_wndRibbonBar.m_ribbon.Invalidate(TRUE);
    *result = 0;
}
