/*
 * Measures the frame that the window system draws around a top-level widget, and delays a callback
 * until the widget's window is first exposed. WindowFrameMargins compares the widget's
 * frameGeometry with its geometry. WhenFramed either calls back at once or creates a FrameWatcher,
 * parented to the widget. The watcher waits for Show on the widget, then for Expose on its
 * QWindow, and queues the callback so that Qt finishes the exposure first.
 */
#include "platform/mfc/WindowFrame.h"

#include "platform/mfc/Wnd.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the widget until it shows, then its window until that is exposed; lives with the widget.
class FrameWatcher : public QObject {
public:
    // A widget has a window handle only once it is shown, so the watcher goes straight to that
    // window when one exists, and otherwise waits for the widget's Show.
    FrameWatcher(QWidget* widget, std::function<void()> callback)
        : QObject(widget), m_pWidget(widget), m_callback(std::move(callback)) {
        if (widget->isVisible() && widget->windowHandle()) {
            widget->windowHandle()->installEventFilter(this);
        } else {
            widget->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_pWidget && event->type() == QEvent::Show && m_pWidget->windowHandle()) {
            m_pWidget->removeEventFilter(this);
            m_pWidget->windowHandle()->installEventFilter(this);
        } else if (watched != m_pWidget && event->type() == QEvent::Expose && m_pWidget &&
                   m_pWidget->windowHandle() == watched && m_pWidget->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After Qt has handled the exposure, which the callback's moves must not overtake.
            QMetaObject::invokeMethod(this, [this] {
                // The callback is moved out before deleteLater, so it runs at most once; the
                // QPointer check skips it when the widget went while the call was queued.
                const std::function<void()> callback = std::move(m_callback);
                deleteLater();
                if (m_pWidget) callback();
            }, Qt::QueuedConnection);
        }
        // No event is consumed, so the widget and its window handle each event as usual.
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
    std::function<void()> m_callback;
};

}  // namespace

RECT WindowFrameMargins(const CWnd& window) {
    const QWidget* widget = window.GetWidget();
    if (!widget || !widget->isWindow()) return {};
    const QRect frame = widget->frameGeometry();
    const QRect inner = widget->geometry();
    // Both rectangles' right() and bottom() are off by one in the same way, so the offsets cancel:
    // frame (100,70)-(499,399) around inner (108,100)-(491,391) gives {8,30,8,8}.
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void WhenFramed(CWnd& window, std::function<void()> callback) {
    QWidget* widget = window.GetWidget();
    if (!widget) return;
    if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed()) {
        callback();
        return;
    }
    new FrameWatcher(widget, std::move(callback));
}
