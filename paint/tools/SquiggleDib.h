#pragma once
// The Pen's stamp: a spiral (or one diagonal) drawn with the Pen's settings, so that the settings
// window shows how a stroke will look. Its tool parameters: the first index of a stroke, the
// direction (forward: indices go up), the speed (pixels per index) and the brush radius.

#include "paint/tools/NovaDib.h"

class CSquiggleDib : public CNovaDib {
public:
    // dotsPerInch: the screen's, by which the spiral grows one logical inch a turn.
    CSquiggleDib(int paletteEntries, int dotsPerInch);
    ~CSquiggleDib() override;

    // The phase is kept within 1..255 and the speed within the zoom range.
    int BuildPenStamp(int size, int colorPhaseAngle, int forward, int speed, int brushRadius, int straightLine,
                      int solidColor, int eraser);
    // The spiral with every option off; the option flags are left as they are.
    int BuildStamp(int size, int colorPhaseAngle, int forward, int speed, int brushRadius) override;
    BYTE TransparentValue() const override;
    ZoomLimits ZoomRange() const override { return {1, 30}; }

    int m_bStraightLine = 0;
    int m_bSolidColor = 0;
    int m_bEraser = 0;

private:
    struct Options {
        bool straightLine;
        bool solidColor;
        bool eraser;
    };
    int Build(int size, int colorPhaseAngle, int forward, int speed, int brushRadius, Options options, bool fill);

    const int m_nDotsPerInch;
};
