#pragma once
// The waveform model of a colour channel. The integer forms give the value at a pixel of
// the gradient image; the fractional forms the value at any position, for palettes sampled
// between pixels. P is the period in pixels, the phase in degrees, the gain in per cent; a
// type other than the sinusoid and the saw teeth is a triangle. Each answer is the low 8 bits
// of the value, as image and palette keep it. Products are taken in 64 bits, so that every
// phase and gain a parameter file may hold gives a defined value.

#include "gradient/SineTable.h"

#include <cstdint>

// The longest period in pixels: with it every product of the forms fits in 64 bits.
inline constexpr int kMaxPeriodPixels = 1 << 23;

// A period in 1/96 inch in pixels of a screen of dpi dots per inch, rounded; from 1 to
// kMaxPeriodPixels.
int PeriodPixels(LONG period, int dpi);

int WaveValue(LONG type, std::int64_t x, int P, LONG phase, LONG gain, const SineTable& sine);
int WaveValueAt(LONG type, double x, int P, LONG phase, LONG gain, const SineTable& sine);
