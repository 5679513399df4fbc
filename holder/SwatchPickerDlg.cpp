/*
 * The holder's dialog. OnInitDialog restores orientation, place and topmost state and lays out the
 * window around the placeholder. It then builds the ribbon and starts a periodic multimedia timer,
 * a watch on the exchange and, in remote mode, a slower check timer, all sharing one timer block.
 * OnPaletteTick polls the shared palette, repaints on a change and applies the remote-mode
 * decision, while the ribbon's callback writes rotations back. KillTimer stops every tick source
 * and runs from close, destroy and the destructor.
 */
#include "holder/SwatchPickerDlg.h"

#include "holder/HolderSettings.h"
#include "holder/RemoteClose.h"
#include "holder/SwatchPickerApp.h"
#include "lib/palette/Launchers.h"
#include "lib/palette/PaletteShare.h"
#include "lib/system/WindowHelpers.h"
#include "paint/shell/AboutDlg.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Cursor.h"
#include "platform/win/Registry.h"

#include <algorithm>

namespace {

constexpr UINT ID_LOAD_PALETTE = 32771;
constexpr UINT ID_SAVE_PALETTE_AS = 32773;
constexpr UINT ID_VIEW_VERTICAL = 32776;
constexpr UINT ID_VIEW_HORZ = 32777;
constexpr UINT ID_ABOUT = 32780;
constexpr UINT ID_ALWAYS_ON_TOP = 32781;
constexpr UINT ID_HELP_TOPICS = 32782;
constexpr UINT ID_HUE_RAMP = 32783;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

void SetTopMost(CWnd& window, bool topMost) {
    window.SetWindowPos(topMost ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

CSwatchPickerDlg::CSwatchPickerDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
        // The period is clamped into the device's range, with at least 1 ms: a minimum of 1 and a
        // maximum of 1000000 give 1. m_timerPeriod stays 0 when no period was begun, so the
        // destructor ends only a period it began.
        const UINT period = std::min(std::max(caps.wPeriodMin, 1U), caps.wPeriodMax);
        if (timeBeginPeriod(period) == TIMERR_NOERROR) m_timerPeriod = period;
    }
    MapMessage(WM_PALETTE_TICK, [this](WPARAM wParam, LPARAM lParam) { return OnPaletteTick(wParam, lParam); });
    MapCommand(ID_LOAD_PALETTE, [this] { OnLoadPalette(); });
    MapCommand(ID_SAVE_PALETTE_AS, [this] { OnSavePaletteAs(); });
    MapCommand(ID_VIEW_VERTICAL, [this] { OnViewVertical(); });
    MapUpdateCommandUI(ID_VIEW_VERTICAL, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(m_bVertical ? 1 : 0);
    });
    MapCommand(ID_VIEW_HORZ, [this] { OnViewHorz(); });
    MapUpdateCommandUI(ID_VIEW_HORZ, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(m_bVertical ? 0 : 1);
    });
    MapCommand(ID_ALWAYS_ON_TOP, [this] { OnAlwaysOnTop(); });
    MapUpdateCommandUI(ID_ALWAYS_ON_TOP, [](CCmdUI* ui) {
        ui->Enable();
        // The check shows the registry value at each update, so it follows OnAlwaysOnTop without
        // any dialog state.
        ui->SetCheck(ReadHolderSetting(L"always_on_top").value_or(0) != 0 ? 1 : 0);
    });
    MapCommand(ID_HUE_RAMP, [] { LaunchHueRamp(); });
    MapCommand(ID_HELP_TOPICS, [] {
        if (CSwatchPickerApp* app = GetSwatchPickerApp()) app->WinHelp(0, 0);
    });
    MapCommand(ID_ABOUT, [this] { OnAbout(); });
}

CSwatchPickerDlg::~CSwatchPickerDlg() {
    KillTimer();
    if (m_timerPeriod != 0) timeEndPeriod(m_timerPeriod);
    // The ribbon's window goes with the dialog's; the object with the dialog object.
}

BOOL CSwatchPickerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (const auto vertical = ReadHolderSetting(L"skinny_flag")) m_bVertical = *vertical != 0 ? 1 : 0;
    const bool topMost = ReadHolderSetting(L"always_on_top").value_or(0) != 0;

    CWnd* placeholder = GetDlgItem(kPlaceholderId);
    if (placeholder && GetSwatchPickerApp()) {
        // The template's rectangles are captured before any move or resize. PlaceWindow and
        // SizePlaceholder size from these, never from the current ones.
        GetWindowRect(&m_initialWindowRect);
        placeholder->GetWindowRect(&m_initialFrameRect);
        LONG left = 0;
        LONG top = 0;
        // Top is read only when a left is stored; with no left the window asks for 0, 0.
        if (const auto storedLeft = ReadHolderSetting(L"left")) {
            left = static_cast<LONG>(*storedLeft);
            top = static_cast<LONG>(ReadHolderSetting(L"top").value_or(0));
        }
        PlaceWindow(left, top);
        // The template's rectangles are the vertical layout, so only horizontal needs the
        // placeholder transposed.
        if (!m_bVertical) SizePlaceholder(placeholder);
        MakeRibbon(placeholder);
    }

    m_hTimerBlock = RotationTimerBlock::Allocate(GetSafeHwnd());
    m_pTimerBlock = RotationTimerBlock::From(m_hTimerBlock);
    // Example: a 1 ms period gives 35 ms ticks; a 50 ms period gives 50 ms ticks.
    m_timerInterval = std::max(kTickMs, m_timerPeriod);
    if (m_pTimerBlock) {
        // The block is this timer's user data, as it is for the remote check below. An id of 0
        // means no timer, and KillTimer skips it.
        m_timerId = timeSetEvent(m_timerInterval, 0, &TimerCallback, reinterpret_cast<DWORD_PTR>(m_pTimerBlock),
                                 TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        m_pShareWatch = WatchPaletteShare(kPaletteShareChannel, [block = m_pTimerBlock] { PostPaletteNotice(*block); });
        if (GetSwatchPickerApp() && GetSwatchPickerApp()->m_bRemote) {
            m_remoteCheckId = timeSetEvent(kRemoteCheckMs, 0, &TimerCallback, reinterpret_cast<DWORD_PTR>(m_pTimerBlock),
                                           TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        }
    }
    if (topMost) SetTopMost(*this, true);
    return TRUE;
}

void CSwatchPickerDlg::PlaceWindow(LONG left, LONG top) {
    const LONG width = Width(m_initialWindowRect);
    const LONG height = Height(m_initialWindowRect);
    // Horizontal, the dialog grows or shrinks by exactly the placeholder's transposition.
    const LONG change = Height(m_initialFrameRect) - Width(m_initialFrameRect);
    // Example: a 40×300 frame gives a change of 260, so a 60×340 window becomes 320×80 when
    // horizontal. When StoredRectOntoDesktop gives nothing, the window stays where it is.
    const std::optional<RECT> target = m_bVertical ? StoredRectOntoDesktop(left, top, width, height)
                                                   : StoredRectOntoDesktop(left, top, width + change, height - change);
    if (target) MoveWindow(*target, TRUE);
}

void CSwatchPickerDlg::SizePlaceholder(CWnd* placeholder) {
    RECT frame;
    placeholder->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // This works in client coordinates and keeps the top-left corner. Horizontal swaps the frame's
    // initial width and height.
    const LONG width = m_bVertical ? Width(m_initialFrameRect) : Height(m_initialFrameRect);
    const LONG height = m_bVertical ? Height(m_initialFrameRect) : Width(m_initialFrameRect);
    placeholder->MoveWindow({frame.left, frame.top, frame.left + width, frame.top + height}, TRUE);
}

void CSwatchPickerDlg::MakeRibbon(CWnd* placeholder) {
    CSwatchPickerApp* app = GetSwatchPickerApp();
    RECT frame;
    placeholder->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // The old ribbon goes first. If Create fails, m_pRibbon stays null and the new ribbon is
    // freed, so ShowSharedPalette and the tick skip the ribbon.
    m_pRibbon.reset();
    auto ribbon = std::make_unique<CColorRibbon>();
    const LOGPALETTE palette = app->m_logPalette;
    ribbon->SetPalette(&palette);
    // Without the exchange there is no shared palette to rotate: the ribbon only shows its grey.
    if (!app->m_pShare) ribbon->m_bDragRotate = 0;
    if (!ribbon->Create({}, {}, WS_CHILD | WS_VISIBLE, frame, this, kRibbonId)) return;
    // The callback is wired only after Create succeeds, with this dialog as its user pointer.
    ribbon->m_pfnChanged = &CSwatchPickerDlg::OnRibbonPaletteChanged;
    ribbon->m_pChangedUser = this;
    m_pRibbon = std::move(ribbon);
}

void CSwatchPickerDlg::ShowSharedPalette() {
    CSwatchPickerApp* app = GetSwatchPickerApp();
    if (!m_pRibbon || !app) return;
    const LOGPALETTE palette = app->m_logPalette;
    m_pRibbon->SetPalette(&palette);
    m_pRibbon->Invalidate(TRUE);
}

void CSwatchPickerDlg::SetOrientation(bool vertical) {
    if ((m_bVertical != 0) == vertical) return;
    m_bVertical = vertical ? 1 : 0;
    WriteHolderSetting(L"skinny_flag", m_bVertical);
    CWnd* placeholder = GetDlgItem(kPlaceholderId);
    if (!placeholder || !GetSwatchPickerApp()) return;
    RECT now;
    GetWindowRect(&now);
    // Using the current corner keeps the window in place while its size changes. The ribbon is
    // rebuilt last, over the resized placeholder.
    PlaceWindow(now.left, now.top);
    SizePlaceholder(placeholder);
    MakeRibbon(placeholder);
}

void CSwatchPickerDlg::OnAlwaysOnTop() {
    // The registry, not the window, holds the state.
    const DWORD value = ReadHolderSetting(L"always_on_top").value_or(0) == 0 ? 1 : 0;
    WriteHolderSetting(L"always_on_top", value);
    SetTopMost(*this, value != 0);
}

void CSwatchPickerDlg::OnAbout() {
    // The dialog is held in a member while it is modal, so GetAboutDialog can reach it; it is gone
    // once it closes.
    m_pAboutDlg = std::make_unique<CAboutDlg>(this);
    m_pAboutDlg->DoModal();
    m_pAboutDlg.reset();
}

int CSwatchPickerDlg::OnRibbonPaletteChanged(void* user) {
    auto* dialog = static_cast<CSwatchPickerDlg*>(user);
    CSwatchPickerApp* app = GetSwatchPickerApp();
    if (!dialog || !app || !dialog->m_pRibbon || !app->m_pShare) return 0;
    DWORD counter = 0;
    // Writes kMaxPaletteEntries entries of the ribbon's palette from index 0. Every path returns
    // 0.
    app->m_pShare->WritePalette(&dialog->m_pRibbon->GetLogPalette(), &counter, 0, kMaxPaletteEntries);
    // Takes the own write's counter, so that the next tick does not take it for a change.
    app->PollSharedPalette();
    dialog->m_pRibbon->Invalidate(TRUE);
    dialog->UpdateWindow();
    return 0;
}

LRESULT CSwatchPickerDlg::OnPaletteTick(WPARAM /*wParam*/, LPARAM lParam) {
    // The scope comes from the notice's lParam; without its block or the app, the tick does
    // nothing.
    const RotationTimerBlock::HandlerScope scope(lParam);
    CSwatchPickerApp* app = GetSwatchPickerApp();
    if (!scope.Block() || !app) return 0;
    const bool changed = app->PollSharedPalette();
    // The ribbon is repainted only on a change, and at once rather than at the next paint.
    if (changed && m_pRibbon) {
        ShowSharedPalette();
        m_pRibbon->UpdateWindow();
    }
    CountTick(changed);
    if (app->m_bRemote && app->m_pShare) {
        // A disabled dialog means a modal window is open, so the holder leaves remote mode and
        // stops the check timer. Close is posted, so the dialog closes after this handler returns.
        switch (DecideRemoteAction(true, app->m_pShare->GetClientCount(), IsWindowEnabled() != FALSE)) {
        case RemoteAction::Close:
            PostMessage(WM_CLOSE);
            break;
        case RemoteAction::LeaveRemoteMode:
            app->m_bRemote = 0;
            KillRemoteCheck();
            break;
        case RemoteAction::Stay:
            break;
        }
    }
    return 0;
}

void CSwatchPickerDlg::CountTick(bool changed) {
    // Quiet ticks count up to kQuietTicksBeforeRest and stop there; any change restarts the count
    // at 0.
    m_quietTicks = changed ? 0 : std::min(m_quietTicks + 1, kQuietTicksBeforeRest);
    // A program that joins or leaves writes the block too, so remote mode still hears of it.
    RestPaletteTimerWhenQuiet(m_timerId, m_quietTicks, m_pShareWatch.get());
}

void CSwatchPickerDlg::KillRemoteCheck() {
    if (m_remoteCheckId == 0) return;
    timeKillEvent(m_remoteCheckId);
    m_remoteCheckId = 0;
}

void CSwatchPickerDlg::KillTimer() {
    // The watch goes first, so it posts no new notices while the timers stop. Zeroed ids let
    // close, destroy and the destructor all call this.
    m_pShareWatch.reset();
    KillRemoteCheck();
    if (m_timerId == 0) return;
    timeKillEvent(m_timerId);
    m_timerId = 0;
}

void CSwatchPickerDlg::OnClose() {
    KillTimer();
    CDialog::OnClose();
}

void CSwatchPickerDlg::OnDestroy() {
    KillTimer();
    CDialog::OnDestroy();
}

BOOL CSwatchPickerDlg::DestroyWindow() {
    // Stored only while the window exists; the batch groups both writes.
    if (GetSafeHwnd()) {
        // Stored as the window rectangle's corner in screen coordinates, the same system the
        // next start places the window in, so that it does not drift from start to start.
        RECT window;
        GetWindowRect(&window);
        const RegistryWriteBatch batch;
        // A negative corner survives the DWORD cast and OnInitDialog's cast back to LONG: -8 is
        // stored as 4294967288 and read back as -8.
        WriteHolderSetting(L"left", static_cast<DWORD>(window.left));
        WriteHolderSetting(L"top", static_cast<DWORD>(window.top));
    }
    return CDialog::DestroyWindow();
}

BOOL CSwatchPickerDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // Other hit areas, such as the borders, keep the default cursor.
    if (hitTest != HTCLIENT && hitTest != HTCAPTION) return CDialog::OnSetCursor(wnd, hitTest, message);
    // Without a mouse message the menu is being used.
    SetCursor(LoadStandardCursor(message != 0 ? IDC_SIZEALL : IDC_ARROW));
    return TRUE;
}

void CSwatchPickerDlg::OnLButtonDown(UINT flags, CPoint point) {
    // A press while another capture holds goes to the default handler.
    if (GetCapture()) {
        CDialog::OnLButtonDown(flags, point);
        return;
    }
    // The press point in screen coordinates and the window rectangle at press time are the drag's
    // fixed reference.
    m_dragStart = point;
    ClientToScreen(&m_dragStart);
    GetWindowRect(&m_dragWindowRect);
    SetCapture();
}

void CSwatchPickerDlg::OnMouseMove(UINT flags, CPoint point) {
    if (GetCapture() != this) {
        CDialog::OnMouseMove(flags, point);
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    // Offsets are taken from the press, not from the last move, so moves never accumulate error.
    // Pressed at (100, 100) and now at (130, 90), the window sits 30 right and 10 up of where it
    // started.
    const LONG dx = screen.x - m_dragStart.x;
    const LONG dy = screen.y - m_dragStart.y;
    MoveWindow({m_dragWindowRect.left + dx, m_dragWindowRect.top + dy, m_dragWindowRect.right + dx,
                m_dragWindowRect.bottom + dy},
               TRUE);
}

void CSwatchPickerDlg::OnLButtonUp(UINT flags, CPoint point) {
    if (GetCapture() != this) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    // Releasing the button ends the drag; moves without capture go to the default handler.
    ReleaseCapture();
}
