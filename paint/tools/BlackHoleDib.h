#pragma once
// The Black Hole stamp: a disc of index 0 on a transparent surround, which paints the background
// wherever it is stamped. The Pen's eraser brush is one too. It needs no document palette.

#include "paint/tools/NovaDib.h"

class CBlackHoleDib : public CNovaDib {
public:
    static constexpr BYTE kSurround = 128;

    CBlackHoleDib();
    ~CBlackHoleDib() override;

    // Only the size counts; the tool parameters keep their first values.
    int BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int extraParam) override;
    BYTE TransparentValue() const override { return kSurround; }
};
