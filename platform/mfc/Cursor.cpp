/*
 * Maps the standard cursor ids to shared QCursor objects. SetCursor applies to the widget named by
 * the innermost live CursorTargetScope on the same thread.
 */
#include "platform/mfc/Cursor.h"

#include <QCursor>
#include <QWidget>

namespace {
// Kept per thread, and null outside any scope, where SetCursor does nothing.
thread_local QWidget* cursorTarget = nullptr;
}

HCURSOR LoadStandardCursor(int id) {
    // Kept for the program's life, as the system's cursors are, and never destroyed after the application.
    static const auto* arrow = new QCursor(Qt::ArrowCursor);
    static const auto* sizeWE = new QCursor(Qt::SizeHorCursor);
    static const auto* sizeNS = new QCursor(Qt::SizeVerCursor);
    static const auto* sizeAll = new QCursor(Qt::SizeAllCursor);
    static const auto* cross = new QCursor(Qt::CrossCursor);
    switch (id) {
    case IDC_ARROW: return arrow;
    case IDC_SIZEWE: return sizeWE;
    case IDC_SIZENS: return sizeNS;
    case IDC_SIZEALL: return sizeAll;
    case IDC_CROSS: return cross;
    default: return nullptr;
    }
}

void GetCursorPos(POINT* point) {
    const QPoint position = QCursor::pos();
    *point = {position.x(), position.y()};
}

void SetCursor(HCURSOR cursor) {
    if (!cursorTarget) return;
    if (cursor) {
        cursorTarget->setCursor(*cursor);
    } else {
        // A null cursor hides the pointer over the window.
        cursorTarget->setCursor(Qt::BlankCursor);
    }
}

// Scopes nest: each one restores the target it found, so the outer target returns when an inner
// scope ends.
CursorTargetScope::CursorTargetScope(QWidget* widget) : m_pPrevious(cursorTarget) { cursorTarget = widget; }

CursorTargetScope::~CursorTargetScope() { cursorTarget = m_pPrevious; }
