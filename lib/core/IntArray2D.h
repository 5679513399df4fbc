#pragma once
// A two-dimensional array of ints in one zero-filled block, with a table of row addresses.
// Allocated once by its user; the blocks go with the object.

#include "platform/win/GlobalBlock.h"

#include <cstddef>

class CIntArray2D {
public:
    CIntArray2D() = default;
    virtual ~CIntArray2D() = default;
    CIntArray2D(const CIntArray2D&) = delete;
    CIntArray2D& operator=(const CIntArray2D&) = delete;

    // Row i at data + i x columns. -1 (the array stays empty) when already allocated, for a size
    // below 1, or when memory runs out.
    virtual int Alloc(int columns, int rows);

    bool IsAllocated() const { return m_pData != nullptr; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int* GetData() const { return m_pData; }
    // No range check: callers keep row in [0, rows).
    int* operator[](int row) const { return m_pRows[row]; }

protected:
    // Lays the rows out in groups of rowsPerGroup, each group starting groupInts ints after the
    // previous one: row i at int offset (i mod rowsPerGroup) x columns + (i / rowsPerGroup) x groupInts.
    int AllocGrouped(int columns, int rows, int rowsPerGroup, std::size_t groupInts);

private:
    int m_nColumns = 0;
    int m_nRows = 0;
    GlobalBlock m_hData;
    int* m_pData = nullptr;
    GlobalBlock m_hRowTable;
    int** m_pRows = nullptr;
};
