/*
 * Implements the modeless dialog of one colour channel: it keeps type, period, phase and gain in
 * members that the document reads and sets through GetWaveform and SetWaveform. A scroll or list
 * change stores the new value, redraws its bar and caption, and then marks the main frame's active
 * document modified and updates its views. The dialog's position is read from the registry under a
 * per-channel prefix, falling back to a stack along the right edge of the work area, and is
 * written back by SaveDialogPosition. SetWaveform may run before the window exists; OnInitDialog
 * then shows the stored members.
 */
#include "gradient/WaveFormParmDlg.h"

#include "gradient/HueRampSettings.h"
#include "gradient/Waveforms.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/ScrollStep.h"
#include "lib/system/WindowHelpers.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WindowFrame.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The page step handed to NextScrollPosition for clicks in a bar's trough.
constexpr int kPage = 10;
// Pixels kept between the default stack and the top and right edges of the work area.
constexpr int kEdgeGap = 20;
// Used for placement while there is no window to measure yet.
constexpr SIZE kSizeBeforeCreation{300, 300};

// Indexed by m_nChannel, which the constructor clamps to 0 through 2, so both tables are always
// indexed in range.
const char* const kCaptions[kChannelCount] = {"Red WaveForm Parameters", "Green WaveForm Parameters",
                                              "Blue WaveForm Parameters"};
const wchar_t* const kSettingsPrefixes[kChannelCount] = {L"red_", L"green_", L"blue_"};

// Returns nullopt when the value cannot be read, so the caller uses its default; the DWORD is cast
// back to LONG, so a negative coordinate written by SaveDialogPosition reads back negative.
std::optional<LONG> StoredCoordinate(const std::wstring& name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name.c_str(), &value) != ERROR_SUCCESS) return std::nullopt;
    return static_cast<LONG>(value);
}

}  // namespace

// An out-of-range channel is clamped, for example 5 becomes 2. The DPI is taken once here and
// later used by PeriodPixels.
CWaveFormParmDlg::CWaveFormParmDlg(CWnd* owner, int channel)
    : CDialog(kTemplateId, owner), m_nChannel(std::clamp(channel, 0, kChannelCount - 1)), m_nDpi(ScreenMetrics::Current().LogicalDpi()) {
    // Routes the type list's command to OnTypeSelChange.
    MapCommand(kTypeList, [this] { OnTypeSelChange(); });
}

QString CWaveFormParmDlg::PeriodText(int period) {
    // Hundredths of an inch, rounded half up: 960 gives (960000 + 480) / 960 = 1000, shown as
    // "10.00"; 40 gives 40480 / 960 = 42, shown as "0.42".
    const int hundredths = (period * 1000 + 480) / 960;
    return QString::asprintf("Period = %2d.%02d inches", hundredths / 100, hundredths % 100);
}

BOOL CWaveFormParmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(QString::fromLatin1(kCaptions[m_nChannel]));
    RECT rect{};
    // This first placement happens before the frame exists; the callback below repeats it once the
    // frame is known.
    LoadDialogPosition(&rect);
    MoveWindow(rect, FALSE);
    // Again with the window manager's title bar and borders, which come with the first showing.
    WhenFramed(*this, [this] {
        RECT framed{};
        LoadDialogPosition(&framed);
        MoveWindow(framed, FALSE);
    });
    // The list index is used directly as the waveform type, so the list's order must match the
    // WaveformType values.
    static_cast<CComboBox*>(GetDlgItem(kTypeList))->SetCurSel(m_nType);
    // The ranges are set before ShowValue places the thumbs.
    static_cast<CScrollBar*>(GetDlgItem(kPeriodBar))->SetScrollRange(kMinPeriod, kMaxPeriod);
    static_cast<CScrollBar*>(GetDlgItem(kPhaseBar))->SetScrollRange(0, kMaxPhase);
    static_cast<CScrollBar*>(GetDlgItem(kGainBar))->SetScrollRange(0, kMaxGain);
    ShowValue(kPeriodBar, m_nPeriod);
    ShowValue(kPhaseBar, m_nPhase);
    ShowValue(kGainBar, m_nGain);
    return TRUE;
}

// Any bar id other than period or phase updates the gain caption; callers pass only the three bar
// ids.
void CWaveFormParmDlg::ShowValue(int barId, int value) {
    static_cast<CScrollBar*>(GetDlgItem(barId))->SetScrollPos(value);
    switch (barId) {
    case kPeriodBar:
        SetDlgItemText(kPeriodGroup, PeriodText(value));
        break;
    case kPhaseBar:
        SetDlgItemText(kPhaseGroup, QStringLiteral("Phase = %1 degrees").arg(value));
        break;
    default:
        SetDlgItemText(kGainGroup, QStringLiteral("Gain = %1 per cent").arg(value));
        break;
    }
}

void CWaveFormParmDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // A null bar means the message did not come from one of the dialog's bar controls, so there is
    // nothing to adjust.
    if (!bar) return;
    const int current = bar->GetScrollPos();
    int minimum = 0;
    int maximum = 0;
    bar->GetScrollRange(&minimum, &maximum);
    // The new position is computed from the scroll code, the thumb position, the bar's range and
    // kPage.
    const int next = NextScrollPosition(code, position, current, minimum, maximum, kPage);
    // An unchanged position leaves the document unmodified, for example when a click lands on a
    // bar already at its end.
    if (next == current) return;
    switch (bar->GetDlgCtrlID()) {
    case kPeriodBar:
        m_nPeriod = next;
        break;
    case kPhaseBar:
        m_nPhase = next;
        break;
    case kGainBar:
        m_nGain = next;
        break;
    default:
        // An unknown bar stores nothing and triggers no redraw.
        return;
    }
    ShowValue(static_cast<int>(bar->GetDlgCtrlID()), next);
    // The member is stored before the document is told, so anything reading GetWaveform during the
    // update sees the new value.
    UpdateDocument();
}

void CWaveFormParmDlg::OnTypeSelChange() {
    const int selection = static_cast<CComboBox*>(GetDlgItem(kTypeList))->GetCurSel();
    // CB_ERR means nothing is selected, and reselecting the current type changes nothing, so
    // neither case marks the document.
    if (selection == CB_ERR || selection == m_nType) return;
    m_nType = selection;
    UpdateDocument();
}

void CWaveFormParmDlg::OnClose() { ShowWindow(SW_HIDE); }

void CWaveFormParmDlg::UpdateDocument() {
    // If the main window is not a frame, or it has no active document, the change is not
    // propagated.
    const auto* frame = dynamic_cast<const CFrameWnd*>(AfxGetMainWnd());
    CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    if (!document) return;
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr);
}

void CWaveFormParmDlg::LoadDialogPosition(RECT* out) const {
    // If the window is not yet created, kSizeBeforeCreation stands in for its size.
    SIZE size = kSizeBeforeCreation;
    if (GetWidget()) {
        RECT window{};
        GetWindowRect(&window);
        size = {window.right - window.left, window.bottom - window.top};
    }
    // The whole windows, frames included, stand one below the other.
    const RECT frame = WindowFrameMargins(*this);
    // The full outer height, for example 30 + 300 + 8 = 338, so green's default top is work.top +
    // 20 + 338 + 30.
    const LONG frameHeight = frame.top + size.cy + frame.bottom;
    const RECT work = ScreenMetrics::Current().WorkArea();
    const std::wstring prefix = kSettingsPrefixes[m_nChannel];
    // By default the frame's right edge sits kEdgeGap inside the work area: with work.right 1920,
    // frame.right 8 and width 300, left is 1920 - 20 - 8 - 300 = 1592.
    const LONG left = StoredCoordinate(prefix + L"left").value_or(work.right - kEdgeGap - frame.right - size.cx);
    const LONG top =
        StoredCoordinate(prefix + L"top").value_or(work.top + kEdgeGap + m_nChannel * frameHeight + frame.top);
    *out = StoredRectOntoDesktop(left, top, size.cx, size.cy, frame).value_or(RECT{left, top, left, top});
}

void CWaveFormParmDlg::SaveDialogPosition() const {
    // Before the window exists there is no position to store.
    if (!GetWidget()) return;
    RECT window{};
    GetWindowRect(&window);
    const std::wstring prefix = kSettingsPrefixes[m_nChannel];
    // The batch object spans both writes.
    const RegistryWriteBatch batch;
    // The cast keeps the bits of a negative coordinate, and StoredCoordinate casts them back.
    RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, (prefix + L"left").c_str(), static_cast<DWORD>(window.left));
    RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, (prefix + L"top").c_str(), static_cast<DWORD>(window.top));
}

WaveformParameters CWaveFormParmDlg::GetWaveform() const { return {m_nType, m_nPeriod, m_nPhase, m_nGain}; }

void CWaveFormParmDlg::SetWaveform(const WaveformParameters& waveform) {
    m_nType = waveform.type;
    m_nPeriod = waveform.period;
    m_nPhase = waveform.phase;
    m_nGain = waveform.gain;
    // The members change even before the window exists; OnInitDialog shows them later.
    if (!GetWidget()) return;
    auto* list = static_cast<CComboBox*>(GetDlgItem(kTypeList));
    // An out-of-range type stays in m_nType while the list keeps its previous selection.
    if (m_nType >= 0 && m_nType < list->GetCount()) list->SetCurSel(m_nType);
    for (const auto& [barId, value] : {std::pair{kPeriodBar, m_nPeriod}, {kPhaseBar, m_nPhase}, {kGainBar, m_nGain}}) {
        int minimum = 0;
        int maximum = 0;
        static_cast<CScrollBar*>(GetDlgItem(barId))->GetScrollRange(&minimum, &maximum);
        // A period of 20 from a file lies below the bar's minimum of 40, so the member holds 20
        // while the bar and its caption keep their old values.
        if (value >= minimum && value <= maximum) ShowValue(barId, value);
    }
}

// The global PeriodPixels is named with :: because this member has the same name; it uses the DPI
// taken at construction.
int CWaveFormParmDlg::PeriodPixels() const { return ::PeriodPixels(m_nPeriod, m_nDpi); }
