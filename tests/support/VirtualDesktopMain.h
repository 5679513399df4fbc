#pragma once
// The main of a test program on a desktop of its own: the desktop starts before the Qt
// application, and the test finds it in `desktop`, or the reason it could not start in `failure`.

#include "tests/support/VirtualDesktop.h"

#include <QApplication>
#include <QTest>

template <typename Test>
int RunOnVirtualDesktop(int argc, char* argv[], VirtualDesktop** desktop, QString* failure) {
    VirtualDesktop virtualDesktop;
    if (virtualDesktop.Start()) {
        *desktop = &virtualDesktop;
    } else {
        *failure = virtualDesktop.Failure();
    }
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
