#pragma once
// An int array that caches integer radii: cell (column, row) holds the radius of (column, row)
// once computed, 0 before.

#include "lib/core/IntArray2D.h"

class CRadiusIntArray2D : public CIntArray2D {
public:
    // IntSqrt(column^2 + row^2), stored in the cell when the point lies inside the array.
    int ComputeRadius(int column, int row);
};
