/*
 * Computes the integer radius through IntSqrt and fills the cache cell when the point fits.
 */
#include "lib/core/RadiusIntArray2D.h"

#include "lib/core/IntegerTables.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int CRadiusIntArray2D::ComputeRadius(int column, int row) {
    const std::int64_t squared = std::int64_t{column} * column + std::int64_t{row} * row;
    // The squared length is summed in 64 bits and clamped to INT_MAX before the root.
    const int radius = IntSqrt(static_cast<int>(std::min<std::int64_t>(squared, std::numeric_limits<int>::max())));
    if (IsAllocated() && column >= 0 && row >= 0 && column < GetColumns() && row < GetRows()) {
        (*this)[row][column] = radius;
    }
    return radius;
}
