#pragma once
// What the frame period dialog needs of the main frame: the period its palette timer runs
// at, and a restart of the timer at another one.

#include "platform/win/WinTypes.h"

class PaletteTimerControl {
public:
    virtual ~PaletteTimerControl() = default;
    virtual UINT GetFramePeriodMs() const = 0;
    // Kills the running timer and starts one at the period (raised to the timer's
    // resolution when below it); -1 when there is no timer.
    virtual int RestartPaletteTimer(UINT periodMs) = 0;
};
