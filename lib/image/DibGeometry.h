#pragma once
// Small geometric rules shared by the copies, the triangle grid and the filters.

#include "platform/win/WinTypes.h"

// The pixel anchor of a triangle cell (x = column, y = row): 4 pixels a column, 7 a row;
// the anchor sits at the top of the cell when row + column is even.
void TriangleCellAnchor(POINT* out, const POINT* cell);

// origin.x <= x < origin.x + cx and origin.y <= y < origin.y + cy.
bool PointInRectOfSize(const POINT* point, const POINT* origin, const SIZE* size);

// The tent filter's weight: max(0, radius - |position - centre|).
int TentWeight(int centre, int position, int radius);
