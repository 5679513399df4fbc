/*
 * Runs the modeless mapping filter. Three horizontal bars, each 0 to 255, choose the run's minimum
 * and maximum and the output index. Every move keeps the minimum at or below the maximum and
 * repaints the active view at once, so the preview follows the thumb. Apply rewrites the
 * document's pixels through the mapping's 256-entry table, marks the document modified and pushes
 * an undo snapshot. Closing always goes through WM_CLOSE and DestroyWindow. OnDestroy stores the
 * settings and clears the global pointer, then PostNcDestroy repaints and deletes the object; the
 * next constructor reads the stored settings back.
 */
#include "mapper/MappingFilterDlg.h"

#include "lib/system/ScrollStep.h"
#include "lib/system/WindowHelpers.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/ShellHelp.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Registry.h"

#include <algorithm>
#include <array>
#include <optional>

CMappingFilterDlg* g_pMappingFilterDlg = nullptr;
bool RestoreMappingFilterSettings = false;

namespace {

// Handed to NextScrollPosition as the page step for each bar.
constexpr int kPage = 10;
// Top of each bar's range and the ceiling for stored indices, so every value stays a valid palette
// index.
constexpr int kLastIndex = 255;

// Shell setting names: StoreSettings writes all five; the constructor reads the three indices and
// PlaceWindow reads the two coordinates.
const wchar_t* const kMinimumValue = L"MappingFilterInputIndexMin";
const wchar_t* const kMaximumValue = L"MappingFilterInputIndexMax";
const wchar_t* const kOutputValue = L"MappingFilterOutputIndex";
const wchar_t* const kLeftValue = L"mapping_filter_left";
const wchar_t* const kTopValue = L"mapping_filter_top";

CFrameWnd* MainFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

// Null when there is no main frame or it has no active view, so callers must check.
CView* ActiveView() {
    CFrameWnd* frame = MainFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

// The view shows the preview as it now stands, at once, so that it follows a dragged thumb.
void RedrawView(bool now) {
    CView* view = ActiveView();
    if (!view) return;
    view->Invalidate(TRUE);
    // A moving thumb passes true and is painted before the next scroll message; Apply and teardown
    // pass false and leave the paint to the message queue.
    if (now) view->UpdateWindow();
}

// A missing value reads as 0, and a stored 300 reads as 255.
int StoredIndex(const wchar_t* name) {
    // A stray value past the range, a negative one written as a DWORD included, reads as its top.
    return static_cast<int>(std::min<DWORD>(ReadShellSetting(name).value_or(0), kLastIndex));
}

// Any id other than the two input bars falls through to the output label.
QString GroupText(int barId, int value) {
    switch (barId) {
    case CMappingFilterDlg::kMinimumBar:
        return QStringLiteral("Input Palette Index Min = %1").arg(value);
    case CMappingFilterDlg::kMaximumBar:
        return QStringLiteral("Input Palette Index Max = %1").arg(value);
    default:
        return QStringLiteral("Output Palette Index = %1").arg(value);
    }
}

// Uses the same fallback as GroupText: an unknown bar id is treated as the output bar.
int GroupOf(int barId) {
    return barId == CMappingFilterDlg::kMinimumBar   ? CMappingFilterDlg::kMinimumGroup
           : barId == CMappingFilterDlg::kMaximumBar ? CMappingFilterDlg::kMaximumGroup
                                                     : CMappingFilterDlg::kOutputGroup;
}

}  // namespace

// Stored values are read only when the flag is already set, and the flag is then set, so the
// filter after this one starts from whatever this one stores.
CMappingFilterDlg::CMappingFilterDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    if (RestoreMappingFilterSettings) {
        const IndexMapping stored =
            IndexMapping::Clamped(StoredIndex(kMinimumValue), StoredIndex(kMaximumValue), StoredIndex(kOutputValue));
        m_nInputIndexMin = stored.minimum;
        m_nInputIndexMax = stored.maximum;
        m_nOutputIndex = stored.output;
    }
    RestoreMappingFilterSettings = true;
    MapCommand(kApplyButton, [this] { OnApply(); });
    MapCommand(kCloseButton, [this] { OnCloseButton(); });
    MapCommand(IDHELP, [this] { OnHelp(); });
}

// Clears the pointer only if it still names this object, so another dialog registered there keeps
// its preview.
CMappingFilterDlg::~CMappingFilterDlg() {
    if (g_pMappingFilterDlg == this) g_pMappingFilterDlg = nullptr;
}

BOOL CMappingFilterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const auto& [barId, value] :
         {std::pair{kMinimumBar, m_nInputIndexMin}, {kMaximumBar, m_nInputIndexMax}, {kOutputBar, m_nOutputIndex}}) {
        // The range is set before the position because SetScrollPos keeps a position inside the
        // bar's current range.
        static_cast<CScrollBar*>(GetDlgItem(barId))->SetScrollRange(0, kLastIndex);
        ShowValue(barId, value);
    }
    // Run before the dialog is placed and shown; 0, 0, 0 or any restored values with all three
    // equal leave Apply disabled from the start.
    UpdateApplyButton();
    PlaceWindow();
    return TRUE;
}

void CMappingFilterDlg::ShowValue(int barId, int value) {
    static_cast<CScrollBar*>(GetDlgItem(barId))->SetScrollPos(value);
    SetDlgItemText(GroupOf(barId), GroupText(barId, value));
}

void CMappingFilterDlg::PlaceWindow() {
    RECT rect{};
    GetWindowRect(&rect);
    // The dialog's current size is kept; only its origin comes from the stored values or from
    // centring.
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    const std::optional<DWORD> left = ReadShellSetting(kLeftValue);
    const std::optional<DWORD> top = ReadShellSetting(kTopValue);
    // Stored as DWORDs: left and top may be negative on a desktop left of or above the main screen.
    const std::optional<RECT> stored =
        left && top ? RectOnDesktop(static_cast<LONG>(*left), static_cast<LONG>(*top), width, height) : std::nullopt;
    if (stored) {
        rect = *stored;
    } else {
        // Used when either coordinate was never stored, or when the stored rectangle is not
        // accepted by RectOnDesktop.
        CenterRectInWorkArea(width, height, &rect);
    }
    MoveWindow(rect, TRUE);
}

void CMappingFilterDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // A null bar means the message came from the dialog's own window scroll bar, which carries no
    // index.
    if (!bar) return;
    const int current = bar->GetScrollPos();
    int lowest = 0;
    int highest = 0;
    bar->GetScrollRange(&lowest, &highest);
    const int next = NextScrollPosition(code, position, current, lowest, highest, kPage);
    // An unchanged position, such as a click at an end of the bar, changes no value and causes no
    // repaint.
    if (next == current) return;
    switch (bar->GetDlgCtrlID()) {
    case kMinimumBar:
        m_nInputIndexMin = next;
        ShowValue(kMinimumBar, next);
        // Pushing the minimum past the maximum drags the maximum along: with max 30, moving min
        // from 10 to 50 sets both to 50.
        if (m_nInputIndexMax < next) {
            m_nInputIndexMax = next;
            ShowValue(kMaximumBar, next);
        }
        break;
    case kMaximumBar:
        m_nInputIndexMax = next;
        ShowValue(kMaximumBar, next);
        // Mirrors the case above: pulling the maximum below the minimum lowers the minimum with
        // it.
        if (m_nInputIndexMin > next) {
            m_nInputIndexMin = next;
            ShowValue(kMinimumBar, next);
        }
        break;
    case kOutputBar:
        m_nOutputIndex = next;
        ShowValue(kOutputBar, next);
        break;
    default:
        return;
    }
    UpdateApplyButton();
    // Repaints immediately so the view redraws through a preview built from the new mapping.
    RedrawView(true);
}

void CMappingFilterDlg::UpdateApplyButton() {
    CWnd* apply = GetDlgItem(kApplyButton);
    if (!apply) return;
    // Until the first Apply the applied values are -1, which no bar position can equal, so this
    // stays false.
    const bool applied = m_nInputIndexMin == m_nAppliedMin && m_nInputIndexMax == m_nAppliedMax &&
                         m_nOutputIndex == m_nAppliedOutput;
    // Only all three equal counts as identity: min 5, max 9, output 7 still enables Apply even
    // though index 7 maps to itself.
    const bool identity = m_nInputIndexMin == m_nInputIndexMax && m_nInputIndexMax == m_nOutputIndex;
    apply->EnableWindow(!applied && !identity);
}

void CMappingFilterDlg::OnApply() {
    CFrameWnd* frame = MainFrame();
    auto* document = frame ? dynamic_cast<CCorvane_paintDoc*>(frame->GetActiveDocument()) : nullptr;
    // With no frame, view, document or image, Apply does nothing at all: no values are recorded
    // and the button is not updated.
    if (!frame || !frame->GetActiveView() || !document || !document->m_pImage) return;
    const std::array<BYTE, 256> table = GetMapping().Table();
    document->m_pImage->RemapIndices(table.data());
    // Recorded before UpdateApplyButton so that the button turns off for the mapping that has just
    // been applied.
    m_nAppliedMin = m_nInputIndexMin;
    m_nAppliedMax = m_nInputIndexMax;
    m_nAppliedOutput = m_nOutputIndex;
    UpdateApplyButton();
    RedrawView(false);
    document->SetModifiedFlag(TRUE);
    // The snapshot is taken after the pixels have been rewritten and the document marked modified.
    if (ShellFrame* shell = ShellFrame::Of(frame)) shell->PushUndoSnapshot();
}

// The Close button and Esc both post nothing and act at once through WM_CLOSE, so OnClose is the
// only place the window is destroyed.
void CMappingFilterDlg::OnCloseButton() { SendMessage(WM_CLOSE); }

void CMappingFilterDlg::OnCancel() { SendMessage(WM_CLOSE); }

// DestroyWindow rather than ending a modal loop, since the dialog is modeless; OnDestroy and
// PostNcDestroy follow.
void CMappingFilterDlg::OnClose() { DestroyWindow(); }

void CMappingFilterDlg::OnHelp() { ShowHelpContext(kHelpContext); }

void CMappingFilterDlg::OnDestroy() {
    // Runs while the window still exists, so GetWindowRect in StoreSettings still reports its
    // position.
    StoreSettings();
    // Gone from the screen: the preview ends now, not when the object is deleted later.
    if (g_pMappingFilterDlg == this) g_pMappingFilterDlg = nullptr;
    CDialog::OnDestroy();
}

void CMappingFilterDlg::StoreSettings() const {
    RECT rect{};
    GetWindowRect(&rect);
    // Kept alive across all five writes as a single batch object.
    const RegistryWriteBatch batch;
    // A negative coordinate is stored as its DWORD bit pattern: left -100 is written as 0xFFFFFF9C
    // and PlaceWindow's cast to LONG turns it back into -100.
    WriteShellSetting(kLeftValue, static_cast<DWORD>(rect.left));
    WriteShellSetting(kTopValue, static_cast<DWORD>(rect.top));
    WriteShellSetting(kMinimumValue, static_cast<DWORD>(m_nInputIndexMin));
    WriteShellSetting(kMaximumValue, static_cast<DWORD>(m_nInputIndexMax));
    WriteShellSetting(kOutputValue, static_cast<DWORD>(m_nOutputIndex));
}

void CMappingFilterDlg::PostNcDestroy() {
    // OnDestroy has already cleared the global pointer, so this repaint draws the view without the
    // preview.
    RedrawView(false);
    // Must come last: nothing may touch a member after this line.
    delete this;
}
