// Lines, rectangles and index operations on the picture; the rectangle inversions serve both
// depths through the image's own span inversion.
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibGeometry.h"
#include "lib/image/PackedDib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Writes a resolution into the pixels' header and the drawing header (one and the same for 24 bit),
// so that copies and files carry it too.
int StoreResolution(BITMAPINFOHEADER* packed, BITMAPINFO* drawInfo, LONG BITMAPINFOHEADER::*field, int value) {
    if (!packed || !drawInfo) return 0;
    const LONG stored = EffectivePelsPerMeter(value);
    packed->*field = stored;
    drawInfo->bmiHeader.*field = stored;
    return stored;
}

// The part of the rectangle that lies in the image; false when none does.
bool ClipToImage(const CDib& image, int x, int y, int width, int height, POINT* origin, SIZE* size) {
    const CSize imageSize = image.GetSize();
    const POINT imageOrigin{0, 0};
    const POINT rectOrigin{x, y};
    const SIZE rectSize{width, height};
    IntersectRectOfSize(origin, size, &imageOrigin, &imageSize, &rectOrigin, &rectSize);
    return size->cx > 0 && size->cy > 0;
}

__extension__ typedef __int128 WideInt;  // products of two 64-bit distances
constexpr std::int64_t kNever = INT64_MAX;

// Bresenham's walk: each step moves one pixel along the major axis and carries the error
// into the minor one. 64 bits, because a clipped line may start far outside the image.
struct LineWalk {
    std::int64_t x;
    std::int64_t y;
    int stepX;
    int stepY;
    std::int64_t magnitudeX;
    std::int64_t magnitudeY;
    std::int64_t error;

    LineWalk(std::int64_t fromX, std::int64_t fromY, std::int64_t dx, std::int64_t dy)
        : x(fromX), y(fromY), stepX(dx < 0 ? -1 : 1), stepY(dy < 0 ? -1 : 1), magnitudeX(dx < 0 ? -dx : dx),
          magnitudeY(dy < 0 ? -dy : dy), error(std::max(magnitudeX, magnitudeY) / 2) {}

    std::int64_t Steps() const { return std::max(magnitudeX, magnitudeY); }
    LineWalk Reversed() const {
        LineWalk back = *this;
        back.stepX = -stepX;
        back.stepY = -stepY;
        return back;
    }
    // Where count steps lead, in one go: the minor axis has moved once for every whole major
    // magnitude that the error has gathered, and the error keeps the rest.
    void Advance(std::int64_t count) {
        if (count <= 0) return;
        const bool xMajor = magnitudeX >= magnitudeY;
        const std::int64_t major = xMajor ? magnitudeX : magnitudeY;
        const WideInt gathered = WideInt{error} + WideInt{count} * (xMajor ? magnitudeY : magnitudeX);
        const auto minorSteps = static_cast<std::int64_t>(gathered / major);
        error = static_cast<std::int64_t>(gathered % major);
        x += stepX * (xMajor ? count : minorSteps);
        y += stepY * (xMajor ? minorSteps : count);
    }
    // The fewest steps after which the walk has moved at least distance pixels along x (or y);
    // kNever when it never does.
    std::int64_t StepsToMove(bool alongX, std::int64_t distance) const {
        if (distance <= 0) return 0;
        const bool xMajor = magnitudeX >= magnitudeY;
        if (alongX == xMajor) return distance;
        const std::int64_t major = xMajor ? magnitudeX : magnitudeY;
        const std::int64_t minor = xMajor ? magnitudeY : magnitudeX;
        if (minor == 0) return kNever;
        // The smallest count with error + count x minor >= distance x major.
        const WideInt needed = WideInt{distance} * major - error;
        const WideInt count = (needed + minor - 1) / minor;
        return count > kNever ? kNever : static_cast<std::int64_t>(count);
    }
    void Step() {
        if (magnitudeX >= magnitudeY) {
            error += magnitudeY;
            if (error >= magnitudeX) {
                y += stepY;
                error -= magnitudeX;
            }
            x += stepX;
        } else {
            error += magnitudeX;
            if (error >= magnitudeY) {
                x += stepX;
                error -= magnitudeY;
            }
            y += stepY;
        }
    }
};

struct ClipRect {
    std::int64_t left;
    std::int64_t bottom;
    std::int64_t right;  // exclusive
    std::int64_t top;    // exclusive

    bool Contains(const LineWalk& walk) const {
        return left <= walk.x && walk.x < right && bottom <= walk.y && walk.y < top;
    }
    // Whether the walk has passed the side it is moving towards.
    bool Passed(const LineWalk& walk) const {
        return (walk.stepX > 0 ? walk.x >= right : walk.x < left) || (walk.stepY > 0 ? walk.y >= top : walk.y < bottom);
    }
    // The steps a walk may skip: before the last of them it is neither inside on both axes nor
    // past the rectangle on either, so it plots nothing and does not stop.
    std::int64_t StepsBeforeReaching(const LineWalk& walk) const {
        const auto toMove = [&](bool alongX, std::int64_t to) {
            const std::int64_t from = alongX ? walk.x : walk.y;
            return walk.StepsToMove(alongX, (alongX ? walk.stepX : walk.stepY) > 0 ? to - from : from - to);
        };
        // Distances to the near side (the first pixel inside) and past the far side, per axis.
        const bool rightward = walk.stepX > 0;
        const bool upward = walk.stepY > 0;
        const std::int64_t nearX = toMove(true, rightward ? left : right - 1);
        const std::int64_t nearY = toMove(false, upward ? bottom : top - 1);
        const std::int64_t pastX = toMove(true, rightward ? right : left - 1);
        const std::int64_t pastY = toMove(false, upward ? top : bottom - 1);
        const std::int64_t first = std::min({std::max(nearX, nearY), pastX, pastY});
        return std::max<std::int64_t>(first, 1) - 1;
    }
};

// Every pixel index v becomes table[v].
void MapIndices(CDib8Bit& image, const BYTE table[256]) {
    const CSize size = image.GetSize();
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = image.GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) row[x] = table[row[x]];
    }
}

// The table that sets every index for which `replaced` holds to value.
template <typename Predicate>
void ReplaceWhere(CDib8Bit& image, Predicate replaced, BYTE value) {
    BYTE table[256];
    for (int v = 0; v < 256; ++v) table[v] = replaced(v) ? value : static_cast<BYTE>(v);
    MapIndices(image, table);
}

}  // namespace

int CDib::SetXPelsPerMeter(int pelsPerMeter) {
    return StoreResolution(m_pBmih, m_pDrawInfo, &BITMAPINFOHEADER::biXPelsPerMeter, pelsPerMeter);
}

int CDib::SetYPelsPerMeter(int pelsPerMeter) {
    return StoreResolution(m_pBmih, m_pDrawInfo, &BITMAPINFOHEADER::biYPelsPerMeter, pelsPerMeter);
}

int CDib::InvertRectangle(int x, int y, int width, int height) {
    POINT origin{};
    SIZE clipped{};
    if (!ClipToImage(*this, x, y, width, height, &origin, &clipped)) return 0;
    for (int row = origin.y; row < origin.y + clipped.cy; ++row) InvertSpan(origin.x, row, clipped.cx);
    return 1;
}

int CDib::InvertTriangleOfSquare(int x, int y, int size, int cornerX, int cornerY) {
    const CSize imageSize = GetSize();
    if (size < 1 || x < 0 || y < 0 || std::int64_t{x} + size > imageSize.cx || std::int64_t{y} + size > imageSize.cy) {
        return 0;
    }
    const int s = size - 1;
    const bool left = cornerX == x;
    const bool bottom = cornerY == y;
    if ((!left && cornerX != x + s) || (!bottom && cornerY != y + s)) return 0;
    // Row v of the square holds s - v pixels of the triangle on a bottom corner's side, v on a top corner's.
    for (int v = 0; v <= s; ++v) {
        const int count = bottom ? s - v : v;
        if (count == 0) continue;
        InvertSpan(left ? x : x + size - count, y + v, count);
    }
    return 1;
}

int CDib8Bit::DrawLine(int x0, int y0, int x1, int y1, int /*width*/, const BYTE* value) {
    POINT from{x0, y0};
    POINT to{x1, y1};
    if (!value || !ClampPointToImage(this, &from) || !ClampPointToImage(this, &to)) return 0;
    LineWalk walk(from.x, from.y, std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y);
    *GetPixelAddress(from.x, from.y) = *value;
    for (std::int64_t i = walk.Steps(); i > 0; --i) {
        walk.Step();
        *GetPixelAddress(static_cast<int>(walk.x), static_cast<int>(walk.y)) = *value;
    }
    return 1;
}

int CDib8Bit::DrawLineClipped(int x0, int y0, int x1, int y1, int rectX, int rectY, int rectWidth, int rectHeight,
                              const BYTE* value) {
    const CSize size = GetSize();
    const ClipRect clip{rectX, rectY, std::int64_t{rectX} + rectWidth, std::int64_t{rectY} + rectHeight};
    if (!value || rectX < 0 || rectY < 0 || clip.right > size.cx || clip.top > size.cy) return 0;
    const LineWalk start(x0, y0, std::int64_t{x1} - x0, std::int64_t{y1} - y0);
    const auto plot = [&](const LineWalk& walk) {
        if (clip.Contains(walk)) *GetPixelAddress(static_cast<int>(walk.x), static_cast<int>(walk.y)) = *value;
    };
    plot(start);
    // Two equal points give no direction: the point alone.
    if (start.Steps() == 0) return 1;
    for (LineWalk walk : {start, start.Reversed()}) {
        // A start far outside the rectangle would cost a step per pixel of the way there.
        walk.Advance(clip.StepsBeforeReaching(walk));
        do {
            walk.Step();
            plot(walk);
        } while (!clip.Passed(walk));
    }
    return 1;
}

int CDib8Bit::FillRectangle(int x, int y, int width, int height, const BYTE* value) {
    POINT origin{};
    SIZE clipped{};
    if (!value || !ClipToImage(*this, x, y, width, height, &origin, &clipped)) return 0;
    for (int row = origin.y; row < origin.y + clipped.cy; ++row) {
        std::memset(GetPixelAddress(origin.x, row), *value, static_cast<std::size_t>(clipped.cx));
    }
    return 1;
}

void CDib8Bit::ShiftIndices(int delta, int lo, int hi) {
    if (lo < 0 || hi > 255 || lo > hi) return;
    const int range = hi - lo + 1;
    const int shift = (delta % range + range) % range;
    BYTE table[256];
    for (int v = 0; v < 256; ++v) {
        const int shifted = v + shift > hi ? v + shift - range : v + shift;
        table[v] = static_cast<BYTE>(v < lo || v > hi ? v : shifted);
    }
    MapIndices(*this, table);
}

void CDib8Bit::ReplaceAbove(BYTE limit, BYTE value) {
    ReplaceWhere(*this, [limit](int v) { return v > limit; }, value);
}

void CDib8Bit::ReplaceBelow(BYTE limit, BYTE value) {
    ReplaceWhere(*this, [limit](int v) { return v < limit; }, value);
}

void CDib8Bit::GetIndexRangeAbove(BYTE threshold, BYTE* min, BYTE* max) const {
    BYTE lowest = 255;
    BYTE highest = 0;
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) {
            const BYTE v = row[x];
            lowest = std::min(lowest, v > threshold ? v : BYTE{255});
            highest = std::max(highest, v > threshold ? v : BYTE{0});
        }
    }
    *min = lowest;
    *max = highest;
}

int CDib8Bit::GetMaxIndexUsed() const {
    BYTE highest = 0;
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) highest = std::max(highest, row[x]);
    }
    return highest;
}

int CDib8Bit::AddBlend(int x, int y, int width, int height, const CDib8Bit* source, int sourceX, int sourceY) {
    if (!source || IsEmpty() || source->IsEmpty()) return 0;
    const CSize size = GetSize();
    const CSize sourceSize = source->GetSize();
    const CopySpan columns = ClipCopySpan(x, size.cx, sourceX, sourceSize.cx, width, false);
    const CopySpan rows = ClipCopySpan(y, size.cy, sourceY, sourceSize.cy, height, false);
    for (int row = rows.first; row < rows.last; ++row) {
        BYTE* to = GetPixelAddress(x + columns.first, y + row);
        const BYTE* from = source->GetPixelAddress(sourceX + columns.first, sourceY + row);
        for (int k = 0; k < columns.Length(); ++k) to[k] = static_cast<BYTE>(to[k] + from[k]);
    }
    return 1;
}
