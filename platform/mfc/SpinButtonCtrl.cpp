/*
 * Builds the up-down control from two auto-repeating tool buttons laid out inside a focusable
 * widget. Clicks, and arrow keys when UDS_ARROWKEYS is set, call CSpinButtonCtrl::Step with +1 or
 * -1. Step holds the range and the position, and it lets the parent refuse each change through
 * UDN_DELTAPOS before storing it. The widget keeps a plain pointer back to the control that made
 * it.
 */
#include "platform/mfc/SpinButtonCtrl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class SpinWidget : public QWidget {
public:
    SpinWidget(CSpinButtonCtrl* spin, DWORD style, QWidget* parent)
        : QWidget(parent),
          m_pSpin(spin),
          m_bHorizontal((style & UDS_HORZ) != 0),
          m_bArrowKeys((style & UDS_ARROWKEYS) != 0) {
        // The orientation and the arrow-key setting are read from the style once, at construction.
        const bool horizontal = m_bHorizontal;
        setFocusPolicy(Qt::StrongFocus);
        QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Left before right, up above down.
        const auto addArrow = [&](Qt::ArrowType arrow, int delta) {
            auto* button = new QToolButton(this);
            button->setArrowType(arrow);
            // Holding an arrow down repeats clicked, and each repeat is a separate step.
            button->setAutoRepeat(true);
            // The buttons take no focus, so key focus stays on this widget, whose keyPressEvent
            // handles the arrows.
            button->setFocusPolicy(Qt::NoFocus);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            connect(button, &QToolButton::clicked, this, [this, delta] { m_pSpin->Step(delta); });
            layout->addWidget(button);
        };
        if (horizontal) {
            addArrow(Qt::LeftArrow, -1);
            addArrow(Qt::RightArrow, +1);
        } else {
            addArrow(Qt::UpArrow, +1);
            addArrow(Qt::DownArrow, -1);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const int more = m_bHorizontal ? Qt::Key_Right : Qt::Key_Up;
        const int less = m_bHorizontal ? Qt::Key_Left : Qt::Key_Down;
        if (m_bArrowKeys && (key == more || key == less)) {
            m_pSpin->Step(key == more ? +1 : -1);
            return;
        }
        // Other keys, and arrow keys without UDS_ARROWKEYS, go to the default handling.
        QWidget::keyPressEvent(event);
    }

private:
    CSpinButtonCtrl* m_pSpin;
    bool m_bHorizontal;
    bool m_bArrowKeys;
};

}  // namespace

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* parent) {
    return new SpinWidget(this, GetStyle(), parent);
}

void CSpinButtonCtrl::Step(int delta) {
    int next = m_nPos + delta;
    if (next < m_nLower || next > m_nUpper) {
        if (!(GetStyle() & UDS_WRAP)) return;
        // With UDS_WRAP and a range of 0 to 100, a +1 step from 100 gives 0 and a -1 step from 0
        // gives 100.
        next = next < m_nLower ? m_nUpper : m_nLower;
    }
    // The notification carries the current position and the delta, not the target: a wrap from 100
    // still reports 100 with +1.
    NMUPDOWN change{{}, m_nPos, delta};
    // A non-zero result refuses the step, and the position stays as it was.
    if (NotifyParent(UDN_DELTAPOS, &change.hdr) != 0) return;
    m_nPos = next;
}
