#pragma once
// Qt Test programs whose cases need a window manager run on a VirtualDesktop of their own.

#include "tests/support/VirtualDesktop.h"

#include <QApplication>
#include <QTest>

// For initTestCase: skips every case when the desktop could not start, else waits for its
// window manager.
#define REQUIRE_VIRTUAL_DESKTOP()                                                                              \
    do {                                                                                                       \
        if (!VirtualDesktop::Running()) {                                                                      \
            QSKIP(qPrintable(QStringLiteral("No virtual desktop: %1").arg(VirtualDesktop::StartFailure()))); \
        }                                                                                                      \
        QVERIFY2(VirtualDesktop::Running()->WaitForWindowManager(), "openbox did not take the display");     \
    } while (false)

// The main function of a Qt Test program whose cases need the desktop: it starts before the
// Qt application, as it must.
template <class Test>
int RunOnVirtualDesktop(int argc, char* argv[]) {
    VirtualDesktop desktop;
    if (desktop.Start()) {
        VirtualDesktop::s_running = &desktop;
    } else {
        VirtualDesktop::s_startFailure = desktop.Failure();
    }
    QApplication application(argc, argv);
    Test test;
    const int result = QTest::qExec(&test, argc, argv);
    VirtualDesktop::s_running = nullptr;
    return result;
}
