#include "paint/shell/UndoSnapshot.h"

#include "lib/image/Dib8Bit.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kSide = CTileSet::kTileSide;

// A set that names no tile says nothing of where the picture changed.
bool Marks(const CTileSet* changed, int width, int height) {
    return changed && !changed->IsEmpty() && changed->Fits(width, height);
}

}  // namespace

CUndoSnapshot::CUndoSnapshot(SIZE size)
    : m_width(std::max(0, size.cx)), m_height(std::max(0, size.cy)), m_columns((m_width + kSide - 1) / kSide) {}

CUndoSnapshot::TileArea CUndoSnapshot::AreaOf(int tile) const {
    const int left = tile % m_columns * kSide;
    const int bottom = tile / m_columns * kSide;
    return {left, bottom, std::min(kSide, m_width - left), std::min(kSide, m_height - bottom)};
}

bool CUndoSnapshot::TileMatches(const CDib8Bit& picture, int tile) const {
    const TileArea area = AreaOf(tile);
    const BYTE* stored = m_tiles[static_cast<std::size_t>(tile)]->data();
    for (int y = 0; y < area.height; ++y) {
        if (std::memcmp(picture.GetPixelAddress(area.left, area.bottom + y), stored + y * kSide,
                        static_cast<std::size_t>(area.width)) != 0) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const CUndoSnapshot::Tile> CUndoSnapshot::CopyTile(const CDib8Bit& picture, int tile) const {
    const TileArea area = AreaOf(tile);
    auto copy = std::make_shared<Tile>();
    for (int y = 0; y < area.height; ++y) {
        std::memcpy(copy->data() + y * kSide, picture.GetPixelAddress(area.left, area.bottom + y),
                    static_cast<std::size_t>(area.width));
    }
    return copy;
}

int CUndoSnapshot::Capture(const CDib8Bit& picture, const CUndoSnapshot* previous, const CTileSet* changed) {
    const CSize size = picture.GetSize();
    try {
        if (previous && previous != this && !previous->IsEmpty() && previous->m_width == size.cx &&
            previous->m_height == size.cy && Marks(changed, size.cx, size.cy)) {
            // Copying the previous state's table drops this slot's own old tiles.
            m_tiles = previous->m_tiles;
            m_width = previous->m_width;
            m_height = previous->m_height;
            m_columns = previous->m_columns;
            for (const int tile : changed->GetTiles()) {
                if (!TileMatches(picture, tile)) m_tiles[static_cast<std::size_t>(tile)] = CopyTile(picture, tile);
            }
            return 0;
        }
        m_tiles.clear();
        m_width = size.cx;
        m_height = size.cy;
        m_columns = (size.cx + kSide - 1) / kSide;
        const int count = m_columns * ((size.cy + kSide - 1) / kSide);
        m_tiles.reserve(static_cast<std::size_t>(count));
        for (int tile = 0; tile < count; ++tile) m_tiles.push_back(CopyTile(picture, tile));
        return 0;
    } catch (const std::bad_alloc&) {
        m_tiles.clear();
        return -1;
    }
}

int CUndoSnapshot::Restore(CDib8Bit& picture) const {
    if (IsEmpty() || picture.GetSize() != CSize(m_width, m_height)) return -1;
    for (int tile = 0; tile < static_cast<int>(m_tiles.size()); ++tile) {
        const TileArea area = AreaOf(tile);
        const BYTE* stored = m_tiles[static_cast<std::size_t>(tile)]->data();
        for (int y = 0; y < area.height; ++y) {
            std::memcpy(picture.GetPixelAddress(area.left, area.bottom + y), stored + y * kSide,
                        static_cast<std::size_t>(area.width));
        }
    }
    return 0;
}

bool CUndoSnapshot::Matches(const CDib8Bit& picture, const CTileSet* changed) const {
    if (IsEmpty() || picture.GetSize() != CSize(m_width, m_height)) return false;
    if (Marks(changed, m_width, m_height)) {
        return std::all_of(changed->GetTiles().begin(), changed->GetTiles().end(),
                           [&](int tile) { return TileMatches(picture, tile); });
    }
    for (int tile = 0; tile < static_cast<int>(m_tiles.size()); ++tile) {
        if (!TileMatches(picture, tile)) return false;
    }
    return true;
}

bool CUndoSnapshot::SharesTile(const CUndoSnapshot& other, int tile) const {
    const auto index = static_cast<std::size_t>(tile);
    return index < m_tiles.size() && index < other.m_tiles.size() && m_tiles[index] == other.m_tiles[index];
}
