// The resampling copies: a picture copied into another at a different scale, by nearest pixel
// between images of one depth, or from a palette picture through a tent filter into an RGB one.
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibGeometry.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Positions along an axis are coordinates multiplied by spans; 128 bits hold every such
// product, and the products of two weights, of 32-bit values.
__extension__ typedef __int128 Wide;

// The quotient rounded towards minus infinity; divisor > 0.
Wide FloorDiv(Wide numerator, Wide divisor) {
    Wide quotient = numerator / divisor;
    if (numerator % divisor != 0 && numerator < 0) --quotient;
    return quotient;
}

bool RectInside(const CDib& image, int x, int y, int width, int height) {
    const CSize size = image.GetSize();
    return width >= 0 && height >= 0 && x >= 0 && y >= 0 && std::int64_t{x} + width <= size.cx &&
           std::int64_t{y} + height <= size.cy;
}

bool SameDepth(const CDib& source, const CDib* target) {
    return target && source.GetBitsPerPixel() != 0 && target->GetBitsPerPixel() == source.GetBitsPerPixel();
}

bool Ordered(const POINT* from, const POINT* to) { return from && to && from->x < to->x && from->y < to->y; }

// The radius in whole target pixels, or nothing when it is not a usable one.
std::optional<int> WholeRadius(double radius) {
    if (!std::isfinite(radius)) return std::nullopt;
    const double whole = std::floor(radius + 0.5);
    if (whole < 1 || whole > kMaxFilterRadius) return std::nullopt;
    return static_cast<int>(whole);
}

template <int kBytes>
void CopyRowThroughTable(BYTE* to, const BYTE* from, const std::vector<int>& columns) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
        std::memcpy(to + kBytes * j, from + kBytes * static_cast<std::size_t>(columns[j]), kBytes);
    }
}

// Target pixel (x + j, y + i) takes source pixel (sourceX + columns[j], sourceY + rows[i]);
// a row that repeats the one below is copied from the target.
template <int kBytes>
void CopyThroughTables(const CDib& source, CDib* target, int x, int y, int sourceX, int sourceY,
                       const std::vector<int>& columns, const std::vector<int>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int v = y + static_cast<int>(i);
        BYTE* to = target->GetPixelAddress(x, v);
        if (i > 0 && rows[i] == rows[i - 1]) {
            std::memcpy(to, target->GetPixelAddress(x, v - 1), kBytes * columns.size());
        } else {
            CopyRowThroughTable<kBytes>(to, source.GetPixelAddress(sourceX, sourceY + rows[i]), columns);
        }
    }
}

template <int kBytes>
int StretchNearest(const CDib& source, CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight, int fromBottom) {
    if (!SameDepth(source, target) || !RectInside(*target, x, y, width, height) ||
        !RectInside(source, sourceX, sourceY, sourceWidth, sourceHeight)) {
        return 0;
    }
    if (width < 1 || height < 1) return 1;
    if (sourceWidth < 1 || sourceHeight < 1) return 0;  // there is no pixel to take
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) {
        const std::int64_t sample = (width / 2 + std::int64_t{j} * sourceWidth) / width;
        columns[static_cast<std::size_t>(j)] = static_cast<int>(std::min<std::int64_t>(sample, sourceWidth - 1));
    }
    std::vector<int> rows(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        const std::int64_t sample = (height / 2 + std::int64_t{i} * sourceHeight) / height;
        if (fromBottom != 0) {
            rows[static_cast<std::size_t>(i)] = static_cast<int>(std::min<std::int64_t>(sample, sourceHeight - 1));
        } else {
            // Counted from the top edge, so that both edges of a reduction are sampled alike.
            rows[static_cast<std::size_t>(height - 1 - i)] =
                static_cast<int>(std::max<std::int64_t>(sourceHeight - 1 - sample, 0));
        }
    }
    CopyThroughTables<kBytes>(source, target, x, y, sourceX, sourceY, columns, rows);
    return 1;
}

// One axis of a linear map, t in the target to sourceFrom + (t - targetFrom) x sourceSpan / targetSpan.
struct AxisMap {
    Wide targetFrom = 0;
    Wide sourceFrom = 0;
    Wide targetSpan = 1;
    Wide sourceSpan = 1;
};

// The axis with both origins moved back by whole spans of the pair until the target origin
// lies below `below` (targetTo and sourceTo stay, so the spans grow and the map stays the
// same). Nothing when a pair is not ordered or the grown spans leave 32 bits.
std::optional<AxisMap> MovedBack(LONG targetFrom, LONG targetTo, LONG sourceFrom, LONG sourceTo, std::int64_t below) {
    const std::int64_t targetSpan = std::int64_t{targetTo} - targetFrom;
    const std::int64_t sourceSpan = std::int64_t{sourceTo} - sourceFrom;
    if (targetSpan < 1 || sourceSpan < 1) return std::nullopt;
    const std::int64_t moves = targetFrom >= below ? (targetFrom - below) / targetSpan + 1 : 0;
    if (moves + 1 > INT32_MAX / std::max(targetSpan, sourceSpan)) return std::nullopt;
    AxisMap axis;
    axis.targetFrom = targetFrom - moves * targetSpan;
    axis.sourceFrom = sourceFrom - moves * sourceSpan;
    axis.targetSpan = (moves + 1) * targetSpan;
    axis.sourceSpan = (moves + 1) * sourceSpan;
    return axis;
}

// The source coordinate nearest to target coordinate t, clamped to [0, length - 1].
int NearestSource(const AxisMap& axis, int t, int length) {
    const Wide sample =
        axis.sourceFrom + FloorDiv((t - axis.targetFrom) * axis.sourceSpan + axis.targetSpan / 2, axis.targetSpan);
    return static_cast<int>(std::clamp<Wide>(sample, 0, length - 1));
}

template <int kBytes>
int MapNearest(const CDib& source, CDib* target, const POINT* targetFrom, const POINT* targetTo, int x, int y,
               int width, int height, const POINT* sourceFrom, const POINT* sourceTo) {
    if (!SameDepth(source, target) || !RectInside(*target, x, y, width, height)) return 0;
    if (!Ordered(sourceFrom, sourceTo) || !Ordered(targetFrom, targetTo)) return 0;
    const CSize size = source.GetSize();
    if (size.cx < 1 || size.cy < 1) return 0;  // nothing to clamp into
    const auto columnMap = MovedBack(targetFrom->x, targetTo->x, sourceFrom->x, sourceTo->x, x);
    const auto rowMap = MovedBack(targetFrom->y, targetTo->y, sourceFrom->y, sourceTo->y, y);
    if (!columnMap || !rowMap) return 0;
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) columns[static_cast<std::size_t>(j)] = NearestSource(*columnMap, x + j, size.cx);
    std::vector<int> rows(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) rows[static_cast<std::size_t>(i)] = NearestSource(*rowMap, y + i, size.cy);
    CopyThroughTables<kBytes>(source, target, x, y, 0, 0, columns, rows);
    return 1;
}

// The source pixels that one target coordinate gathers along an axis, with their tent weights.
struct Taps {
    struct Run {
        int first = 0;  // source coordinate
        int count = 0;
        std::size_t weightAt = 0;
    };
    std::vector<Run> runs;  // per target coordinate, from the first one
    std::vector<std::int64_t> weights;
    std::int64_t radius = 0;  // the tent's half-width in positions
};

// Target coordinate t lies at position (t - targetFrom) x sourceSpan, source coordinate c at
// (c - sourceFrom) x targetSpan; the tent reaches `radius` target pixels. Source coordinates start
// after the last one a full radius below t (at startLimit, when startAtLimit says so) and run
// while they lie within the radius above t, up to lastSource.
template <typename StartAtLimit>
Taps GatherTaps(const AxisMap& axis, int radius, int firstTarget, int targetCount, Wide startLimit,
                StartAtLimit startAtLimit, Wide lastSource) {
    Taps taps;
    const Wide halfWidth = radius * axis.sourceSpan;
    taps.radius = static_cast<std::int64_t>(halfWidth);
    taps.runs.reserve(static_cast<std::size_t>(targetCount));
    for (int k = 0; k < targetCount; ++k) {
        const Wide t = Wide{firstTarget} + k - axis.targetFrom;
        const Wide start = startAtLimit(t) ? startLimit
                                           : axis.sourceFrom + FloorDiv((t - radius) * axis.sourceSpan,
                                                                        axis.targetSpan) + 1;
        Taps::Run run{static_cast<int>(start), 0, taps.weights.size()};
        const Wide centre = t * axis.sourceSpan;
        for (Wide c = start; c <= lastSource; ++c) {
            const Wide position = (c - axis.sourceFrom) * axis.targetSpan;
            if (position >= centre + halfWidth) break;
            const Wide distance = centre - position;
            taps.weights.push_back((distance < 0 ? -distance : distance) >= halfWidth
                                       ? 0
                                       : TentWeight(0, static_cast<std::int64_t>(distance), taps.radius));
            ++run.count;
        }
        taps.runs.push_back(run);
    }
    return taps;
}

// The colour of every index as GetPixelColor reads it: blue, green, red of the palette entry.
using ColorTable = std::array<std::array<BYTE, 3>, 256>;

ColorTable ColorsOf(const LOGPALETTE* palette) {
    ColorTable colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const PALETTEENTRY& entry = palette->palPalEntry[i];
        colors[i] = {entry.peBlue, entry.peGreen, entry.peRed};
    }
    return colors;
}

// The weighted mean of the summed colour bytes, rounded; a total of 0 counts as 1.
void WriteMean(BYTE* to, const std::array<std::int64_t, 3>& sums, std::int64_t total) {
    if (total == 0) total = 1;
    for (int b = 0; b < 3; ++b) to[b] = static_cast<BYTE>((sums[static_cast<std::size_t>(b)] + total / 2) / total);
}

// Each target pixel of the rectangle gets the mean over its column and row taps, with
// weight products halved until the largest possible one is at most 30000.
void FilterOnePass(const CDib& source, const ColorTable& colors, CDib* target, int x, int y, const Taps& columns,
                   const Taps& rows) {
    int halvings = 0;
    for (Wide largest = Wide{columns.radius} * rows.radius; largest > 30000; largest /= 2) ++halvings;
    for (std::size_t i = 0; i < rows.runs.size(); ++i) {
        const Taps::Run& rowRun = rows.runs[i];
        BYTE* to = target->GetPixelAddress(x, y + static_cast<int>(i));
        for (std::size_t j = 0; j < columns.runs.size(); ++j, to += 3) {
            const Taps::Run& columnRun = columns.runs[j];
            std::array<std::int64_t, 3> sums{};
            std::int64_t total = 0;
            for (int r = 0; r < rowRun.count; ++r) {
                const Wide rowWeight = rows.weights[rowRun.weightAt + static_cast<std::size_t>(r)];
                const BYTE* line = source.GetPixelAddress(columnRun.first, rowRun.first + r);
                for (int c = 0; c < columnRun.count; ++c) {
                    const auto weight = static_cast<std::int64_t>(
                        (rowWeight * columns.weights[columnRun.weightAt + static_cast<std::size_t>(c)]) >> halvings);
                    const auto& color = colors[line[c]];
                    for (std::size_t b = 0; b < 3; ++b) sums[b] += weight * color[b];
                    total += weight;
                }
            }
            WriteMean(to, sums, total);
        }
    }
}

// The same in two passes through the scratch image: each source row of the window is
// filtered along the columns into scratch (u, row), then each column of that along the rows.
void FilterTwoPasses(const CDib& source, const ColorTable& colors, CDib* target, CDib* scratch, int x, int y,
                     const Taps& columns, const Taps& rows, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        const BYTE* line = source.GetPixelAddress(0, row);
        BYTE* to = scratch->GetPixelAddress(x, row);
        for (const Taps::Run& run : columns.runs) {
            std::array<std::int64_t, 3> sums{};
            std::int64_t total = 0;
            for (int c = 0; c < run.count; ++c) {
                const std::int64_t weight = columns.weights[run.weightAt + static_cast<std::size_t>(c)];
                const auto& color = colors[line[run.first + c]];
                for (std::size_t b = 0; b < 3; ++b) sums[b] += weight * color[b];
                total += weight;
            }
            WriteMean(to, sums, total);
            to += 3;
        }
    }
    for (std::size_t i = 0; i < rows.runs.size(); ++i) {
        const Taps::Run& run = rows.runs[i];
        for (std::size_t j = 0; j < columns.runs.size(); ++j) {
            const int u = x + static_cast<int>(j);
            std::array<std::int64_t, 3> sums{};
            std::int64_t total = 0;
            for (int r = 0; r < run.count; ++r) {
                const std::int64_t weight = rows.weights[run.weightAt + static_cast<std::size_t>(r)];
                const BYTE* color = scratch->GetPixelAddress(u, run.first + r);
                for (int b = 0; b < 3; ++b) sums[static_cast<std::size_t>(b)] += weight * color[b];
                total += weight;
            }
            WriteMean(target->GetPixelAddress(u, y + static_cast<int>(i)), sums, total);
        }
    }
}

// Filter 1 or 2 is the filtered copy of that radius, any other the nearest pixel.
template <int kBytes>
int Stretch(const CDib& source, CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
            int sourceWidth, int sourceHeight, int fromBottom, int filter) {
    if (filter == 1 || filter == 2) {
        return source.FilteredStretchCopy(target, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight,
                                          fromBottom, filter);
    }
    return StretchNearest<kBytes>(source, target, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight,
                                  fromBottom);
}

template <int kBytes>
int Map(const CDib& source, CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
        int width, int height, const POINT* sourceFrom, const POINT* sourceTo, int filter) {
    if (filter == 1 || filter == 2) {
        return source.FilteredMapCopy(target, scratch, targetFrom, targetTo, x, y, width, height, sourceFrom,
                                      sourceTo, filter);
    }
    return MapNearest<kBytes>(source, target, targetFrom, targetTo, x, y, width, height, sourceFrom, sourceTo);
}

}  // namespace

int CDib8Bit::StretchCopyTo(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
                            int sourceWidth, int sourceHeight, int fromBottom, int filter) const {
    return Stretch<1>(*this, target, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, fromBottom,
                      filter);
}

int CDib24Bit::StretchCopyTo(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
                             int sourceWidth, int sourceHeight, int fromBottom, int filter) const {
    return Stretch<3>(*this, target, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, fromBottom,
                      filter);
}

int CDib8Bit::MapCopyTo(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
                        int width, int height, const POINT* sourceFrom, const POINT* sourceTo, int filter) const {
    return Map<1>(*this, target, scratch, targetFrom, targetTo, x, y, width, height, sourceFrom, sourceTo, filter);
}

int CDib24Bit::MapCopyTo(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x, int y,
                         int width, int height, const POINT* sourceFrom, const POINT* sourceTo, int filter) const {
    return Map<3>(*this, target, scratch, targetFrom, targetTo, x, y, width, height, sourceFrom, sourceTo, filter);
}

int CDib8Bit::FilteredStretchCopy(CDib* target, int x, int y, int width, int height, int sourceX, int sourceY,
                                  int sourceWidth, int sourceHeight, int fromBottom, double radius) const {
    const auto whole = WholeRadius(radius);
    if (!whole || fromBottom == 0 || !target || target->GetBitsPerPixel() != 24 || IsEmpty()) return 0;
    if (!RectInside(*target, x, y, width, height) || !RectInside(*this, sourceX, sourceY, sourceWidth, sourceHeight))
        return 0;
    if (sourceWidth < width || sourceHeight < height) return 0;
    if (width < 1 || height < 1) return 1;
    const int b = *whole;
    const AxisMap columnAxis{x, sourceX, width, sourceWidth};
    const AxisMap rowAxis{y, sourceY, height, sourceHeight};
    // A target coordinate within a radius of the rectangle's edge starts at the edge's source pixel.
    const Taps columns = GatherTaps(columnAxis, b, x, width, sourceX, [b](Wide t) { return t <= b; },
                                    Wide{sourceX} + sourceWidth - 1);
    const Taps rows = GatherTaps(rowAxis, b, y, height, sourceY, [b](Wide t) { return t <= b; },
                                 Wide{sourceY} + sourceHeight - 1);
    FilterOnePass(*this, ColorsOf(Palette()), target, x, y, columns, rows);
    return 1;
}

int CDib8Bit::FilteredMapCopy(CDib* target, CDib* scratch, const POINT* targetFrom, const POINT* targetTo, int x,
                              int y, int width, int height, const POINT* sourceFrom, const POINT* sourceTo,
                              double radius) const {
    const auto whole = WholeRadius(radius);
    if (!whole || !target || target->GetBitsPerPixel() != 24 || IsEmpty()) return 0;
    if (!RectInside(*target, x, y, width, height) || !Ordered(sourceFrom, sourceTo) || !Ordered(targetFrom, targetTo))
        return 0;
    const int b = *whole;
    const auto columnAxis = MovedBack(targetFrom->x, targetTo->x, sourceFrom->x, sourceTo->x, std::int64_t{x} - b);
    const auto rowAxis = MovedBack(targetFrom->y, targetTo->y, sourceFrom->y, sourceTo->y, std::int64_t{y} - b);
    if (!columnAxis || !rowAxis) return 0;
    // The source window that the rectangle reads, which must lie inside this image.
    const auto windowFirst = [b](const AxisMap& axis, int first) {
        return axis.sourceFrom + FloorDiv((first - axis.targetFrom - b) * axis.sourceSpan, axis.targetSpan) + 1;
    };
    const auto windowLast = [b](const AxisMap& axis, int first, int count) {
        return axis.sourceFrom +
               FloorDiv((Wide{first} + count - 1 + b - axis.targetFrom) * axis.sourceSpan, axis.targetSpan);
    };
    const CSize size = GetSize();
    const Wide firstColumn = windowFirst(*columnAxis, x);
    const Wide lastColumn = windowLast(*columnAxis, x, width);
    const Wide firstRow = windowFirst(*rowAxis, y);
    const Wide lastRow = windowLast(*rowAxis, y, height);
    if (firstColumn < 0 || firstRow < 0 || lastColumn >= size.cx || lastRow >= size.cy) return 0;
    if (columnAxis->targetSpan > columnAxis->sourceSpan || rowAxis->targetSpan > rowAxis->sourceSpan) return 0;
    if (scratch) {
        const CSize scratchSize = scratch->GetSize();
        if (scratch->GetBitsPerPixel() != 24 || scratchSize.cx < target->GetSize().cx || scratchSize.cy < size.cy)
            return 0;
    }
    if (width < 1 || height < 1) return 1;
    const auto never = [](Wide) { return false; };
    const Taps columns = GatherTaps(*columnAxis, b, x, width, 0, never, lastColumn);
    const Taps rows = GatherTaps(*rowAxis, b, y, height, 0, never, lastRow);
    if (scratch) {
        FilterTwoPasses(*this, ColorsOf(Palette()), target, scratch, x, y, columns, rows, static_cast<int>(firstRow),
                        static_cast<int>(lastRow));
    } else {
        FilterOnePass(*this, ColorsOf(Palette()), target, x, y, columns, rows);
    }
    return 1;
}
