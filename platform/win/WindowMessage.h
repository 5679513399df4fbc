#pragma once
// Private window messages: a message posted to a window is a Qt event posted to the
// window's object, delivered on the thread that object lives in. Posting is safe from
// any thread while the window exists.

#include "platform/win/WinTypes.h"

#include <QEvent>

#include <cstdint>

class QObject;

// A window handle is the window's Qt object.
using HWND = QObject*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Private messages start here.
inline constexpr UINT WM_USER = 0x0400;

class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);

    static QEvent::Type EventType();

    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Queues the message for the window; FALSE when there is no window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
