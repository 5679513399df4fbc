#pragma once
// Counts the palette ticks a window handles.

#include "lib/palette/RotationTimerBlock.h"

#include <QTest>
#include <QWidget>

class TickCounter : public QObject {
public:
    explicit TickCounter(QWidget* window) { window->installEventFilter(this); }
    int ticks = 0;

    // Whether the ticks stop within a few seconds: none for twenty periods in a row.
    bool Rests(int periodMs) {
        for (int waited = 0; waited < 5000; waited += 20 * periodMs) {
            const int before = ticks;
            QTest::qWait(20 * periodMs);
            if (ticks == before) return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == PostedMessageEvent::EventType() &&
            static_cast<PostedMessageEvent*>(event)->message == WM_PALETTE_TICK) {
            ++ticks;
        }
        return false;
    }
};
