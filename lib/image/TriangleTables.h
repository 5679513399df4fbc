#pragma once
// The pixel-offset tables of the triangle cell grid: the pixels of the largest triangle of cells,
// pointing up or down, and the same pixels reflected over either slanted side. Built only
// when asked for (some 31 MB at the full size) and shared by every image until freed.
// An offset holds a signed 16-bit row in its high half and a signed 16-bit column in its low half.

#include <cstddef>

inline constexpr int kTriangleSizeLimit = 214;

enum class TriangleTable {
    Up,                  // the up-pointing triangle, cell row by cell row from its apex down
    Down,                // the same rows mirrored vertically
    UpRightReflected,    // each pixel of Up reflected over the triangle's right side
    UpLeftReflected,     // ... over its left side
    DownLeftReflected,   // each pixel of Down reflected over its left side
    DownRightReflected,  // ... over its right side
};

// Builds the six tables for triangles of 1 to sizeLimit cells a side, replacing tables built
// before; nonzero when all six exist. On failure nothing is left built.
int BuildTriangleTables(int sizeLimit = kTriangleSizeLimit);
void FreeTriangleTables();

// The size limit of the tables built, 0 while there are none.
int TriangleTablesSizeLimit();
// The first entry of a table, null while there are none; a triangle of size s uses the
// first 28 s x s entries.
const int* TriangleOffsets(TriangleTable table);
// Entries a table holds: 28 x (sizeLimit + 2)².
std::size_t TriangleTableEntries();
