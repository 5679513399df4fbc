#pragma once
// Mouse events delivered straight to a widget, with the buttons held, so that tests do
// not depend on where a platform thinks the pointer is.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons held = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const QPointF local(position);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at `from`, move through each point, release at the last.
inline void Drag(QWidget* widget, QPoint from, std::initializer_list<QPoint> through) {
    SendMouse(widget, QEvent::MouseButtonPress, from);
    QPoint last = from;
    for (const QPoint& point : through) {
        SendMouse(widget, QEvent::MouseMove, point);
        last = point;
    }
    SendMouse(widget, QEvent::MouseButtonRelease, last, Qt::NoButton);
}
