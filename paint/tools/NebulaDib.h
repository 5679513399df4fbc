#pragma once
// The Neutron Star stamp: random indices raised by a ramp that grows with the distance from the
// centre, blurred, cut to a disc, faded at the far end of their range and shifted to the phase.
// A copy from before the fade and the shift lets a new fade or phase skip the whole build.

#include "paint/tools/NovaDib.h"

class CNebulaDib : public CNovaDib {
public:
    // Fewer entries leave no room for the ramp above the noise.
    static constexpr int kMinPaletteEntries = 108;

    explicit CNebulaDib(int paletteEntries);
    ~CNebulaDib() override;

    // extraParam is the fade percent, kept within 0..99. Needs the integer tables (-1 without them).
    int BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int extraParam) override;
    ZoomLimits ZoomRange() const override { return {1, 6}; }
    int Radius() const override;

    // Redraws the stamp from its unfaded copy with another fade and phase; nothing without one.
    void SetFade(int fadePercent, int colorPhaseAngle);
    int GetFade() const { return m_nExtraParam; }

private:
    void DrawRamp(int r, int exploding);
    void FadeAndShift(int fadePercent, int colorPhaseAngle);

    std::unique_ptr<CNovaDib> m_pBaseStamp;
};
