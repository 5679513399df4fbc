/*
 * Turns a posted message into a queued Qt event that carries its three values under one event type
 * shared by the whole process.
 */
#include "platform/win/WindowMessage.h"

#include <QCoreApplication>

PostedMessageEvent::PostedMessageEvent(UINT message_, WPARAM wParam_, LPARAM lParam_)
    : QEvent(EventType()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type PostedMessageEvent::EventType() {
    // Registered on the first call only, so every later call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return FALSE;
    QCoreApplication::postEvent(window, new PostedMessageEvent(message, wParam, lParam));
    return TRUE;
}
