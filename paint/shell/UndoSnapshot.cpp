/*
 * Stores and restores a picture as square tiles of kTileSide bytes per side, held by shared
 * pointers in rows that are shared as well. Capture either copies the whole picture into one
 * block, or starts from a same-size previous state's row table and replaces only the rows and
 * tiles whose pixels now differ. Restore and Matches use the same tile geometry from AreaOf. Where
 * another state is given, they compare tile pointers rather than pixels to skip what the two
 * states share. Tiles at the right and top edges keep the full kSide stride, but only their
 * covered part is copied or compared.
 */
#include "paint/shell/UndoSnapshot.h"

#include "lib/image/Dib8Bit.h"
#include "platform/win/HugePages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kSide = CTileSet::kTileSide;

// A set that names no tile says nothing of where the picture changed.
bool Marks(const CTileSet* changed, int width, int height) {
    // A null set, an empty set, or a set that does not fit the size all lead callers to a full
    // copy or a full comparison.
    return changed && !changed->IsEmpty() && changed->Fits(width, height);
}

}  // namespace

CUndoSnapshot::CUndoSnapshot(SIZE size)
    : m_width(std::max(0, size.cx)), m_height(std::max(0, size.cy)), m_columns((m_width + kSide - 1) / kSide) {}

CUndoSnapshot::TileArea CUndoSnapshot::AreaOf(int tile) const {
    // Tile indices run row by row: tile / m_columns is the row and tile % m_columns the column.
    // Edge tiles are clipped, so for a width of one and a half tiles the last column is half a
    // tile wide.
    const int left = tile % m_columns * kSide;
    const int bottom = tile / m_columns * kSide;
    return {left, bottom, std::min(kSide, m_width - left), std::min(kSide, m_height - bottom)};
}

// Checks no bounds: the index must be below the tile count and the state must hold tiles.
const std::shared_ptr<const CUndoSnapshot::Tile>& CUndoSnapshot::TileAt(int tile) const {
    return (*m_rows[static_cast<std::size_t>(tile / m_columns)])[static_cast<std::size_t>(tile % m_columns)];
}

bool CUndoSnapshot::SameShape(const CUndoSnapshot& other) const {
    return !other.IsEmpty() && other.m_width == m_width && other.m_height == m_height;
}

bool CUndoSnapshot::TileMatches(const CDib8Bit& picture, int tile) const {
    const TileArea area = AreaOf(tile);
    const BYTE* stored = TileAt(tile)->data();
    // Stored rows are kSide bytes apart whatever the clipped width, so only area.width bytes of
    // each row are compared.
    for (int y = 0; y < area.height; ++y) {
        if (std::memcmp(picture.GetPixelAddress(area.left, area.bottom + y), stored + y * kSide,
                        static_cast<std::size_t>(area.width)) != 0) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const CUndoSnapshot::Tile> CUndoSnapshot::CopyTile(const CDib8Bit& picture, int tile) const {
    auto copy = std::make_shared<Tile>();
    CopyTileInto(picture, tile, *copy);
    return copy;
}

void CUndoSnapshot::CopyTileInto(const CDib8Bit& picture, int tile, Tile& copy) const {
    const TileArea area = AreaOf(tile);
    for (int y = 0; y < area.height; ++y) {
        std::memcpy(copy.data() + y * kSide, picture.GetPixelAddress(area.left, area.bottom + y),
                    static_cast<std::size_t>(area.width));
    }
}

void CUndoSnapshot::WriteTile(CDib8Bit& picture, int tile) const {
    const TileArea area = AreaOf(tile);
    const BYTE* stored = TileAt(tile)->data();
    for (int y = 0; y < area.height; ++y) {
        std::memcpy(picture.GetPixelAddress(area.left, area.bottom + y), stored + y * kSide,
                    static_cast<std::size_t>(area.width));
    }
}

int CUndoSnapshot::Capture(const CDib8Bit& picture, const CUndoSnapshot* previous, const CTileSet* changed) {
    const CSize size = picture.GetSize();
    try {
        if (previous && previous != this && !previous->IsEmpty() && previous->m_width == size.cx &&
            previous->m_height == size.cy && Marks(changed, size.cx, size.cy)) {
            // Copying the previous state's table drops this slot's own old tiles.
            m_rows = previous->m_rows;
            m_width = previous->m_width;
            m_height = previous->m_height;
            m_columns = previous->m_columns;
            // A row is copied, once, when one of its tiles changed.
            std::vector<std::shared_ptr<TileRow>> copied(m_rows.size());
            for (const int tile : changed->GetTiles()) {
                // A tile marked as changed whose pixels still equal the previous state's keeps the
                // shared tile, so a marked but unchanged area stores nothing new.
                if (TileMatches(picture, tile)) continue;
                auto& row = copied[static_cast<std::size_t>(tile / m_columns)];
                if (!row) {
                    // The row is cloned from the table inherited from the previous state and then
                    // swapped into this state's table; the previous state's row is not written.
                    row = std::make_shared<TileRow>(*m_rows[static_cast<std::size_t>(tile / m_columns)]);
                    m_rows[static_cast<std::size_t>(tile / m_columns)] = row;
                }
                (*row)[static_cast<std::size_t>(tile % m_columns)] = CopyTile(picture, tile);
            }
            return 0;
        }
        // The full copy serves a first state, a change of size, or a missing or unusable set of
        // changed tiles.
        m_rows.clear();
        m_width = size.cx;
        m_height = size.cy;
        m_columns = (size.cx + kSide - 1) / kSide;
        const int rows = (size.cy + kSide - 1) / kSide;
        // A whole picture's tiles are one block, faulted in once by huge pages where possible;
        // the block goes when the last state sharing one of its tiles goes.
        const auto count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_columns);
        // make_shared_for_overwrite leaves the tiles uninitialised. CopyTileInto fills only each
        // tile's covered part, so edge tiles keep unset bytes past the picture, and no comparison
        // or write reads them.
        const std::shared_ptr<Tile[]> block = std::make_shared_for_overwrite<Tile[]>(count);
        AdviseHugePages(block.get(), count * sizeof(Tile));
        m_rows.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            auto tiles = std::make_shared<TileRow>();
            tiles->reserve(static_cast<std::size_t>(m_columns));
            for (int column = 0; column < m_columns; ++column) {
                const int tile = row * m_columns + column;
                Tile& copy = block[static_cast<std::size_t>(tile)];
                CopyTileInto(picture, tile, copy);
                // The aliasing constructor makes each pointer share ownership of the whole block
                // while pointing at one tile.
                tiles->push_back(std::shared_ptr<const Tile>(block, &copy));
            }
            m_rows.push_back(std::move(tiles));
        }
        return 0;
    } catch (const std::bad_alloc&) {
        m_rows.clear();
        return -1;
    }
}

int CUndoSnapshot::Restore(CDib8Bit& picture, const CUndoSnapshot* shown, const CTileSet* changed) const {
    // An empty state, or a picture of another size, is left unwritten.
    if (IsEmpty() || picture.GetSize() != CSize(m_width, m_height)) return -1;
    const int count = m_columns * static_cast<int>(m_rows.size());
    // The shortcut applies only when shown holds tiles of the same size and the set is null, empty
    // or fits. A set that does not fit the size falls back to writing every tile.
    const bool known = shown && SameShape(*shown) && (!changed || changed->IsEmpty() || changed->Fits(m_width, m_height));
    if (!known) {
        for (int tile = 0; tile < count; ++tile) WriteTile(picture, tile);
        return 0;
    }
    // Equal row pointers mean the whole row is shared and can be skipped. Otherwise tile pointers
    // are compared one by one; pixels are never examined.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] == shown->m_rows[row]) continue;
        for (int column = 0; column < m_columns; ++column) {
            const int tile = static_cast<int>(row) * m_columns + column;
            if (TileAt(tile) != shown->TileAt(tile)) WriteTile(picture, tile);
        }
    }
    // Tiles the picture changed since shown can differ from it even where both states share the
    // tile, so those are written as well.
    if (changed) {
        for (const int tile : changed->GetTiles()) {
            // Tiles that differ between the states were written above.
            if (TileAt(tile) == shown->TileAt(tile)) WriteTile(picture, tile);
        }
    }
    return 0;
}

// Gives false, not -1, for an empty state or a size mismatch. With a usable set only the listed
// tiles are compared; otherwise every tile is.
bool CUndoSnapshot::Matches(const CDib8Bit& picture, const CTileSet* changed) const {
    if (IsEmpty() || picture.GetSize() != CSize(m_width, m_height)) return false;
    if (Marks(changed, m_width, m_height)) {
        return std::all_of(changed->GetTiles().begin(), changed->GetTiles().end(),
                           [&](int tile) { return TileMatches(picture, tile); });
    }
    const int count = m_columns * static_cast<int>(m_rows.size());
    for (int tile = 0; tile < count; ++tile) {
        if (!TileMatches(picture, tile)) return false;
    }
    return true;
}

// Checks its bounds, unlike TileAt, and compares pointers only. Two states holding equal pixels in
// separately copied tiles therefore do not count as sharing.
bool CUndoSnapshot::SharesTile(const CUndoSnapshot& other, int tile) const {
    const int count = m_columns * static_cast<int>(m_rows.size());
    return tile >= 0 && tile < count && SameShape(other) && TileAt(tile) == other.TileAt(tile);
}
