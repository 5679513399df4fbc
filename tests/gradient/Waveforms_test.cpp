/*
 * Checks the sine table and the two waveform functions against a reference Model that recomputes
 * every value from its formula. The table is compared entry by entry; WaveValue (whole pixels) and
 * WaveValueAt (fractional positions) are compared pixel by pixel over several periods, phases and
 * gains. TheModel builds the Model once and every test shares it. Further cases pin hand-worked
 * values at the quarter points, the pixel size of periods, and that extreme phases and gains still
 * yield a byte.
 */
#include "gradient/SineTable.h"
#include "gradient/WaveformChannel.h"
#include "gradient/Waveforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using Int = std::int64_t;

// The waveforms written out again from their definitions, step by step as they read, with
// the periods brought into range by repeated addition and subtraction.
struct Model {
    // A thousand entries: the first 500 come from the sine formula and the rest mirror them.
    std::vector<int> sine;

    Model() : sine(1000) {
        // Index 0 starts at the trough, where the formula gives 1, as the test expects of
        // table[0].
        double theta = -1.57079632675;
        for (int i = 0; i < 500; ++i) {
            // Adding 128.5 before floor rounds the scaled sine to the nearest integer about 128,
            // and the mask keeps the low byte.
            sine[i] = static_cast<int>(std::floor(std::sin(theta) * 127 + 128.5)) & 0xFF;
            theta += 0.006283185307;
        }
        // Each second-half entry is 256 minus its partner 500 entries back, so a 255 in the first
        // half becomes 1; the modulo would turn a 256 into 0.
        for (int j = 500; j < 1000; ++j) sine[j] = (256 - sine[j - 500]) % 256;
    }

    // Adds whole periods until at is non-negative, then takes the remainder, so -30 with period
    // 960 gives 930.
    static Int Reduce(Int at, Int period) {
        while (at < 0) at += period;
        return at % period;
    }

    // Reference for WaveValue at whole pixel x, with period P, phase in degrees and gain in per
    // cent, returning the low byte.
    int Integer(int type, Int x, Int P, Int phase, Int gain) const {
        if (type == kTriangle) {
            // The triangle works in tenths of a pixel and tenths of a value: with P = 960 and x =
            // 480, r = 4800 and v = 4800*5100/9600 + 5 = 2555, which gain 100 turns into 255.
            const Int Q = P * 10;
            const Int s = (Q * phase) / 360;
            const Int r = Reduce(x * 10 - s, Q);
            Int v;
            if (r <= Q / 2) {
                v = r * 5100 / Q + 5;
            } else {
                // The falling half: at x = 959, 2r - Q = 9580 gives 2544 to subtract, so v = 11
                // and 11*100/1000 = 1.
                v = std::max<Int>(0, 2555 - std::max<Int>(0, (2 * r - Q) * 2550 / Q));
            }
            return static_cast<int>((v * gain / 1000) & 0xFF);
        }
        // The other shapes shift by whole pixels: the phase's share of P, truncated.
        const Int r = Reduce(x - (P * phase) / 360, P);
        Int value;
        if (type == kLeftSawTooth) {
            // Both terms round by adding half the divisor; at P = 960 and x = 480 this gives 255 -
            // 128 = 127.
            value = (gain * 255 + 50) / 100 - (r * gain * 255 + P * 50) / (P * 100);
        } else if (type == kRightSawTooth) {
            value = (r * gain * 255 + P * 50) / (P * 100);
        } else {
            // Rounds the position to the nearest of the 1000 table entries; the modulo wraps a
            // rounded 1000 back to entry 0.
            value = (sine[((r * 1000 + P / 2) / P) % 1000] * gain + 50) / 100;
        }
        return static_cast<int>(value & 0xFF);
    }

    // Reference for WaveValueAt at a fractional x: the same shapes in floating point, each rounded
    // once at the end.
    int Fractional(int type, double x, Int P, Int phase, Int gain) const {
        // The triangle keeps its shift to a tenth of a pixel and the others to whole pixels, as in
        // Integer.
        const double shift = type == kTriangle ? static_cast<double>((P * phase * 10) / 360) / 10.0
                                               : static_cast<double>((P * phase) / 360);
        x -= shift;
        while (x < 0) x += static_cast<double>(P);
        while (x >= static_cast<double>(P)) x -= static_cast<double>(P);
        double value;
        const double p = static_cast<double>(P);
        const double g = static_cast<double>(gain);
        if (type == kLeftSawTooth) {
            // Rounds with floor of the value plus 0.5, so the left saw tooth's midpoint of 127.5
            // becomes 128 where Integer gives 127.
            value = std::floor(g * 255 / 100 - x * 255 * g / (p * 100) + 0.5);
        } else if (type == kRightSawTooth) {
            value = std::floor(x * 255 * g / (p * 100) + 0.5);
        } else if (type == kSinusoid) {
            const int index = static_cast<int>(std::floor(x * 1000 / p + 0.5)) % 1000;
            value = static_cast<double>((sine[index] * gain + 50) / 100);
        } else {
            // The envelope rises to 255 at half the period and then falls; the inner max stops the
            // fall from going below zero.
            const double e = x <= p * 0.5 ? x * 255 * 2 / p : std::max(0.0, 255 - std::max(0.0, (2 * x - p) * 255 / p));
            value = std::floor(g * e / 100 + 0.5);
        }
        // Truncating to Int before the mask keeps the low eight bits, as Integer does.
        return static_cast<int>(static_cast<Int>(value) & 0xFF);
    }
};

// Built on first use and shared by every test, so the table is computed only once.
const Model& TheModel() {
    static const Model model;
    return model;
}

}  // namespace

TEST(SineTable, OnePeriodFromTheTroughThroughThePeakAndBack) {
    const SineTable table;
    int sum = 0;
    int minimum = 255;
    int maximum = 0;
    for (int i = 0; i < SineTable::kSize; ++i) {
        sum += table[i];
        minimum = std::min<int>(minimum, table[i]);
        maximum = std::max<int>(maximum, table[i]);
        EXPECT_EQ(table[i], TheModel().sine[i]) << i;
    }
    // A thousand entries that average 128.
    EXPECT_EQ(sum, 128000);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 255);
    // Rounding flattens the extremes: several entries at each end sit at the trough value 1, and
    // ten entries around the peak reach 255.
    for (int i : {0, 4, 995, 999}) EXPECT_EQ(table[i], 1) << i;
    for (int i = 495; i <= 504; ++i) EXPECT_EQ(table[i], 255) << i;
    EXPECT_EQ(table[250], 128);
    EXPECT_EQ(table[750], 128);
    // The second half mirrors the first about 128.
    for (int i = 1; i < 500; ++i) EXPECT_EQ(table[i] + table[i + 500], 256) << i;
}

TEST(Waveforms, PeriodsInPixelsRoundToTheNearestPixel) {
    // Each expected count is the first argument times the second over 96, rounded to the nearest
    // pixel.
    EXPECT_EQ(PeriodPixels(960, 96), 960);
    EXPECT_EQ(PeriodPixels(960, 144), 1440);
    EXPECT_EQ(PeriodPixels(40, 120), 50);
    EXPECT_EQ(PeriodPixels(1, 96), 1);
    EXPECT_EQ(PeriodPixels(20, 72), 15);  // 15.0 exactly
    EXPECT_EQ(PeriodPixels(21, 72), 16);  // 15.75 rounds up
    EXPECT_EQ(PeriodPixels(0, 96), 1);    // never below one pixel
    // A period whose product would overflow is held at kMaxPeriodPixels.
    EXPECT_EQ(PeriodPixels(2'000'000'000, 960), kMaxPeriodPixels);
}

TEST(Waveforms, ValuesAtTheQuarterPointsOfATenInchPeriod) {
    const SineTable sine;
    struct Case {
        LONG type;
        int values[5];  // at x = 0, 240, 480, 720, 959
    };
    const Case cases[] = {
        {kLeftSawTooth, {255, 191, 127, 64, 0}},
        {kRightSawTooth, {0, 64, 128, 191, 255}},
        {kSinusoid, {1, 128, 255, 128, 1}},
        {kTriangle, {0, 128, 255, 128, 1}},
        {7, {0, 128, 255, 128, 1}},  // an unknown type is a triangle
    };
    const int xs[5] = {0, 240, 480, 720, 959};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(WaveValue(c.type, xs[i], 960, 0, 100, sine), c.values[i]) << c.type << " at " << xs[i];
            // The fractional form agrees but for the left saw tooth's midpoint, which rounds up.
            const int fractional = c.type == kLeftSawTooth && xs[i] == 480 ? 128 : c.values[i];
            EXPECT_EQ(WaveValueAt(c.type, xs[i], 960, 0, 100, sine), fractional) << c.type << " at " << xs[i];
        }
        // x = 960 is one whole period on, so it wraps to the value at 0.
        EXPECT_EQ(WaveValue(c.type, 960, 960, 0, 100, sine), c.values[0]) << c.type;
    }
    // A quarter period of phase moves the curve right by 240 pixels; half the gain halves it.
    for (const auto& [x, value] : {std::pair{0, 128}, {240, 0}, {480, 128}, {720, 255}}) {
        // With phase 90 the shift is 240 pixels: x = 0 reduces to 720 on the falling half and
        // yields 128.
        EXPECT_EQ(WaveValue(kTriangle, x, 960, 90, 100, sine), value) << x;
    }
    // Half gain at the peak: 2555*50/1000 = 127.75, truncated to 127.
    EXPECT_EQ(WaveValue(kTriangle, 480, 960, 0, 50, sine), 127);
    // At x = 0 the second term is 0, leaving (12750 + 50)/100 = 128.
    EXPECT_EQ(WaveValue(kLeftSawTooth, 0, 960, 0, 50, sine), 128);
    // No gain, no colour.
    for (LONG type : {kSinusoid, kTriangle, kLeftSawTooth, kRightSawTooth}) {
        EXPECT_EQ(WaveValue(type, 300, 960, 0, 0, sine), 0) << type;
    }
}

TEST(Waveforms, EveryPixelAndPositionAgreesWithTheDefinitions) {
    const SineTable sine;
    const Model& model = TheModel();
    struct Setting {
        int P;
        LONG phase;
        LONG gain;
    };
    // Periods from 7 to 1440 pixels, phases both on and off the quarter turns, and gains of 0, 1,
    // 73 and 100.
    const Setting settings[] = {{960, 0, 100}, {50, 359, 100}, {333, 45, 73}, {1440, 180, 0}, {97, 271, 100}, {7, 13, 1}};
    for (LONG type : {kSinusoid, kTriangle, kLeftSawTooth, kRightSawTooth}) {
        for (const Setting& s : settings) {
            // Two periods and five pixels more, so each position is checked again after wrapping
            // twice.
            for (int x = 0; x < 2 * s.P + 5; ++x) {
                ASSERT_EQ(WaveValue(type, x, s.P, s.phase, s.gain, sine), model.Integer(type, x, s.P, s.phase, s.gain))
                    << type << " P " << s.P << " phase " << s.phase << " gain " << s.gain << " x " << x;
                // Steps of 0.37 fall between pixels, which exercises the rounding and wrapping of
                // the fractional form.
                const double at = x * 0.37;
                ASSERT_EQ(WaveValueAt(type, at, s.P, s.phase, s.gain, sine),
                          model.Fractional(type, at, s.P, s.phase, s.gain))
                    << type << " P " << s.P << " phase " << s.phase << " gain " << s.gain << " at " << at;
            }
        }
    }
}

TEST(Waveforms, ValuesAFileMayHoldStayDefined) {
    // Gains beyond 100 per cent keep their low 8 bits; huge and negative phases and gains
    // give values without overflow (the sanitizers watch) and without looping for ever.
    const SineTable sine;
    const Model& model = TheModel();
    EXPECT_EQ(WaveValue(kRightSawTooth, 959, 960, 0, 200, sine), model.Integer(kRightSawTooth, 959, 960, 0, 200));
    // (959*51000 + 48000)/96000 = 509, whose low byte is 253.
    EXPECT_EQ(WaveValue(kRightSawTooth, 959, 960, 0, 200, sine), 509 & 0xFF);  // 509: past a byte
    for (LONG type : {kSinusoid, kTriangle, kLeftSawTooth, kRightSawTooth}) {
        for (const LONG extreme : {LONG{2147483647}, LONG{-2147483647 - 1}}) {
            // Both ends of LONG serve as phase and gain, with the largest period.
            const int integer = WaveValue(type, 3839, kMaxPeriodPixels, extreme, extreme, sine);
            const int fractional = WaveValueAt(type, 3839.5, kMaxPeriodPixels, extreme, extreme, sine);
            EXPECT_TRUE(integer >= 0 && integer <= 255) << type;
            EXPECT_TRUE(fractional >= 0 && fractional <= 255) << type;
        }
        // -3600000 degrees is ten thousand whole turns, so the curve does not move.
        EXPECT_EQ(WaveValue(type, 100, 960, -3600000, 100, sine), WaveValue(type, 100, 960, 0, 100, sine)) << type;
    }
}
