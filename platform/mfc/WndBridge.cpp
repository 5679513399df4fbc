/*
 * Turns the Qt events of one widget into calls on a CWnd's handlers, so that a window written
 * against those handlers runs inside Qt. WndBridge::event hands each event to Route first, and Qt
 * sees it only when Route returns false. Posted messages go to WindowProc, paints go through
 * Paint, single-finger touches go through Pan, and the cursor is set through SetCursorOver. Once
 * m_pWnd is cleared, Route forwards nothing, and WidgetDestroyed then tells m_pGoneWnd that the
 * widget has gone.
 */
#include "platform/mfc/WndBridge.h"

#include "platform/mfc/Cursor.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/Wnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include <utility>

namespace {

// Qt's codes for letters, digits and space equal their virtual keys, so they pass unchanged. F
// keys count up from VK_F1 (Key_F5 gives VK_F1 + 4), and any other key gives 0.
UINT VirtualKey(const QKeyEvent* event) {
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space) {
        return static_cast<UINT>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

// The character a key types; the control keys type theirs even where the platform gives no text.
UINT Character(const QKeyEvent* event) {
    // Only the first UTF-16 unit of the text is used.
    if (!event->text().isEmpty()) return event->text().front().unicode();
    switch (event->key()) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    default: return 0;
    }
}

// Only the three main buttons, Shift and Control become flags; other buttons and Alt are dropped.
UINT KeyFlags(const QMouseEvent* event) {
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

}  // namespace

// Both pointers start at the window, so a window that is never detached still hears that its
// widget has gone.
WndEventRouter::WndEventRouter(CWnd* wnd, bool routePaint) : m_pWnd(wnd), m_pGoneWnd(wnd), m_bRoutePaint(routePaint) {
    wnd->m_pRouter = this;
}

void WndEventRouter::WidgetDestroyed() {
    // m_pWnd is cleared before the window is told, so any event arriving during WidgetDestroyed is
    // no longer routed to it.
    if (CWnd* wnd = m_pWnd) {
        m_pWnd = nullptr;
        wnd->WidgetDestroyed();
    }
    // The exchange makes WidgetGone happen at most once, even if this is called again.
    if (CWnd* wnd = std::exchange(m_pGoneWnd, nullptr)) wnd->WidgetGone();
}

bool WndEventRouter::Route(QWidget* widget, QEvent* event) {
    if (!m_pWnd) return false;
    CWnd& wnd = *m_pWnd;
    // Handlers work in client coordinates, which begin inside the widget's margins. With a 1-pixel
    // margin, a press at widget point (5,5) reaches the window as (4,4).
    const QPoint origin = widget->contentsRect().topLeft();
    const auto clientPoint = [&](const QMouseEvent* mouse) {
        const QPoint point = mouse->position().toPoint() - origin;
        return CPoint(point.x(), point.y());
    };
    const QEvent::Type type = event->type();
    // Posted messages use a registered type that the switch cannot name as a constant, so they are
    // checked first.
    if (type == PostedMessageEvent::EventType()) {
        const auto* message = static_cast<PostedMessageEvent*>(event);
        wnd.WindowProc(message->message, message->wParam, message->lParam);
        return true;
    }
    switch (type) {
    case QEvent::Paint:
        // Returning false leaves painting to the widget class itself.
        if (!m_bRoutePaint) return false;
        Paint(widget, static_cast<QPaintEvent*>(event)->rect());
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button has a handler; presses of other buttons go on to Qt.
        if (mouse->button() != Qt::LeftButton) return false;
        wnd.OnLButtonDown(KeyFlags(mouse), clientPoint(mouse));
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // While a window holds the capture the cursor stays as it is.
        if (!CWnd::GetCapture()) SetCursorOver(widget);
        // m_pWnd is read again rather than through wnd, so a Detach during OnSetCursor keeps the
        // move from the window.
        if (m_pWnd) m_pWnd->OnMouseMove(KeyFlags(mouse), clientPoint(mouse));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        wnd.OnLButtonUp(KeyFlags(mouse), clientPoint(mouse));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        wnd.OnLButtonDblClk(KeyFlags(mouse), clientPoint(mouse));
        return true;
    }
    case QEvent::Enter:
        if (!CWnd::GetCapture()) SetCursorOver(widget);
        // Qt still sees Enter, and also Leave, focus, activation and resize below, because these
        // return false.
        return false;
    case QEvent::Leave:
        // Leave tracking fires once: the flag is cleared before the handler runs, so the window
        // must ask again to hear the next leave.
        if (wnd.m_bTrackingLeave) {
            wnd.m_bTrackingLeave = false;
            wnd.OnMouseLeave();
        }
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Without one-finger panning the touch goes on to Qt.
        return wnd.m_bOneFingerPan && Pan(widget, static_cast<QTouchEvent*>(event));
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Each repeat of a held key comes as an event of its own.
        return wnd.RouteKey(VirtualKey(key), Character(key), 1);
    }
    case QEvent::FocusIn:
        wnd.OnSetFocus(nullptr);
        return false;
    case QEvent::FocusOut:
        wnd.OnKillFocus(nullptr);
        return false;
    case QEvent::WindowActivate:
        // Qt tells every widget of the window; the system asks the top-level window alone.
        if (widget->isWindow()) wnd.OnQueryNewPalette();
        return false;
    case QEvent::Resize: {
        const QSize client = widget->contentsRect().size();
        // A resize makes the next paint erase the background first.
        wnd.m_bErasePending = true;
        wnd.OnSize(SIZE_RESTORED, client.width(), client.height());
        return false;
    }
    default:
        return false;
    }
}

bool WndEventRouter::Pan(QWidget* widget, QTouchEvent* touch) {
    CWnd& wnd = *m_pWnd;
    const QEvent::Type type = touch->type();
    // The pan's state lives in the window, so each touch sequence decides at TouchBegin whether
    // its later events are panned.
    if (type == QEvent::TouchBegin) {
        // Pans of more than one finger are not ours, nor are they anyone else's.
        if (touch->points().size() != 1) return true;
        wnd.m_bPanning = true;
    }
    // Touches of a sequence refused at its start are still swallowed here.
    if (!wnd.m_bPanning || touch->points().isEmpty()) return true;
    const QPoint client = touch->points().front().position().toPoint() - widget->contentsRect().topLeft();
    const CPoint point(client.x(), client.y());
    const bool end = type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    // The first step starts and ends at the same point. After a begin at (10,10), an update at
    // (14,10) reports a pan from (10,10) to (14,10).
    const CPoint from = type == QEvent::TouchBegin ? point : wnd.m_ptPanLast;
    wnd.m_ptPanLast = point;
    if (end) wnd.m_bPanning = false;
    // The step is GF_BEGIN, GF_END for end or cancel, and 0 in between.
    wnd.OnGesturePan(from, point, type == QEvent::TouchBegin ? GF_BEGIN : end ? GF_END : 0);
    return true;
}

void WndEventRouter::SetCursorOver(QWidget* widget) {
    const CursorTargetScope target(widget);
    // The window is asked for a cursor as if the mouse moved over its client area.
    m_pWnd->OnSetCursor(m_pWnd, HTCLIENT, WM_MOUSEMOVE);
}

void WndEventRouter::Paint(QWidget* widget, const QRect& rect) {
    CWnd& wnd = *m_pWnd;
    if (wnd.HasBorder()) {
        QPainter border(widget);
        border.setPen(Qt::black);
        // The rectangle is shrunk by one pixel because drawRect with a pen reaches one pixel past
        // the right and bottom of its rectangle.
        border.drawRect(widget->rect().adjusted(0, 0, -1, -1));
    }
    const QRect client = widget->contentsRect();
    wnd.m_invalid = QRegion();
    // The damaged area is clipped to the contents and moved to client coordinates. An update of
    // (0,0,100,100), with contents at (1,1) of size 98x98, becomes (0,0,98,98).
    wnd.m_paintRect = rect.intersected(client).translated(-client.topLeft());
    // When nothing of the contents is damaged, the erase stays pending for a later paint.
    if (wnd.m_paintRect.isEmpty()) return;
    if (wnd.m_bErasePending) {
        wnd.m_bErasePending = false;
        CPaintDC dc(&wnd);
        wnd.OnEraseBkgnd(&dc);
    }
    wnd.OnPaint();
    // Cleared after painting, so that code running outside a paint sees no paint rectangle.
    wnd.m_paintRect = QRect();
}
