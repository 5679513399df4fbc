#pragma once
// Small geometric rules shared by the copies, the triangle grid and the filters.

#include "platform/win/WinTypes.h"

#include <cstdint>

// The pixel anchor of a triangle cell (x = column, y = row): 4 pixels a column, 7 a row;
// the anchor sits at the top of the cell when row + column is even.
void TriangleCellAnchor(POINT* out, const POINT* cell);
// The x of cellA's anchor with the y of cellB's.
void TriangleCellPoint(POINT* out, const POINT* cellA, const POINT* cellB);

// A pixel offset of the offset lists: a signed 16-bit row in the high half, a signed 16-bit
// column in the low half.
int PixelOffset(int column, int row);
int OffsetColumn(int offset);
int OffsetRow(int offset);

// origin.x <= x < origin.x + cx and origin.y <= y < origin.y + cy.
bool PointInRectOfSize(const POINT* point, const POINT* origin, const SIZE* size);

// The tent filter's weight: max(0, radius - |position - centre|). 64 bits: positions are
// coordinates multiplied by spans.
std::int64_t TentWeight(std::int64_t centre, std::int64_t position, std::int64_t radius);

// The largest radius of the filtered copies, in target pixels: far beyond any useful
// blur, and small enough that every weight product fits in 128 bits.
inline constexpr int kMaxFilterRadius = 256;

// The part of a run of `count` pixels, source pixel sourceStart + k for k in [first, last), that
// lands inside both lines when it is copied to targetStart + k, or to targetStart + count - 1 - k
// when the copy is mirrored.
struct CopySpan {
    int first = 0;
    int last = 0;
    int Length() const { return last - first; }
};
CopySpan ClipCopySpan(int targetStart, int targetLength, int sourceStart, int sourceLength, int count,
                      bool mirrored);

// The intersection of two rectangles given by origin and size; a negative extent becomes 0.
// When a size of either is not positive the result is empty and outOrigin is left as it was.
void IntersectRectOfSize(POINT* outOrigin, SIZE* outSize, const POINT* originA, const SIZE* sizeA,
                         const POINT* originB, const SIZE* sizeB);
