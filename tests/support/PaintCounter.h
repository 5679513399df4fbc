/*
 * Counts Paint events reaching a widget through an event filter that returns false, so the widget
 * still receives and handles every paint.
 */
#pragma once
// Counts the paints a widget receives.

#include <QEvent>
#include <QWidget>

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
