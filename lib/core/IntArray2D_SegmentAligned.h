#pragma once
// An int array whose rows never straddle a 64 KB boundary: each group of rows that fits
// one segment fills it from its start, and the tail of each segment stays unused.

#include "lib/core/IntArray2D.h"

class CIntArray2D_SegmentAligned : public CIntArray2D {
public:
    static constexpr int kSegmentInts = 65536 / static_cast<int>(sizeof(int));

    // -1 also for a row wider than a segment.
    int Alloc(int columns, int rows) override;
};
