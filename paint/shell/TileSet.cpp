/*
 * Keeps the marked 64-pixel tiles twice: a flag per tile to skip duplicates, and a list in marking
 * order that GetTiles hands out and Clear walks. Mark rebuilds the grid whenever the picture size
 * changes; MarkSegment cuts a line into short pieces and marks each piece's box.
 */
#include "paint/shell/TileSet.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Rounds up: a 130-pixel side gives (130 + 63) / 64 = 3 tiles.
int TileCount(int side) { return (side + CTileSet::kTileSide - 1) / CTileSet::kTileSide; }

}  // namespace

void CTileSet::Mark(int width, int height, const RECT& area) {
    if (width <= 0 || height <= 0) return;
    if (!Fits(width, height)) {
        // Clear empties the list; the assign below then makes every flag false at the new size.
        Clear();
        m_width = width;
        m_height = height;
        m_isMarked.assign(static_cast<std::size_t>(TileCount(width)) * TileCount(height), false);
    }
    const int left = std::max(0, area.left);
    // With y counted from the bottom row, the RECT's top field holds the lower edge and its bottom
    // field the exclusive upper edge.
    const int bottom = std::max(0, area.top);
    const int right = std::min(width, area.right);
    const int top = std::min(height, area.bottom);
    if (left >= right || bottom >= top) return;
    const int columns = TileCount(width);
    // The edges are exclusive, hence the -1: an area from 0 to 64 marks row 0 only.
    for (int row = bottom / kTileSide; row <= (top - 1) / kTileSide; ++row) {
        for (int column = left / kTileSide; column <= (right - 1) / kTileSide; ++column) {
            const int tile = row * columns + column;
            if (m_isMarked[static_cast<std::size_t>(tile)]) continue;
            m_isMarked[static_cast<std::size_t>(tile)] = true;
            m_marked.push_back(tile);
        }
    }
}

void CTileSet::MarkSegment(int width, int height, POINT a, POINT b, int marginX, int marginY) {
    // Pieces no longer than half a tile, so that a long diagonal marks a band, not its box.
    const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    // A 100-pixel line makes (100 + 31) / 32 = 4 pieces of 25 pixels; a single point still makes
    // one piece.
    const int pieces = std::max(1, (length + kTileSide / 2 - 1) / (kTileSide / 2));
    for (int i = 0; i < pieces; ++i) {
        // Computed in long long so that dx * i cannot overflow int.
        const long long dx = b.x - a.x;
        const long long dy = b.y - a.y;
        const int x0 = a.x + static_cast<int>(dx * i / pieces);
        const int y0 = a.y + static_cast<int>(dy * i / pieces);
        const int x1 = a.x + static_cast<int>(dx * (i + 1) / pieces);
        const int y1 = a.y + static_cast<int>(dy * (i + 1) / pieces);
        Mark(width, height,
             RECT{std::min(x0, x1) - marginX, std::min(y0, y1) - marginY, std::max(x0, x1) + marginX + 1,
                  std::max(y0, y1) + marginY + 1});
    }
}

void CTileSet::Clear() {
    // Resets only the flags that were set, so clearing costs the number of marked tiles, not the
    // size of the grid.
    for (const int tile : m_marked) m_isMarked[static_cast<std::size_t>(tile)] = false;
    m_marked.clear();
}
