/*
 * Groups kSegmentInts / columns rows into each segment-sized stretch of ints.
 */
#include "lib/core/IntArray2D_SegmentAligned.h"

int CIntArray2D_SegmentAligned::Alloc(int columns, int rows) {
    if (columns < 1 || columns > kSegmentInts) return -1;
    return AllocGrouped(columns, rows, kSegmentInts / columns, kSegmentInts);
}
