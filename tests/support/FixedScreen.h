#pragma once
// Fixed screen measures in place for the object's life, so that dialog layouts come out
// the same on every machine: dialog base units of 8 x 16 pixels.

#include "platform/mfc/ScreenMetrics.h"

class FixedScreen {
public:
    FixedScreen() {
        m_metrics.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&m_metrics);
    }
    ~FixedScreen() { ScreenMetrics::Replace(nullptr); }
    FixedScreen(const FixedScreen&) = delete;
    FixedScreen& operator=(const FixedScreen&) = delete;

private:
    FixedScreenMetrics m_metrics;
};
