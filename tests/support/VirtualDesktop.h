#pragma once
// A desktop of the test's own for window-manager behaviour (stacking, minimising): Xvfb on a
// free display that it chooses itself (-displayfd) and openbox managing it. Start it before
// the Qt application exists; the programs' windows then go to it through the xcb platform.

#include <QString>
#include <QStringList>

#include <sys/types.h>

class VirtualDesktop {
public:
    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Starts the server and the window manager and points DISPLAY and QT_QPA_PLATFORM at
    // them (and the leak check of programs started on it past libdbus's block, see
    // desktop-leaks.supp); false, with the reason, when either cannot start.
    bool Start();
    const QString& Failure() const { return m_failure; }
    // Waits until the window manager has taken the display (needs the Qt application).
    bool WaitForWindowManager() const;

    // An X client tool (xprop, xdotool) on the desktop; its standard output, or nothing
    // when it failed.
    static QString Run(const QString& program, const QStringList& arguments);
    // The managed windows from the bottom of the stack to the top.
    static QList<unsigned long> StackingOrder();
    // A shown window whose title is exactly `title` (letters and spaces), once there is one
    // (a sanitized program on a busy machine can take many seconds); 0 when none came in time.
    static unsigned long AwaitWindow(const QString& title);
    // Brings the window forward and presses the keys (xdotool's names: "alt+m") in turn.
    static void PressKeys(unsigned long window, const QStringList& keys);

    // The desktop of RunOnVirtualDesktop (VirtualDesktopTest.h); null when it could not start,
    // StartFailure says why.
    static const VirtualDesktop* Running() { return s_running; }
    static const QString& StartFailure() { return s_startFailure; }

private:
    template <class Test>
    friend int RunOnVirtualDesktop(int argc, char* argv[]);

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    QString m_failure;
    inline static const VirtualDesktop* s_running = nullptr;
    inline static QString s_startFailure;
};
