#include "lib/image/DibGeometry.h"

#include <algorithm>
#include <cstdlib>

void TriangleCellAnchor(POINT* out, const POINT* cell) {
    out->x = 4 * cell->x + 3;
    out->y = ((cell->y + cell->x) & 1) != 0 ? 7 * cell->y : 7 * cell->y + 6;
}

bool PointInRectOfSize(const POINT* point, const POINT* origin, const SIZE* size) {
    return origin->x <= point->x && point->x < origin->x + size->cx && origin->y <= point->y &&
           point->y < origin->y + size->cy;
}

int TentWeight(int centre, int position, int radius) { return std::max(0, radius - std::abs(position - centre)); }
