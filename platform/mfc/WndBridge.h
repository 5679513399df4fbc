#pragma once
// The bridge between a Qt widget and its framework window: the widget's events become
// the window's handlers, and messages posted to the widget reach the window's WindowProc.

#include <QEvent>
#include <QWidget>

class CWnd;
class QTouchEvent;

// The part of every bridge that does not depend on the kind of widget.
class WndEventRouter {
public:
    // Paints through the window's handlers, or leaves painting to the widget (frames).
    WndEventRouter(CWnd* wnd, bool routePaint);
    WndEventRouter(const WndEventRouter&) = delete;
    WndEventRouter& operator=(const WndEventRouter&) = delete;

    // True when the event went to a handler and Qt need not see it.
    bool Route(QWidget* widget, QEvent* event);
    // The window no longer listens (it is going, or has gone).
    void Detach() { m_pWnd = nullptr; }
    // The window object is going: it hears nothing more, not even that its widget has gone.
    void Forget() {
        m_pWnd = nullptr;
        m_pGoneWnd = nullptr;
    }
    void WidgetDestroyed();

private:
    void Paint(QWidget* widget, const QRect& rect);
    void SetCursorOver(QWidget* widget);
    // A touch of one finger as the steps of a pan gesture; the touch is taken either way.
    bool Pan(QWidget* widget, QTouchEvent* touch);

    CWnd* m_pWnd;
    // Told when the widget has gone, also after Detach.
    CWnd* m_pGoneWnd;
    bool m_bRoutePaint;
};

template <typename QtWidget>
class WndBridge : public QtWidget {
public:
    WndBridge(CWnd* wnd, QWidget* parent, bool routePaint = true) : QtWidget(parent), m_router(wnd, routePaint) {
        this->setMouseTracking(true);
        // The window erases and paints itself, as the handlers say.
        if (routePaint) this->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~WndBridge() override { m_router.WidgetDestroyed(); }

protected:
    bool event(QEvent* event) override { return m_router.Route(this, event) || QtWidget::event(event); }

private:
    WndEventRouter m_router;
};
