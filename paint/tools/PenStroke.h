#pragma once
// The Pen's strokes: the colour state that walks along the palette as a stroke is drawn, the
// renderer of one straight segment, and the disc-shaped brush that thick strokes stamp.

#include "lib/image/Dib8Bit.h"

#include <memory>

class CNovaDib;

// How many pixels each index lasts in a solid-colour stroke: more than any stroke has.
inline constexpr int kSolidColorRun = 1000000;

// The colour state of one stroke: the index drawn (0 erases), the step along the palette,
// how many pixels each index lasts and how many the current one has had.
struct PenColor {
    BYTE color = 1;
    int step = 1;
    int pixelsPerColor = 1;
    int count = 0;
};

// The state a stroke starts from: forward at the phase, backward one index below it (within
// 1..255), erasing with index 0. A phase outside 1..255 is taken as the nearer end.
PenColor StartPenColor(int phase, bool forward, int speed, bool solidColor, bool eraser);

// Draws the segment from (x0, y0) to (x1, y1), both ends included and clamped into the target,
// stepping the colour (in and out through color and count; count may be null) every
// pixelsPerColor pixels, never onto 0. With a brush and a work image of its size, the brush is
// stamped centred on each point, recoloured so that its centre takes the colour; otherwise single
// pixels are set. An empty target is left alone.
void DrawStroke(CDib8Bit* target, int x0, int y0, int x1, int y1, BYTE* color, int pixelsPerColor, int colorStep,
                int* count, const CDib8Bit* brush, CDib8Bit* brushWork);

// A brush of the radius, (2 x radius + 3) pixels square: a Sol disc of index 1 for drawing, a
// Black Hole disc for erasing. Null below radius 2 and when the brush cannot be built.
std::unique_ptr<CNovaDib> MakeBrush(int radius, bool exploding, bool fine, bool eraser, int paletteEntries);
