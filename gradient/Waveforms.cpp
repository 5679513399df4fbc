/*
 * Computes the 8-bit value of a channel's waveform at a pixel (WaveValue) or at a fractional
 * position (WaveValueAt). Both clamp the period in pixels and treat any type other than the
 * sinusoid or the saw teeth as a triangle. The triangle shifts its phase in tenths of a pixel,
 * while the other forms shift by whole pixels through PixelShift. The sinusoid reads SineTable
 * through SineValue, and every result is reduced to its low byte.
 */
#include "gradient/Waveforms.h"

#include "gradient/WaveformChannel.h"

#include <algorithm>
#include <cmath>

namespace {

using Int = std::int64_t;

// The value brought into [0, period).
Int Wrap(Int value, Int period) {
    // The % operator keeps the sign of the dividend, so a negative remainder is lifted: Wrap(-3,
    // 10) gives 7.
    const Int rest = value % period;
    return rest < 0 ? rest + period : rest;
}

double Wrap(double value, double period) {
    double rest = std::fmod(value, period);
    if (rest < 0) rest += period;
    // Adding the period to a tiny negative remainder can round up to exactly the period, so that
    // case is mapped to 0.
    return rest < period ? rest : 0.0;
}

// Keeps only the low byte, so 256 becomes 0.
int Low8(Int value) { return static_cast<int>(value & 0xFF); }

int RoundedLow8(double value) { return Low8(static_cast<Int>(std::floor(value + 0.5))); }

// Every form but the triangle's shifts by whole pixels.
Int PixelShift(Int P, LONG phase) { return P * phase / 360; }

int SineValue(const SineTable& sine, Int index, LONG gain) {
    // At gain 100 a table value of 255 gives (25500 + 50) / 100 = 255; the index is taken modulo
    // kSize, so 1000 wraps to 0.
    return Low8((Int{sine[static_cast<int>(index % SineTable::kSize)]} * gain + 50) / 100);
}

}  // namespace

int PeriodPixels(LONG period, int dpi) {
    // 960 (ten inches) is 960 pixels at 96 dpi and (138240 + 48) / 96 = 1440 at 144 dpi.
    return static_cast<int>(std::clamp<Int>((Int{period} * dpi + 48) / 96, 1, kMaxPeriodPixels));
}

int WaveValue(LONG type, Int x, int period, LONG phase, LONG gain, const SineTable& sine) {
    const Int P = std::clamp(period, 1, kMaxPeriodPixels);
    if (type != kLeftSawTooth && type != kRightSawTooth && type != kSinusoid) {
        // In tenths of a pixel, so that the phase shifts by tenths as well.
        const Int Q = P * 10;
        // With P = 100 and phase 90, Q is 1000 and the shift is 250 tenths, so x = 0 gives r =
        // 750.
        const Int r = Wrap(x * 10 - Q * phase / 360, Q);
        // At r = Q / 2 the value is 2555, and 2555 * 100 / 1000 = 255 at full gain; on the falling
        // half, r = 750 with Q = 1000 gives 2555 - 1275 = 1280, which becomes 128.
        const Int v = r <= Q / 2 ? r * 5100 / Q + 5 : std::max<Int>(0, 2555 - std::max<Int>(0, (2 * r - Q) * 2550 / Q));
        return Low8(v * gain / 1000);
    }
    const Int r = Wrap(x - PixelShift(P, phase), P);
    switch (type) {
    case kLeftSawTooth: {
        const Int top = (Int{gain} * 255 + 50) / 100;
        // At r = 0 the value equals top, which is 255 at gain 100, and it falls toward 0 as r
        // approaches P.
        return Low8(top - (r * gain * 255 + P * 50) / (P * 100));
    }
    case kRightSawTooth:
        return Low8((r * gain * 255 + P * 50) / (P * 100));
    default:
        // The rounded index can reach 1000, for example with P = 2000 and r = 1999, and SineValue
        // wraps it to 0.
        return SineValue(sine, (r * 1000 + P / 2) / P, gain);
    }
}

int WaveValueAt(LONG type, double x, int period, LONG phase, LONG gain, const SineTable& sine) {
    const Int P = std::clamp(period, 1, kMaxPeriodPixels);
    const double p = static_cast<double>(P);
    if (type != kLeftSawTooth && type != kRightSawTooth && type != kSinusoid) {
        // The phase shift is truncated to tenths of a pixel, as in the integer form.
        const double at = Wrap(x - static_cast<double>(P * phase * 10 / 360) / 10.0, p);
        const double e = at <= p * 0.5 ? at * 255.0 * 2.0 / p
                                       : std::max(0.0, 255.0 - std::max(0.0, (2.0 * at - p) * 255.0 / p));
        return RoundedLow8(gain * e / 100.0);
    }
    const double at = Wrap(x - static_cast<double>(PixelShift(P, phase)), p);
    switch (type) {
    case kLeftSawTooth:
        return RoundedLow8(gain * 255.0 / 100.0 - at * 255.0 * gain / (p * 100.0));
    case kRightSawTooth:
        return RoundedLow8(at * 255.0 * gain / (p * 100.0));
    default:
        // Rounds the table index the same way as the integer form, but from a fractional position.
        return SineValue(sine, static_cast<Int>(std::floor(at * 1000.0 / p + 0.5)), gain);
    }
}
