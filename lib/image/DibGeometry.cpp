/*
 * Integer helpers for pixel geometry: anchors on the triangle grid, packing a row and a column
 * into one int, point and rectangle tests, tent weights and clipping of copy runs. ClipCopySpan
 * and IntersectRectOfSize widen to 64 bits before they add, so coordinates far outside the image
 * do not overflow.
 */
#include "lib/image/DibGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

void TriangleCellAnchor(POINT* out, const POINT* cell) {
    // Example: cell (2, 3) gives x = 11, and row + column = 5 is odd, so y = 21; cell (2, 4) has
    // an even sum and gives y = 34.
    out->x = 4 * cell->x + 3;
    out->y = ((cell->y + cell->x) & 1) != 0 ? 7 * cell->y : 7 * cell->y + 6;
}

void TriangleCellPoint(POINT* out, const POINT* cellA, const POINT* cellB) {
    POINT anchorA;
    POINT anchorB;
    TriangleCellAnchor(&anchorA, cellA);
    TriangleCellAnchor(&anchorB, cellB);
    *out = {anchorA.x, anchorB.y};
}

int PixelOffset(int column, int row) {
    // Example: column -1 and row 2 pack to 0x0002FFFF. Masking the column to 16 bits keeps its
    // sign from spilling into the row.
    return static_cast<int>(static_cast<std::uint32_t>(row) << 16 | (static_cast<std::uint32_t>(column) & 0xFFFF));
}

int OffsetColumn(int offset) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(offset) & 0xFFFF); }

// Reading the high half as int16 gives row 2 in that example; a row or column outside the signed
// 16-bit range does not come back unchanged.
int OffsetRow(int offset) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(offset) >> 16); }

bool PointInRectOfSize(const POINT* point, const POINT* origin, const SIZE* size) {
    return origin->x <= point->x && point->x < origin->x + size->cx && origin->y <= point->y &&
           point->y < origin->y + size->cy;
}

std::int64_t TentWeight(std::int64_t centre, std::int64_t position, std::int64_t radius) {
    // Example: with centre 10 and radius 4, position 12 weighs 2, and position 14 or beyond weighs
    // 0.
    return std::max<std::int64_t>(0, radius - std::abs(position - centre));
}

CopySpan ClipCopySpan(int targetStart, int targetLength, int sourceStart, int sourceLength, int count,
                      bool mirrored) {
    // 64 bits: starts and counts come from callers' coordinates and may be far outside.
    const std::int64_t target = targetStart;
    const std::int64_t source = sourceStart;
    // first skips the source pixels before index 0, and last stops at the end of the source line.
    std::int64_t first = std::max<std::int64_t>(0, -source);
    std::int64_t last = std::min<std::int64_t>(count, sourceLength - source);
    if (mirrored) {
        // Mirrored, k lands at target + count - 1 - k. Example: target 5, targetLength 8, count 6
        // gives k in [3, 6), written at 7 down to 5; unmirrored, the same values give [0, 3).
        first = std::max(first, target + count - targetLength);
        last = std::min(last, target + count);
    } else {
        first = std::max(first, -target);
        last = std::min(last, targetLength - target);
    }
    if (first >= last) return {};
    return {static_cast<int>(first), static_cast<int>(last)};
}

void IntersectRectOfSize(POINT* outOrigin, SIZE* outSize, const POINT* originA, const SIZE* sizeA,
                         const POINT* originB, const SIZE* sizeB) {
    // A non-positive size on either side returns before outOrigin is written.
    if (sizeA->cx <= 0 || sizeA->cy <= 0 || sizeB->cx <= 0 || sizeB->cy <= 0) {
        *outSize = {0, 0};
        return;
    }
    const std::int64_t left = std::max(originA->x, originB->x);
    const std::int64_t bottom = std::max(originA->y, originB->y);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{originA->x} + sizeA->cx,
                                                      std::int64_t{originB->x} + sizeB->cx);
    const std::int64_t top = std::min<std::int64_t>(std::int64_t{originA->y} + sizeA->cy,
                                                    std::int64_t{originB->y} + sizeB->cy);
    *outOrigin = {static_cast<LONG>(left), static_cast<LONG>(bottom)};
    *outSize = {static_cast<LONG>(std::max<std::int64_t>(0, right - left)),
                static_cast<LONG>(std::max<std::int64_t>(0, top - bottom))};
}
