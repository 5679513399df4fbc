#pragma once
// One state of the picture in the undo ring, kept as the fixed tiles of a CTileSet and shared
// with the state before it: a state owns only the tiles that differ from its neighbour's, so
// the ring's memory grows with what the strokes changed, not with the picture. Rows of tiles
// are shared too, so that storing a state costs what the stroke touched, not a table of the
// whole picture. A tile or row is never written once stored.

#include "paint/shell/TileSet.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <memory>
#include <vector>

class CDib8Bit;

class CUndoSnapshot {
public:
    // An empty state for a picture of the size; it holds no memory until it stores one.
    explicit CUndoSnapshot(SIZE size);

    // Stores the picture. With a previous state of the same size and a non-empty set of the
    // tiles that may have changed since it, every other tile is shared with that state and only
    // those are compared (and copied where they differ); otherwise every tile is copied. 0, or -1 when memory
    // ran out (the state is then empty).
    int Capture(const CDib8Bit& picture, const CUndoSnapshot* previous, const CTileSet* changed);
    // Writes the state into a picture of its size; -1 for another size or an empty state.
    // Given the state the picture holds outside the changed tiles (none changed when the set
    // names none), writes only those tiles and the ones where the two states differ.
    int Restore(CDib8Bit& picture, const CUndoSnapshot* shown = nullptr, const CTileSet* changed = nullptr) const;
    // Whether the picture holds this state in the changed tiles (in every tile when the set
    // names none).
    bool Matches(const CDib8Bit& picture, const CTileSet* changed) const;
    bool IsEmpty() const { return m_rows.empty(); }
    // Lets the tiles go; the state is empty.
    void Clear() { m_rows.clear(); }
    // The size of the picture stored, or of the one it was made for while empty.
    CSize GetSize() const { return CSize(m_width, m_height); }
    // Whether the two states hold the same tile memory at this tile index.
    bool SharesTile(const CUndoSnapshot& other, int tile) const;

private:
    using Tile = std::array<BYTE, static_cast<std::size_t>(CTileSet::kTileSide) * CTileSet::kTileSide>;
    using TileRow = std::vector<std::shared_ptr<const Tile>>;

    struct TileArea {
        int left;
        int bottom;
        int width;
        int height;
    };
    TileArea AreaOf(int tile) const;
    const std::shared_ptr<const Tile>& TileAt(int tile) const;
    // Whether the other state is of this size and holds tiles.
    bool SameShape(const CUndoSnapshot& other) const;
    bool TileMatches(const CDib8Bit& picture, int tile) const;
    std::shared_ptr<const Tile> CopyTile(const CDib8Bit& picture, int tile) const;
    void CopyTileInto(const CDib8Bit& picture, int tile, Tile& copy) const;
    void WriteTile(CDib8Bit& picture, int tile) const;

    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    std::vector<std::shared_ptr<const TileRow>> m_rows;
};
