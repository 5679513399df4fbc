/*
 * Implements the tool settings side bar. Free helpers pick a tool's pattern table, format the
 * phase delay and work out where a scroll bar moves. The bar's methods find its controls by id,
 * read and set them, fill the pattern list and widen the bar to fit it. Each control getter casts
 * what GetDlgItem finds to the kind asked, so a missing control, or one of another kind, gives
 * null, and the setters then do nothing. FillPatternList ends by calling FitPatternList, so the
 * bar's width follows the longest name just listed.
 */
#include "paint/tools/NovaSideBar.h"

#include "paint/tools/TriangleFillDib.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ScrollBar.h"

#include <QToolBar>

#include <algorithm>
#include <span>

namespace {

// Only the bucket and triangle tools have pattern tables; any other tool gets an empty span, which
// the callers read as having no list.
std::span<const FillPattern> PatternsOf(ToolType toolType) {
    if (toolType == TOOL_BUCKET) return CBucketFillDib::Patterns();
    if (toolType == TOOL_TRIANGLE) return CTriangleFillDib::Patterns();
    return {};
}

}  // namespace

int ImageFilePatternId(ToolType toolType) {
    const std::span<const FillPattern> patterns = PatternsOf(toolType);
    // The table's last entry is taken as the Image File entry.
    return patterns.empty() ? 0 : patterns.back().id;
}

// percent x 255 is 100 x (phase - 1), so seconds come to (phase - 1) frame periods: phase 128 at
// 50 ms gives 12700 / 255 = 49.8% and 50 x 127 / 1000 = 6.35 s; phase 1 gives 0% and 0 s.
QString FormatPhaseDelay(int phase, UINT framePeriodMs) {
    const double percent = (phase * 100.0 - 100.0) / 255.0;
    const double seconds = framePeriodMs * percent * 255.0 * 0.00001;
    return QString::asprintf("Phase Delay=%01.1f%% = %01.2fs", percent, seconds);
}

// For 0..255 a page is 260 / 10 = 26; for 0..3 the division gives 0 and the page is raised to 1.
// Codes not listed, such as SB_THUMBPOSITION or SB_ENDSCROLL, keep current. The upper bound is
// max(minPos, maxPos) because std::clamp needs its low bound no higher than its high one; with an
// inverted range every target becomes minPos.
int ScrollTarget(UINT code, int thumbPosition, int current, int minPos, int maxPos) {
    const int page = std::max(1, (maxPos - minPos + 5) / 10);
    int target = current;
    switch (code) {
    case SB_LINELEFT: target = current - 1; break;
    case SB_LINERIGHT: target = current + 1; break;
    case SB_PAGELEFT: target = current - page; break;
    case SB_PAGERIGHT: target = current + page; break;
    case SB_THUMBTRACK: target = thumbPosition; break;
    case SB_LEFT: target = minPos; break;
    case SB_RIGHT: target = maxPos; break;
    default: break;
    }
    return std::clamp(target, minPos, std::max(minPos, maxPos));
}

CNovaSideBar::CNovaSideBar() = default;

CNovaSideBar::~CNovaSideBar() = default;

// Re-sent as a WM_HSCROLL of the usual form: the code in the low word, the position in the high
// word (cut to 16 bits), the bar's handle as lParam. Nothing is sent without a parent or a bar.
void CNovaSideBar::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    if (CWnd* parent = GetParent(); parent && bar) {
        parent->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                            reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    }
}

// The height limits are lifted and the policy set to fixed width and expanding height, so the bar
// keeps its width but takes the window's full height.
int CNovaSideBar::OnCreate(CREATESTRUCT* cs) {
    if (CDialogBar::OnCreate(cs) == -1) return -1;
    QWidget* widget = GetWidget();
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return 0;
}

// Docked means both a host toolbar and a docking frame; the toolbar's width then includes its
// margins. Otherwise the bar's own window rectangle gives the width.
int CNovaSideBar::GetDockedWidth() const {
    if (const QToolBar* host = GetDockHost(); host && GetDockingFrame()) return host->width();
    CRect rect;
    GetWindowRect(&rect);
    return rect.Width();
}

CScrollBar* CNovaSideBar::GetScrollBar(UINT id) const { return dynamic_cast<CScrollBar*>(GetDlgItem(id)); }

CButton* CNovaSideBar::GetButton(UINT id) const { return dynamic_cast<CButton*>(GetDlgItem(id)); }

CComboBox* CNovaSideBar::GetPatternList() const { return dynamic_cast<CComboBox*>(GetDlgItem(IDC_PATTERN)); }

CEdit* CNovaSideBar::GetPatternFile() const { return dynamic_cast<CEdit*>(GetDlgItem(IDC_PATTERN_FILE)); }

// An indeterminate check box counts as unchecked.
bool CNovaSideBar::IsChecked(UINT id) const {
    const CButton* button = GetButton(id);
    return button && button->GetCheck() == BST_CHECKED;
}

int CNovaSideBar::GetPosition(UINT id, int fallback) const {
    const CScrollBar* bar = GetScrollBar(id);
    return bar ? bar->GetScrollPos() : fallback;
}

// The range is set first, so the position is judged against the new range, not the old one.
void CNovaSideBar::SetScrollBar(UINT id, int minPos, int maxPos, int pos) {
    if (CScrollBar* bar = GetScrollBar(id)) {
        bar->SetScrollRange(minPos, maxPos, TRUE);
        bar->SetScrollPos(pos, TRUE);
    }
}

void CNovaSideBar::SetControlText(UINT id, const QString& text) {
    if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
}

void CNovaSideBar::ShowControl(UINT id, bool show) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The list is emptied first, so repeated calls do not pile up entries. Each entry's item data
// holds the pattern id, which GetSelectedPattern reads back. SetItemData uses the index AddString
// returns, which is where the entry actually went.
void CNovaSideBar::FillPatternList(ToolType toolType, int patternId) {
    CComboBox* list = GetPatternList();
    if (!list) return;
    list->ResetContent();
    int selected = 0;
    for (const FillPattern& pattern : PatternsOf(toolType)) {
        const int index = list->AddString(QString::fromLatin1(pattern.name));
        list->SetItemData(index, pattern.id);
        if (pattern.id == patternId) selected = index;
    }
    list->SetCurSel(selected);
    FitPatternList();
}

void CNovaSideBar::FitPatternList() {
    const CComboBox* list = GetPatternList();
    QWidget* bar = GetWidget();
    const int extra = list ? list->GetIdealWidth() - list->GetWidget()->width() : 0;
    if (extra <= 0) return;
    // Wider names than the template foresaw (a wider font): the bar grows with the list. The
    // controls that start at its left margin stretch along, the centred buttons stay centred.
    const int margin = bar->width() / 5;
    for (QWidget* control : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        if (place.left() < margin) {
            control->resize(place.width() + extra, place.height());
        } else {
            control->move(place.left() + extra / 2, place.top());
        }
    }
    bar->setFixedWidth(bar->width() + extra);
}

int CNovaSideBar::GetSelectedPattern() const {
    const CComboBox* list = GetPatternList();
    const int selected = list ? list->GetCurSel() : CB_ERR;
    // list is dereferenced only when a selection was found, which needs a list.
    return selected == CB_ERR ? 1 : static_cast<int>(list->GetItemData(selected));
}
