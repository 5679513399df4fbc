#pragma once
// A top-level window owned by another window, as a popup window with an owner is: it stays
// above its owner, is hidden while the owner is minimised and comes back with it, goes when
// the owner goes, takes no taskbar entry, and the accelerators of the owner's frame reach it.
// On Qt it is a tool window whose transient parent is the owner's window, so that the window
// manager keeps it above the owner and out of the taskbar, and Qt lets the owner window's
// shortcuts work in it.
// A frameless one whose rectangle is a whole monitor is that monitor's full-screen window, as
// window managers see it: it takes the keyboard focus when it shows, and the keys its owner's window gets while it is shown go to it, so that it can be
// closed from the keyboard even when the desktop never gave it the focus.

#include "platform/win/WinTypes.h"

#include <QObject>
#include <QPointer>

class CWnd;
class QWidget;

class OwnedWindow : public QObject {
public:
    // Makes the widget a top-level window owned by the owner's window, with a title bar when
    // the style has WS_CAPTION and no frame at all otherwise; rect is where it will be on the
    // screen. The link lives with the widget.
    static void Attach(QWidget* window, CWnd* owner, DWORD style, const RECT& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OwnedWindow(QWidget* window, QWidget* ownerWindow, bool fullScreen);

    QPointer<QWidget> m_pWindow;
    QPointer<QWidget> m_pOwnerWindow;
    bool m_bFullScreen;
    // Hidden because the owner was minimised: shown again when it is restored.
    bool m_bHiddenWithOwner = false;
};
