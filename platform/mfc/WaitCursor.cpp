#include "platform/mfc/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor() {
    // Without a graphical application (a test of the documents alone) there is no cursor.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_bShown = true;
}

CWaitCursor::~CWaitCursor() {
    if (m_bShown) QGuiApplication::restoreOverrideCursor();
}
