/*
 * Checks two resampling copies of the image classes against reference models built here:
 * StretchCopyTo, which copies a source rectangle into a target rectangle of another size by
 * nearest pixel or by a tent filter, and MapCopyTo, which places source pixels by a linear map per
 * axis given as two point pairs. Each model starts from a snapshot of the whole target and writes
 * only the pixels the copy should write. Comparing it with the whole target therefore also catches
 * writes outside the rectangle. Filtered models sum integer tent weights, sometimes shifted down,
 * and round each weighted mean to a byte. A last test requires invalid requests to return 0 and
 * leave their targets unchanged.
 */
#include "tests/lib/image/ImageFixtures.h"

#include "lib/image/DibGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace {

// The default source size; the "same" stretch and the map models read the whole of it.
constexpr int kSourceWidth = 97;
constexpr int kSourceHeight = 71;

// Real floor division, whatever the signs.
long long FloorOf(long long numerator, long long divisor) {
    // C++ division truncates toward zero, so a nonzero remainder with operands of opposite sign
    // means the quotient is one too high: FloorOf(-7, 2) has quotient -3 and remainder -1, and
    // returns -4.
    const long long quotient = numerator / divisor;
    return (numerator % divisor != 0 && (numerator < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A palette whose 256 colours all differ in every byte, and a source whose neighbours differ.
std::unique_ptr<CDib8Bit> MakeSource(int width = kSourceWidth, int height = kSourceHeight) {
    // Indices mix x, y and x·y, so neighbouring pixels and mirrored or shifted samples tend to
    // land on different indices; with the palette below, a wrong sample shows as a wrong colour.
    auto source = MakeIndexed(width, height, [](int x, int y) { return (x * 7 + y * 13 + x * y) % 256; });
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        // Entry i is (i, 255 - i, 37·i mod 256); the test expects SetPalette to return 0.
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 37) & 255),
                                  0};
    }
    EXPECT_EQ(source->SetPalette(&palette), 0);
    return source;
}

std::unique_ptr<CDib> MakeTarget(int bits, int width, int height) {
    // Every byte starts between 200 and 249, a pattern that must survive wherever the copy does
    // not write.
    return MakeImage(bits, width, height, [](int x, int y, int c) { return 200 + (x + 3 * y + c) % 50; });
}

std::array<BYTE, 3> ColorAt(const CDib& image, int x, int y) {
    std::array<BYTE, 3> color{};
    image.GetPixelColor(x, y, color.data());
    return color;
}

void SetColor(PixelModel& model, int x, int y, const std::array<long long, 3>& sums, long long total) {
    // A zero total means every weight was zero, so the sums are zero too; using 1 keeps the
    // division defined and gives 0. Adding total/2 rounds halves up: sums 301 over total 2 give
    // 151.
    if (total == 0) total = 1;
    for (int b = 0; b < 3; ++b) model.At(x, y)[b] = static_cast<BYTE>((sums[b] + total / 2) / total);
}

// Counts the halvings that bring `largest` to 30000 or less: 65000 needs two (32500, then 16250).
// The models shift each weight product right by this count.
int HalvingsFor(long long largest) {
    int halvings = 0;
    for (; largest > 30000; largest /= 2) ++halvings;
    return halvings;
}

struct Stretch {
    const char* name;
    int sourceX, sourceY, sourceWidth, sourceHeight;
    int width, height;
};

// Enlarging, reducing by 2, 7 and 13, uneven ratios and a one-pixel source; every target
// rectangle sits at (2, 1) in a larger target.
const Stretch kStretches[] = {
    {"enlarge", 5, 4, 9, 7, 31, 23},        {"reduce2", 3, 2, 90, 64, 45, 32},
    {"reduce7", 0, 0, 91, 70, 13, 10},      {"reduce13", 4, 3, 91, 65, 7, 5},
    {"uneven", 1, 6, 83, 41, 29, 17},       {"onePixel", 50, 30, 1, 1, 5, 3},
    {"same", 0, 0, kSourceWidth, kSourceHeight, kSourceWidth, kSourceHeight},
};

// Target column j takes source column floor(w/2 + j x sw) / w; rows the same, from the bottom
// edge, or mirrored so that they are counted from the top edge.
PixelModel NearestStretchModel(const CDib& source, const CDib& target, const Stretch& s, bool fromBottom) {
    PixelModel model = PixelModel::Of(target);
    const PixelModel from = PixelModel::Of(source);
    for (int i = 0; i < s.height; ++i) {
        // Worked with reduce2 (source height 64, target height 32): i = 5 gives q = (16 + 5·64) /
        // 32 = 10, so from the bottom target row 5 takes source row 10, and from the top target
        // row 26 takes source row 63 - 10 = 53.
        const long long q = (s.height / 2 + static_cast<long long>(i) * s.sourceHeight) / s.height;
        const int targetRow = fromBottom ? i : s.height - 1 - i;
        // The clamps matter when enlarging: in "enlarge", i = 22 gives q = (11 + 22·7) / 23 = 7,
        // one past the rectangle's last row, so row 6 is used; the column clamp works the same
        // way.
        const long long sourceRow = fromBottom ? std::min<long long>(q, s.sourceHeight - 1)
                                               : std::max<long long>(s.sourceHeight - 1 - q, 0);
        for (int j = 0; j < s.width; ++j) {
            const long long column =
                std::min<long long>((s.width / 2 + static_cast<long long>(j) * s.sourceWidth) / s.width,
                                    s.sourceWidth - 1);
            // Target pixels are offset by the rectangle's corner (2, 1), source pixels by the
            // source rectangle's corner.
            model.CopyPixel(2 + j, 1 + targetRow, from, s.sourceX + column, s.sourceY + sourceRow);
        }
    }
    return model;
}

// Every target pixel is the tent-weighted mean over the whole source rectangle.
PixelModel FilteredStretchModel(const CDib& source, const CDib& target, const Stretch& s, int b) {
    PixelModel model = PixelModel::Of(target);
    // The distance term |u·sw - c·w| is w times the gap in source pixels between the target
    // pixel's position u·sw/w and column c, so the tent reaches b·sw/w source pixels either side.
    // reduce2 at radius 1: hx = 90, w = 45, and for u = 0 columns 0 and 1 weigh 90 and 45 while
    // column 2 weighs 0.
    const long long hx = static_cast<long long>(b) * s.sourceWidth;
    const long long hy = static_cast<long long>(b) * s.sourceHeight;
    // The product hx·hy is the largest weight any pixel can get, reached only directly under the
    // target pixel.
    const int halvings = HalvingsFor(hx * hy);
    for (int v = 0; v < s.height; ++v) {
        for (int u = 0; u < s.width; ++u) {
            std::array<long long, 3> sums{};
            long long total = 0;
            for (int r = 0; r < s.sourceHeight; ++r) {
                const long long wy =
                    std::max(0LL, hy - std::llabs(1LL * v * s.sourceHeight - 1LL * r * s.height));
                if (wy == 0) continue;  // the row adds nothing
                for (int c = 0; c < s.sourceWidth; ++c) {
                    const long long wx =
                        std::max(0LL, hx - std::llabs(1LL * u * s.sourceWidth - 1LL * c * s.width));
                    // Shifting each product before summing truncates every weight on its own, not
                    // the sums.
                    const long long weight = (wx * wy) >> halvings;
                    const auto color = ColorAt(source, s.sourceX + c, s.sourceY + r);
                    for (int k = 0; k < 3; ++k) sums[k] += weight * color[k];
                    total += weight;
                }
            }
            // Pixels land at (2 + u, 1 + v), the corner the tests pass to StretchCopyTo.
            SetColor(model, 2 + u, 1 + v, sums, total);
        }
    }
    return model;
}

TEST(StretchCopyTo, NearestPixelMatchesTheModelAtEveryScaleAndDepth) {
    // The 24-bit source's channels differ by c·70, so a swapped or misread channel changes the
    // result.
    for (const int bits : {8, 24}) {
        const auto source = bits == 8 ? std::unique_ptr<CDib>(MakeSource())
                                      : MakeImage(24, kSourceWidth, kSourceHeight,
                                                  [](int x, int y, int c) { return (x * 5 + y * 11 + c * 70) % 256; });
        for (const Stretch& s : kStretches) {
            for (const int fromBottom : {0, 1}) {
                SCOPED_TRACE(testing::Message() << s.name << " bits " << bits << " fromBottom " << fromBottom);
                // The target is 4 wider and 3 taller than the rectangle at (2, 1): two columns on
                // each side, one row above and two below must keep their pattern.
                const auto target = MakeTarget(bits, s.width + 4, s.height + 3);
                const PixelModel expected = NearestStretchModel(*source, *target, s, fromBottom != 0);
                // The last two arguments are the edge flag and filter 0 for nearest pixel; 1 is
                // the success result.
                ASSERT_EQ(source->StretchCopyTo(target.get(), 2, 1, s.width, s.height, s.sourceX, s.sourceY,
                                                s.sourceWidth, s.sourceHeight, fromBottom, 0),
                          1);
                EXPECT_TRUE(SamePixels(expected, *target));
            }
        }
    }
}

TEST(StretchCopyTo, HalvingSamplesEveryOtherPixelCountedFromTheChosenEdge) {
    // Index 10·y + x makes every byte name its source pixel. Halving 4 to 2 gives q = 0 and 2:
    // from the bottom, rows 0 and 2 are read; from the top, the mirrored rows 3 and 1 are read and
    // written in reverse, so target row i holds source row 1 + 2i. Columns are 0 and 2 either way.
    const auto source = MakeIndexed(4, 4, [](int x, int y) { return 10 * y + x; });
    for (const int fromBottom : {1, 0}) {
        const auto target = MakeTarget(8, 2, 2);
        ASSERT_EQ(source->StretchCopyTo(target.get(), 0, 0, 2, 2, 0, 0, 4, 4, fromBottom, 0), 1);
        const int firstRow = fromBottom ? 0 : 1;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(*target->GetPixelAddress(j, i), 10 * (firstRow + 2 * i) + 2 * j) << fromBottom;
    }
}

TEST(FilteredStretchCopy, MatchesTheTentModelWhenReducing) {
    const auto source = MakeSource();
    for (const Stretch& s : kStretches) {
        // Only reductions are filtered, so enlarge and onePixel are skipped; the refusal test
        // shows that a filtered enlargement returns 0.
        if (s.width > s.sourceWidth || s.height > s.sourceHeight) continue;
        for (const int filter : {1, 2}) {
            SCOPED_TRACE(testing::Message() << s.name << " filter " << filter);
            // Filtered copies go from the 8-bit source into 24-bit targets, from the bottom edge
            // only; the refusal test covers the other combinations.
            const auto target = MakeTarget(24, s.width + 4, s.height + 3);
            const PixelModel expected = FilteredStretchModel(*source, *target, s, filter);
            ASSERT_EQ(source->StretchCopyTo(target.get(), 2, 1, s.width, s.height, s.sourceX, s.sourceY,
                                            s.sourceWidth, s.sourceHeight, 1, filter),
                      1);
            EXPECT_TRUE(SamePixels(expected, *target));
        }
    }
}

TEST(FilteredStretchCopy, LargeReductionsOfOneColourKeepThatColour) {
    // 64 times smaller at radius 2: each target pixel sums some 65000 weighted bytes.
    const auto source = MakeIndexed(1024, 640, [](int x, int y) { return 1 + (x + y) % 2; });
    // Indices 1 and 2 alternate like a checkerboard and both are white, so any weighting must give
    // exactly 255 unless the large weighted sums overflow or rounding drifts.
    const LOGPALETTE white = MakePalette({{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}});
    ASSERT_EQ(source->SetPalette(&white), 0);
    const auto target = MakeTarget(24, 16, 10);
    ASSERT_EQ(source->StretchCopyTo(target.get(), 0, 0, 16, 10, 0, 0, 1024, 640, 1, 2), 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(ColorAt(*target, x, y), (std::array<BYTE, 3>{255, 255, 255}));
}

// Per axis, a map from target to source given by two point pairs.
struct Map {
    const char* name;
    POINT targetFrom, targetTo, sourceFrom, sourceTo;
    // x, y, width and height give the target rectangle in the coordinates the target pairs use.
    int x, y, width, height;
};

// One axis with its origins moved back span by span while the target origin lies at or above `below`.
struct ModelAxis {
    long long targetFrom, sourceFrom, targetSpan, sourceSpan;
};
// Requires a positive target span, or the loop never ends. reduce2 at radius 2: below is 2 - 2 =
// 0, so origin 0 moves to -10 and source origin 0 to -20, and the spans double to 20 and 40; at
// radius 1, below is 1 and nothing moves.
ModelAxis MoveBackSpanBySpan(long long targetFrom, long long targetTo, long long sourceFrom, long long sourceTo,
                             long long below) {
    const long long targetSpan = targetTo - targetFrom;
    const long long sourceSpan = sourceTo - sourceFrom;
    while (targetFrom >= below) {
        targetFrom -= targetSpan;
        sourceFrom -= sourceSpan;
    }
    // The spans run from the moved origins to the unmoved far points, so they grow by whole spans
    // and keep their ratio.
    return {targetFrom, sourceFrom, targetTo - targetFrom, sourceTo - sourceFrom};
}

// The source coordinate nearest to t by the map, clamped into the source.
long long NearestOf(long long targetFrom, long long targetTo, long long sourceFrom, long long sourceTo, long long t,
                    long long length) {
    // Adding span/2 before the floor rounds the mapped coordinate, halves up. beyondThePairs at t
    // = 0: (0 - 5)·20 + 2 = -98, and floor(-98 / 5) = -20, so the sample is 80 - 20 = 60, where
    // truncating division would give 61.
    const long long span = targetTo - targetFrom;
    const long long sample = sourceFrom + FloorOf((t - targetFrom) * (sourceTo - sourceFrom) + span / 2, span);
    // Target pixels that map outside the source repeat its nearest edge pixel.
    return std::clamp<long long>(sample, 0, length - 1);
}

// Some of these maps send parts of the rectangle outside the source, for example originsFarAbove
// near x = 3 and beyondThePairs at the bottom rows, so the clamp is exercised.
const Map kNearestMaps[] = {
    {"double", {0, 0}, {10, 10}, {0, 0}, {20, 20}, 0, 0, 20, 16},
    {"beyondThePairs", {5, 5}, {10, 10}, {80, 55}, {100, 70}, 0, 0, 20, 16},
    {"unevenSpans", {-7, 3}, {-4, 8}, {2, -5}, {9, 6}, 1, 2, 17, 12},
    {"enlarge", {0, 0}, {20, 16}, {10, 10}, {15, 14}, 0, 0, 20, 16},
    {"originsFarAbove", {900, 700}, {903, 705}, {50, 40}, {57, 51}, 3, 1, 12, 9},
};

TEST(MapCopyTo, NearestPixelFollowsTheLinearMapClampedToTheSource) {
    for (const int bits : {8, 24}) {
        const auto source = MakeImage(bits, kSourceWidth, kSourceHeight,
                                      [](int x, int y, int c) { return (x * 5 + y * 11 + c * 70) % 256; });
        const PixelModel from = PixelModel::Of(*source);
        for (const Map& m : kNearestMaps) {
            SCOPED_TRACE(testing::Message() << m.name << " bits " << bits);
            const auto target = MakeTarget(bits, 20, 16);
            PixelModel expected = PixelModel::Of(*target);
            for (int v = m.y; v < m.y + m.height; ++v) {
                for (int u = m.x; u < m.x + m.width; ++u) {
                    expected.CopyPixel(u, v, from,
                                       NearestOf(m.targetFrom.x, m.targetTo.x, m.sourceFrom.x, m.sourceTo.x, u,
                                                 kSourceWidth),
                                       NearestOf(m.targetFrom.y, m.targetTo.y, m.sourceFrom.y, m.sourceTo.y, v,
                                                 kSourceHeight));
                }
            }
            // A nearest-pixel map copy (filter 0) succeeds with no scratch image.
            ASSERT_EQ(source->MapCopyTo(target.get(), nullptr, &m.targetFrom, &m.targetTo, m.x, m.y, m.width,
                                        m.height, &m.sourceFrom, &m.sourceTo, 0),
                      1);
            EXPECT_TRUE(SamePixels(expected, *target));
        }
    }
    // Target (3, 3) of a map that doubles takes source (6, 6).
    const auto source = MakeSource();
    // By NearestOf, (3·20 + 5) / 10 = 6 on both axes; the 8-bit source lets indices be compared
    // directly.
    const auto target = MakeTarget(8, 10, 10);
    const POINT zero{0, 0}, ten{10, 10}, twenty{20, 20};
    ASSERT_EQ(source->MapCopyTo(target.get(), nullptr, &zero, &ten, 0, 0, 10, 10, &zero, &twenty, 0), 1);
    EXPECT_EQ(*target->GetPixelAddress(3, 3), *source->GetPixelAddress(6, 6));
}

// Reductions by 2, 7 and 13 and an uneven one, each expected to succeed at radius 1 and 2.
const Map kFilteredMaps[] = {
    {"reduce2", {0, 0}, {10, 10}, {0, 0}, {20, 20}, 2, 2, 12, 10},
    {"reduce7", {3, 2}, {5, 4}, {30, 25}, {44, 39}, 2, 2, 9, 5},
    {"reduce13", {0, 0}, {3, 3}, {0, 0}, {39, 39}, 2, 2, 4, 2},
    {"uneven", {1, 1}, {4, 7}, {3, 2}, {23, 19}, 3, 3, 10, 9},
};

// The tent-weighted mean over the whole source, with the spans the origins were moved back to;
// in two passes (each rounded) or in one with the weight products halved.
PixelModel FilteredMapModel(const CDib& source, const CDib& target, const Map& m, int b, bool twoPasses) {
    PixelModel model = PixelModel::Of(target);
    const ModelAxis ax = MoveBackSpanBySpan(m.targetFrom.x, m.targetTo.x, m.sourceFrom.x, m.sourceTo.x, m.x - b);
    const ModelAxis ay = MoveBackSpanBySpan(m.targetFrom.y, m.targetTo.y, m.sourceFrom.y, m.sourceTo.y, m.y - b);
    // The difference is targetSpan times the gap between s and the source position of t, so the
    // tent reaches b·sourceSpan/targetSpan source pixels. reduce2 at radius 1: target 3 maps to
    // source 6, and columns 5, 6 and 7 weigh 10, 20 and 10.
    const auto tent = [b](const ModelAxis& a, long long t, long long s) {
        return std::max<long long>(0, b * a.sourceSpan - std::llabs((t - a.targetFrom) * a.sourceSpan -
                                                                   (s - a.sourceFrom) * a.targetSpan));
    };
    // Halvings follow the largest weight product, (b·sourceSpan)², and only the one-pass sum
    // applies them.
    const int halvings = HalvingsFor(b * ax.sourceSpan * b * ay.sourceSpan);
    // The first pass: every source row filtered along the columns of the rectangle.
    std::vector<std::array<BYTE, 3>> rowPass(static_cast<std::size_t>(m.width * kSourceHeight));
    for (int r = 0; r < kSourceHeight; ++r) {
        for (int u = 0; u < m.width; ++u) {
            std::array<long long, 3> sums{};
            long long total = 0;
            for (int c = 0; c < kSourceWidth; ++c) {
                const long long weight = tent(ax, m.x + u, c);
                const auto color = ColorAt(source, c, r);
                for (int k = 0; k < 3; ++k) sums[k] += weight * color[k];
                total += weight;
            }
            if (total == 0) total = 1;
            for (int k = 0; k < 3; ++k) rowPass[r * m.width + u][k] = static_cast<BYTE>((sums[k] + total / 2) / total);
        }
    }
    for (int v = 0; v < m.height; ++v) {
        for (int u = 0; u < m.width; ++u) {
            std::array<long long, 3> sums{};
            long long total = 0;
            for (int r = 0; r < kSourceHeight; ++r) {
                const long long wy = tent(ay, m.y + v, r);
                if (wy == 0) continue;  // the row adds nothing
                // Two passes weight the rounded row values by wy alone, so the total is the sum of
                // the row weights.
                if (twoPasses) {
                    for (int k = 0; k < 3; ++k) sums[k] += wy * rowPass[r * m.width + u][k];
                    total += wy;
                    continue;
                }
                // One pass weights each source pixel by the shifted product of both tents.
                for (int c = 0; c < kSourceWidth; ++c) {
                    const long long weight = (tent(ax, m.x + u, c) * wy) >> halvings;
                    const auto color = ColorAt(source, c, r);
                    for (int k = 0; k < 3; ++k) sums[k] += weight * color[k];
                    total += weight;
                }
            }
            SetColor(model, m.x + u, m.y + v, sums, total);
        }
    }
    return model;
}

TEST(FilteredMapCopy, MatchesTheTentModelInOneOrTwoPasses) {
    const auto source = MakeSource();
    for (const Map& m : kFilteredMaps) {
        for (const int filter : {1, 2}) {
            for (const bool twoPasses : {false, true}) {
                SCOPED_TRACE(testing::Message() << m.name << " filter " << filter << " twoPasses " << twoPasses);
                const auto target = MakeTarget(24, 20, 16);
                // The scratch image is as wide as the target and as tall as the source; the
                // refusal test shows that one column narrower or one row lower returns 0.
                const auto scratch = MakeTarget(24, 20, kSourceHeight);
                const PixelModel expected = FilteredMapModel(*source, *target, m, filter, twoPasses);
                // A null scratch is paired with the one-pass model, the scratch image with the
                // two-pass model.
                ASSERT_EQ(source->MapCopyTo(target.get(), twoPasses ? scratch.get() : nullptr, &m.targetFrom,
                                            &m.targetTo, m.x, m.y, m.width, m.height, &m.sourceFrom, &m.sourceTo,
                                            filter),
                          1);
                EXPECT_TRUE(SamePixels(expected, *target));
            }
        }
    }
}

// Every call is made and collected before any check. All results must then be 0, and both 20 × 16
// targets must equal their snapshots, so no refused call may write a pixel.
TEST(ResamplingCopies, RefuseWhatTheyCannotDoAndLeaveTheTargetAlone) {
    const auto source = MakeSource();
    const auto rgbSource = MakeTarget(24, 40, 40);
    // An 8-bit image built with no size, for the empty-source case.
    const auto emptySource = std::make_unique<CDib8Bit>();
    const auto indexed = MakeTarget(8, 20, 16);
    const auto rgb = MakeTarget(24, 20, 16);
    // One column narrower and one row lower than the scratch that succeeds in FilteredMapCopy.
    const auto narrowScratch = MakeTarget(24, 19, kSourceHeight);
    const auto lowScratch = MakeTarget(24, 20, kSourceHeight - 1);
    const PixelModel indexedBefore = PixelModel::Of(*indexed);
    const PixelModel rgbBefore = PixelModel::Of(*rgb);
    const POINT zero{0, 0}, ten{10, 10}, twenty{20, 20}, hundred{100, 100};

    struct Refusal {
        const char* name;
        int result;
    };
    // The filtered stretch cases refuse the top edge, enlargement, an 8-bit target and a 24-bit
    // source. FilteredStretchCopy takes its radius as a double and refuses 0.4 and anything above
    // kMaxFilterRadius.
    const Refusal refusals[] = {
        {"nearest between depths", source->StretchCopyTo(rgb.get(), 0, 0, 5, 5, 0, 0, 10, 10, 1, 0)},
        {"target rectangle outside", source->StretchCopyTo(indexed.get(), 16, 0, 5, 5, 0, 0, 10, 10, 1, 0)},
        {"source rectangle outside", source->StretchCopyTo(indexed.get(), 0, 0, 5, 5, 90, 0, 10, 10, 1, 0)},
        {"negative size", source->StretchCopyTo(indexed.get(), 0, 0, 5, -1, 0, 0, 10, 10, 1, 0)},
        {"empty source rectangle", source->StretchCopyTo(indexed.get(), 0, 0, 5, 5, 3, 3, 0, 0, 1, 0)},
        {"filtered from the top edge", source->StretchCopyTo(rgb.get(), 0, 0, 5, 5, 0, 0, 10, 10, 0, 1)},
        {"filtered enlargement", source->StretchCopyTo(rgb.get(), 0, 0, 15, 5, 0, 0, 10, 10, 1, 1)},
        {"filtered into 8 bit", source->StretchCopyTo(indexed.get(), 0, 0, 5, 5, 0, 0, 10, 10, 1, 1)},
        {"filtered from 24 bit", rgbSource->StretchCopyTo(rgb.get(), 0, 0, 5, 5, 0, 0, 10, 10, 1, 2)},
        {"radius below half a pixel", source->FilteredStretchCopy(rgb.get(), 0, 0, 5, 5, 0, 0, 10, 10, 1, 0.4)},
        {"radius beyond the limit",
         source->FilteredStretchCopy(rgb.get(), 0, 0, 5, 5, 0, 0, 10, 10, 1, kMaxFilterRadius + 1.0)},
        {"map between depths", source->MapCopyTo(rgb.get(), nullptr, &zero, &ten, 0, 0, 5, 5, &zero, &twenty, 0)},
        {"map of an empty source",
         emptySource->MapCopyTo(indexed.get(), nullptr, &zero, &ten, 0, 0, 5, 5, &zero, &twenty, 0)},
        {"map with unordered pairs",
         source->MapCopyTo(indexed.get(), nullptr, &ten, &zero, 0, 0, 5, 5, &zero, &twenty, 0)},
        {"map rectangle outside",
         source->MapCopyTo(indexed.get(), nullptr, &zero, &ten, 18, 0, 5, 5, &zero, &twenty, 0)},
        {"filtered map needing pixels left of the source",
         source->MapCopyTo(rgb.get(), nullptr, &zero, &ten, 0, 0, 5, 5, &zero, &twenty, 2)},
        {"filtered map enlarging",
         source->MapCopyTo(rgb.get(), nullptr, &zero, &twenty, 4, 4, 5, 5, &zero, &ten, 1)},
        {"filtered map beyond the source",
         source->MapCopyTo(rgb.get(), nullptr, &zero, &ten, 2, 2, 17, 5, &zero, &hundred, 1)},
        {"filtered map, scratch too narrow",
         source->MapCopyTo(rgb.get(), narrowScratch.get(), &zero, &ten, 2, 2, 5, 5, &zero, &twenty, 1)},
        {"filtered map, scratch too low",
         source->MapCopyTo(rgb.get(), lowScratch.get(), &zero, &ten, 2, 2, 5, 5, &zero, &twenty, 1)},
    };
    for (const Refusal& refusal : refusals) EXPECT_EQ(refusal.result, 0) << refusal.name;
    EXPECT_TRUE(SamePixels(indexedBefore, *indexed));
    EXPECT_TRUE(SamePixels(rgbBefore, *rgb));
}

}  // namespace
