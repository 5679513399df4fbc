#include "platform/mfc/OwnedWindow.h"

#include "platform/mfc/Wnd.h"
#include "platform/mfc/WindowDefs.h"

#include <QEvent>
#include <QWidget>

OwnedWindow::OwnedWindow(QWidget* window, QWidget* ownerWindow)
    : QObject(window), m_pWindow(window), m_pOwnerWindow(ownerWindow) {
    ownerWindow->installEventFilter(this);
}

void OwnedWindow::Attach(QWidget* window, CWnd* owner, DWORD style) {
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
    new OwnedWindow(window, ownerWindow);
}

bool OwnedWindow::eventFilter(QObject* watched, QEvent* event) {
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
