#pragma once
// The tiles of a picture that may have changed since its last undo state: the view marks what
// each stroke and stamp touches, so that storing the state compares and copies only those.

#include "platform/win/WinTypes.h"

#include <vector>

class CTileSet {
public:
    // Square tiles of this side, counted from the picture's bottom-left corner.
    static constexpr int kTileSide = 64;

    // Marks the tiles of a width x height picture that the area touches (x from the left, y
    // from the bottom row, right and top exclusive); clipped to the picture. A set marked
    // for another size forgets its marks first.
    void Mark(int width, int height, const RECT& area);
    // Marks the band of tiles along a line from a to b, widened by the margins on each side.
    void MarkSegment(int width, int height, POINT a, POINT b, int marginX, int marginY);
    void Clear();
    bool IsEmpty() const { return m_marked.empty(); }
    // Whether the set was marked for a picture of this size.
    bool Fits(int width, int height) const { return width == m_width && height == m_height; }
    // Marked tiles in marking order, each once: row * columns + column.
    const std::vector<int>& GetTiles() const { return m_marked; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<bool> m_isMarked;
    std::vector<int> m_marked;
};
