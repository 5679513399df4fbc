// Copies between triangles of the triangle cell grid: straight walks over the offset tables.
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibGeometry.h"
#include "lib/image/TriangleTables.h"

#include <cstdint>

namespace {

// Parity of column plus row picks a cell's orientation: an odd sum takes the Down tables and an
// even sum the Up tables. The mask also gives 1 for negative odd values.
bool Odd(std::int64_t value) { return (value & 1) != 0; }

// Whether a triangle of `size` cells fits the sizes the tables were built for; none fits before.
bool SizeBuilt(int size) { return size >= 1 && size <= TriangleTablesSizeLimit(); }

// This is the pixel count handed to CopyPixelList for a triangle of size cells; for example, size
// 2 gives 28 x 4 = 112 entries of each offset table.
int PixelsOf(int size) { return 28 * size * size; }

// The cell is narrowed to LONG, and TriangleCellAnchor supplies the pixel that the offset tables
// are measured from.
POINT AnchorOf(std::int64_t column, std::int64_t row) {
    const POINT cell{static_cast<LONG>(column), static_cast<LONG>(row)};
    POINT anchor;
    TriangleCellAnchor(&anchor, &cell);
    return anchor;
}

// Both cells are turned into anchors, then CopyPixelList walks the two offset tables in step; its
// result is returned unchanged.
int CopyThroughLists(CDib& target, std::int64_t dstColumn, std::int64_t dstRow, const CDib* source,
                     std::int64_t srcColumn, std::int64_t srcRow, int size, TriangleTable targetList,
                     TriangleTable sourceList) {
    const POINT to = AnchorOf(dstColumn, dstRow);
    const POINT from = AnchorOf(srcColumn, srcRow);
    return target.CopyPixelList(to.x, to.y, source, from.x, from.y, PixelsOf(size), TriangleOffsets(targetList),
                                TriangleOffsets(sourceList));
}

// A triangle of s cells at column c spans columns c-s+1 to c+s-1. Odd-sum cells reach down over
// rows r to r+s-1, even-sum cells up over rows r-s+1 to r, and source and destination must share
// parity. Example: s 2 at cell (5, 4) is even, so columns 4 to 6 and rows 3 to 4 must exist in
// both grids. Any failed check returns 0 before a pixel moves.
int CopyTriangle(CDib& target, int a, int b, int s, const CDib* source, int c, int r) {
    if (!source || !SizeBuilt(s)) return 0;
    const CSize sourceGrid = source->GetTriangleGridSize();
    const CSize grid = target.GetTriangleGridSize();
    // 64 bits: the cells come from callers and may lie anywhere.
    const std::int64_t srcColumn = c, srcRow = r, dstColumn = a, dstRow = b;
    if (srcColumn - s + 1 < 0 || srcColumn + s - 1 > sourceGrid.cx - 1 || dstColumn - s + 1 < 0 ||
        dstColumn + s - 1 > grid.cx - 1) {
        return 0;
    }
    if (Odd(srcColumn + srcRow)) {
        if (!Odd(dstColumn + dstRow) || srcRow < 0 || dstRow < 0 || srcRow + s - 1 > sourceGrid.cy - 1 ||
            dstRow + s - 1 > grid.cy - 1) {
            return 0;
        }
        return CopyThroughLists(target, a, b, source, c, r, s, TriangleTable::Down, TriangleTable::Down);
    }
    if (Odd(dstColumn + dstRow) || srcRow > sourceGrid.cy - 1 || srcRow - s + 1 < 0 || dstRow - s + 1 < 0 ||
        dstRow > grid.cy - 1) {
        return 0;
    }
    return CopyThroughLists(target, a, b, source, c, r, s, TriangleTable::Up, TriangleTable::Up);
}

}  // namespace

int CDib8Bit::CopyTriangleCell(int dstColumn, int dstRow, int size, const CDib* source, int srcColumn, int srcRow) {
    return CopyTriangle(*this, dstColumn, dstRow, size, source, srcColumn, srcRow);
}

int CDib24Bit::CopyTriangleCell(int dstColumn, int dstRow, int size, const CDib* source, int srcColumn,
                                int srcRow) {
    return CopyTriangle(*this, dstColumn, dstRow, size, source, srcColumn, srcRow);
}

// Columns c-s to c+s must lie inside the source grid, and a-s to a+s inside this image's grid.
// Reading starts s columns to the left, or to the right when otherSide is set. The reflected
// tables then map that triangle onto one of the opposite orientation, read from row r+s-1 or
// r-s+1.
int CDib::CopyTriangleCellReflected(int dstColumn, int dstRow, const CDib* source, int srcColumn, int srcRow, int size,
                                    bool otherSide) {
    if (!source || !SizeBuilt(size)) return 0;
    const std::int64_t s = size;
    const std::int64_t a = dstColumn, b = dstRow, c = srcColumn, r = srcRow;
    const CSize sourceGrid = source->GetTriangleGridSize();
    const CSize grid = GetTriangleGridSize();
    if (c + s > sourceGrid.cx - 1 || c - s < 0 || a + s > grid.cx - 1 || a - s < 0) return 0;
    const std::int64_t readColumn = otherSide ? c + s : c - s;
    if (Odd(c + r)) {
        // A down-pointing source fills an up-pointing destination.
        if (Odd(a + b) || r <= 0 || r + s - 1 >= sourceGrid.cy - 1 || b >= grid.cy - 1 || b - s < 0) return 0;
        return CopyThroughLists(*this, a, b, source, readColumn, r + s - 1, size, TriangleTable::Up,
                                otherSide ? TriangleTable::UpLeftReflected : TriangleTable::UpRightReflected);
    }
    if (!Odd(a + b) || r >= sourceGrid.cy - 1 || r - s + 1 <= 0 || b <= 0 || b + s > grid.cy - 1) return 0;
    return CopyThroughLists(*this, a, b, source, readColumn, r - s + 1, size, TriangleTable::Down,
                            otherSide ? TriangleTable::DownLeftReflected : TriangleTable::DownRightReflected);
}
