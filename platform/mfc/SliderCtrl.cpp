/*
 * Wraps a horizontal QSlider. Qt's slider actions become TB_ codes sent to the parent as
 * WM_HSCROLL together with the slider's pending position. A thumb release sends TB_THUMBPOSITION
 * and then TB_ENDTRACK. Unlike the scroll bar, Qt's own move stands. Every accessor checks
 * GetWidget for null before it casts.
 */
#include "platform/mfc/SliderCtrl.h"

#include <QSlider>

namespace {

// An unchecked cast: it holds only because CreateWidget makes a QSlider, and callers test
// GetWidget first.
QSlider* SliderOf(const CWnd* wnd) { return static_cast<QSlider*>(wnd->GetWidget()); }

UINT CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return TB_TOP;
    case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
    // SliderMove and any other action are reported as TB_THUMBTRACK.
    default: return TB_THUMBTRACK;
    }
}

}  // namespace

QWidget* CSliderCtrl::CreateWidget(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::NoTicks);
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [this, slider](int action) {
        // Qt moves the thumb after this signal: sliderPosition() already holds where it goes.
        Report(CodeOf(action), slider->sliderPosition());
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [this, slider] {
        Report(TB_THUMBPOSITION, slider->sliderPosition());
        // TB_ENDTRACK carries no position.
        Report(TB_ENDTRACK, 0);
    });
    return slider;
}

int CSliderCtrl::GetPos() const { return GetWidget() ? SliderOf(this)->value() : 0; }

void CSliderCtrl::SetPos(int position) {
    if (GetWidget()) SliderOf(this)->setValue(position);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
    minimum = GetWidget() ? SliderOf(this)->minimum() : 0;
    maximum = GetWidget() ? SliderOf(this)->maximum() : 0;
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL /*redraw*/) {
    if (GetWidget()) SliderOf(this)->setRange(minimum, maximum);
}

void CSliderCtrl::Report(UINT code, int position) {
    if (CWnd* parent = GetParent()) {
        // Always WM_HSCROLL, since the slider is horizontal. The position is cut to a WORD in the
        // high word, so -1 arrives as 65535.
        parent->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
    }
}
