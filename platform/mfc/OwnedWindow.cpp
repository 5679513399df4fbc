#include "platform/mfc/OwnedWindow.h"

#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WindowDefs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

OwnedWindow::OwnedWindow(QWidget* window, QWidget* ownerWindow, bool fullScreen)
    : QObject(window), m_pWindow(window), m_pOwnerWindow(ownerWindow), m_bFullScreen(fullScreen) {
    ownerWindow->installEventFilter(this);
    if (fullScreen) window->installEventFilter(this);
}

void OwnedWindow::Attach(QWidget* window, CWnd* owner, DWORD style, const RECT& rect) {
    QWidget* ownerWidget = owner ? owner->GetWidget() : nullptr;
    if (!window || !ownerWidget) return;
    QWidget* ownerWindow = ownerWidget->window();
    // A tool window with the owner's window as parent: it is the owner's transient, deleted
    // with it, and the owner window's shortcuts (the frame's accelerators) work while it is active.
    Qt::WindowFlags flags = Qt::Tool;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    const QRect geometry = window->geometry();
    window->setParent(ownerWindow, flags);
    window->setGeometry(geometry);
    const std::vector<RECT> monitors = ScreenMetrics::Current().Monitors();
    const bool fullScreen = (flags & Qt::FramelessWindowHint) &&
                            std::any_of(monitors.begin(), monitors.end(), [&rect](const RECT& monitor) {
                                return monitor.left == rect.left && monitor.top == rect.top &&
                                       monitor.right == rect.right && monitor.bottom == rect.bottom;
                            });
    // Undecorated and exactly as large as its monitor, which window managers take for a
    // full-screen window; asking for the full-screen state instead would let them choose the monitor.
    if (fullScreen) window->setFocusPolicy(Qt::StrongFocus);
    new OwnedWindow(window, ownerWindow, fullScreen);
}

bool OwnedWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pWindow && event->type() == QEvent::Show) {
        // Shown as the active window, as a popup created visible is.
        m_pWindow->activateWindow();
        m_pWindow->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    }
    if (watched == m_pOwnerWindow && m_bFullScreen && event->type() == QEvent::KeyPress && m_pWindow &&
        m_pWindow->isVisible()) {
        event->accept();
        QCoreApplication::sendEvent(m_pWindow, event);
        return event->isAccepted();
    }
    if (watched == m_pOwnerWindow && event->type() == QEvent::WindowStateChange && m_pWindow) {
        if (m_pOwnerWindow->isMinimized()) {
            if (m_pWindow->isVisible()) {
                m_bHiddenWithOwner = true;
                m_pWindow->hide();
            }
        } else if (m_bHiddenWithOwner) {
            m_bHiddenWithOwner = false;
            // A window manager may have minimised it with its owner: it comes back as it was.
            m_pWindow->setWindowState(m_pWindow->windowState() & ~Qt::WindowMinimized);
            m_pWindow->show();
        }
    }
    return false;
}
