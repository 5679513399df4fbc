/*
 * Turns a QScrollBar into the scroll bar control. Each slider action Qt reports becomes an SB_
 * code sent to the parent as WM_VSCROLL or WM_HSCROLL, chosen by SBS_VERT. Except while the thumb
 * is dragged, the action handler undoes Qt's own move, so the position changes only when the
 * parent calls SetScrollPos. A thumb release ends a drag with SB_THUMBPOSITION and then
 * SB_ENDSCROLL. The accessors reach the widget through qobject_cast and give zero when it is
 * missing.
 */
#include "platform/mfc/ScrollBar.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// The code of one of Qt's slider actions; SB_ENDSCROLL for those that have none.
UINT ScrollCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return SB_ENDSCROLL;
    }
}

}  // namespace

QWidget* CScrollBar::CreateWidget(QWidget* parent) {
    auto* bar = new QScrollBar((GetStyle() & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setRange(0, 0);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
        const UINT code = ScrollCode(action);
        // Read before the reset below, which sets sliderPosition back to value().
        const int position = bar->sliderPosition();
        // Qt has moved the slider already; the parent decides where it goes. A dragged
        // thumb keeps following the mouse.
        if (code != SB_THUMBTRACK) bar->setSliderPosition(bar->value());
        // Only SB_THUMBTRACK carries a position; the other codes send 0, and the parent works out
        // the new place from its own position and the code.
        Report(code, code == SB_THUMBTRACK ? position : 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] {
        Report(SB_THUMBPOSITION, bar->sliderPosition());
        Report(SB_ENDSCROLL, 0);
    });
    return bar;
}

void CScrollBar::Report(UINT code, int position) {
    CWnd* parent = GetParent();
    if (!parent) return;
    const UINT message = (GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The position travels in the high word of wParam as a WORD, so only its low 16 bits arrive:
    // 70000 reaches the parent as 4464. lParam carries the bar's handle, so a parent with several
    // bars can tell them apart.
    parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

int CScrollBar::GetScrollPos() const {
    const auto* bar = qobject_cast<const QScrollBar*>(GetWidget());
    return bar ? bar->value() : 0;
}

int CScrollBar::SetScrollPos(int position, BOOL /*redraw*/) {
    auto* bar = qobject_cast<QScrollBar*>(GetWidget());
    if (!bar) return 0;
    const int previous = bar->value();
    // With a range of 0 to 50, SetScrollPos(80) sets 50 and returns the value held before.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return previous;
}

void CScrollBar::GetScrollRange(int* minimum, int* maximum) const {
    const auto* bar = qobject_cast<const QScrollBar*>(GetWidget());
    // A null pointer is skipped, so a caller may ask for only one end.
    if (minimum) *minimum = bar ? bar->minimum() : 0;
    if (maximum) *maximum = bar ? bar->maximum() : 0;
}

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL /*redraw*/) {
    if (auto* bar = qobject_cast<QScrollBar*>(GetWidget())) bar->setRange(minimum, maximum);
}
