#pragma once
// The Sol stamp: concentric rings whose index follows the squared distance from the centre.
// The Pen's drawing brush is a Sol stamp too.

#include "paint/tools/NovaDib.h"

class CSolDib : public CNovaDib {
public:
    explicit CSolDib(int paletteEntries);
    ~CSolDib() override;

    // The fifth argument is not used.
    int BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int ignored) override;
    ZoomLimits ZoomRange() const override { return {1, 12}; }
};
