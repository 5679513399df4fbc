/*
 * Builds the data block and the row table, then points every row into the data. Alloc is the case
 * of one group holding all rows, so there row i lands at i x columns.
 */
#include "lib/core/IntArray2D.h"

#include <limits>

int CIntArray2D::Alloc(int columns, int rows) {
    if (columns < 1 || rows < 1) return -1;
    return AllocGrouped(columns, rows, rows, static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
}

int CIntArray2D::AllocGrouped(int columns, int rows, int rowsPerGroup, std::size_t groupInts) {
    if (IsAllocated() || columns < 1 || rows < 1 || rowsPerGroup < 1) return -1;
    const auto fullGroups = static_cast<std::size_t>(rows / rowsPerGroup);
    const auto lastRows = static_cast<std::size_t>(rows % rowsPerGroup);
    const auto width = static_cast<std::size_t>(columns);
    // Each of the two parts of the size is kept at or below limit ints, so their sum times
    // sizeof(int) cannot overflow size_t.
    const std::size_t limit = std::numeric_limits<std::size_t>::max() / sizeof(int) / 2;
    if ((fullGroups != 0 && groupInts > limit / fullGroups) || lastRows * width > limit) return -1;
    GlobalBlock data = GlobalBlock::Allocate((fullGroups * groupInts + lastRows * width) * sizeof(int));
    GlobalBlock rowTable = GlobalBlock::Allocate(static_cast<std::size_t>(rows) * sizeof(int*));
    // Members are set only after both blocks exist, so a failed allocation leaves the array
    // unallocated and a later Alloc may retry.
    if (!data || !rowTable) return -1;
    m_hData = std::move(data);
    m_hRowTable = std::move(rowTable);
    m_pData = reinterpret_cast<int*>(m_hData.Lock());
    m_pRows = reinterpret_cast<int**>(m_hRowTable.Lock());
    for (int i = 0; i < rows; ++i) {
        m_pRows[i] = m_pData + static_cast<std::size_t>(i % rowsPerGroup) * width +
                     static_cast<std::size_t>(i / rowsPerGroup) * groupInts;
    }
    m_nColumns = columns;
    m_nRows = rows;
    return 0;
}
