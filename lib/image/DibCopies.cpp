// The copies that move pixels between images or within one without resampling. Most have
// one body for both depths, parametrised by the pixel size; pixels are moved as bytes.
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// 1 for an 8-bit image, 3 for a 24-bit one, and 0 for an image with no depth.
int BytesPerPixel(const CDib& image) { return image.GetBitsPerPixel() / 8; }

// Copies between depths would read past the source's rows, so they are refused.
bool SameDepth(const CDib& target, const CDib* source) {
    // Depth 0 is refused, so two images without pixels never count as matching.
    return source && target.GetBitsPerPixel() != 0 && source->GetBitsPerPixel() == target.GetBitsPerPixel();
}

// The target index of a mirrored span: start + count - 1 - k, which lies inside the image once clipped.
int MirroredIndex(int start, int count, int k) {
    // 64-bit so the sum cannot overflow. With start 10 and count 4, k = 0..3 maps to 13..10.
    return static_cast<int>(std::int64_t{start} + count - 1 - k);
}

bool InRange(std::int64_t first, std::int64_t count, std::int64_t length) {
    // 64-bit so first + count cannot overflow int.
    return first >= 0 && first + count <= length;
}

enum class Orientation { Plain, FlipRows, MirrorColumns };

// Offsets into the requested rectangle that land inside both images, first inclusive and last
// exclusive.
struct ClippedCopy {
    CopySpan columns;
    CopySpan rows;
    // When empty, callers report success with nothing copied.
    bool IsEmpty() const { return columns.Length() <= 0 || rows.Length() <= 0; }
};

// The source columns and rows of a copy that land inside both images; nothing when the depths differ.
std::optional<ClippedCopy> ClipCopy(const CDib& target, int x, int y, int width, int height, const CDib* source,
                                    int sourceX, int sourceY, Orientation orientation) {
    if (!SameDepth(target, source)) return std::nullopt;
    const CSize size = target.GetSize();
    const CSize sourceSize = source->GetSize();
    // Each axis is clipped on its own; the flag marks the axis whose target order is reversed.
    return ClippedCopy{
        ClipCopySpan(x, size.cx, sourceX, sourceSize.cx, width, orientation == Orientation::MirrorColumns),
        ClipCopySpan(y, size.cy, sourceY, sourceSize.cy, height, orientation == Orientation::FlipRows)};
}

int CopyRectangle(CDib& target, int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY,
                  Orientation orientation) {
    const auto clipped = ClipCopy(target, x, y, width, height, source, sourceX, sourceY, orientation);
    // Returns 0 for differing depths and 1 for a copy clipped away entirely.
    if (!clipped) return 0;
    if (clipped->IsEmpty()) return 1;
    const CopySpan columns = clipped->columns;
    const CopySpan rows = clipped->rows;
    const auto bytes = static_cast<std::size_t>(BytesPerPixel(target));
    // Within one image a copy upward runs from the top row down, so no row is read after it was written.
    const bool downward = orientation == Orientation::Plain && source == &target && y > sourceY;
    for (int i = 0; i < rows.Length(); ++i) {
        // A downward copy takes the rows in reverse; rows.first 0 and last 3 give k = 2, 1, 0.
        const int k = downward ? rows.last - 1 - i : rows.first + i;
        // FlipRows puts offset k at y + height - 1 - k, so the rectangle's first source row lands
        // on its last target row.
        const int targetRow = orientation == Orientation::FlipRows ? MirroredIndex(y, height, k) : y + k;
        if (orientation == Orientation::MirrorColumns) {
            // Mirrored columns run backwards in the target, so they are copied one pixel at a
            // time.
            for (int c = columns.first; c < columns.last; ++c) {
                std::memcpy(target.GetPixelAddress(MirroredIndex(x, width, c), targetRow),
                            source->GetPixelAddress(sourceX + c, sourceY + k), bytes);
            }
        } else {
            // memmove handles a copy within one image whose source and target overlap along the
            // row.
            std::memmove(target.GetPixelAddress(x + columns.first, targetRow),
                         source->GetPixelAddress(sourceX + columns.first, sourceY + k),
                         static_cast<std::size_t>(columns.Length()) * bytes);
        }
    }
    return 1;
}

template <int kBytes>
int CopyTransparentPixels(CDib& target, int x, int y, int width, int height, const CDib* source, int sourceX,
                          int sourceY, const void* key) {
    const auto clipped = ClipCopy(target, x, y, width, height, source, sourceX, sourceY, Orientation::Plain);
    if (!clipped) return 0;
    if (clipped->IsEmpty()) return 1;
    // With a null key, pixels equal to the value-initialised kBlack are the ones skipped.
    static constexpr BYTE kBlack[kBytes] = {};
    const BYTE* skip = key ? static_cast<const BYTE*>(key) : kBlack;
    const CopySpan columns = clipped->columns;
    for (int row = clipped->rows.first; row < clipped->rows.last; ++row) {
        BYTE* to = target.GetPixelAddress(x + columns.first, y + row);
        const BYTE* from = source->GetPixelAddress(sourceX + columns.first, sourceY + row);
        for (int k = 0; k < columns.Length(); ++k, to += kBytes, from += kBytes) {
            // Pixels equal to the key leave the target as it was, and every other pixel is copied.
            if (std::memcmp(from, skip, kBytes) != 0) std::memcpy(to, from, kBytes);
        }
    }
    return 1;
}

// Checks both ends in 64 bits; the line is straight, so every point between them lies inside as
// well.
bool LineInside(const CDib& image, int x, int y, POINT step, int count) {
    const CSize size = image.GetSize();
    const std::int64_t lastX = x + std::int64_t{step.x} * (count - 1);
    const std::int64_t lastY = y + std::int64_t{step.y} * (count - 1);
    return std::min<std::int64_t>(x, lastX) >= 0 && std::max<std::int64_t>(x, lastX) < size.cx &&
           std::min<std::int64_t>(y, lastY) >= 0 && std::max<std::int64_t>(y, lastY) < size.cy;
}

// Copies count pixels along a source line into a target line, each moving by its own step;
// refused unless both lines lie wholly inside their images.
int CopyLine(CDib& target, int x, int y, POINT step, const CDib* source, int sourceX, int sourceY, POINT sourceStep,
             int count) {
    if (!SameDepth(target, source) || count < 1) return 0;
    // Nothing is clipped: a line reaching outside either image refuses the whole copy.
    if (!LineInside(target, x, y, step, count) || !LineInside(*source, sourceX, sourceY, sourceStep, count)) return 0;
    const auto bytes = static_cast<std::size_t>(BytesPerPixel(target));
    for (int k = 0; k < count; ++k) {
        std::memcpy(target.GetPixelAddress(x + step.x * k, y + step.y * k),
                    source->GetPixelAddress(sourceX + sourceStep.x * k, sourceY + sourceStep.y * k), bytes);
    }
    return 1;
}

int CopyRowToColumnPixels(CDib& target, int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                          int upward) {
    // The target moves along a column (+1 when upward, otherwise -1) while the source moves right
    // along a row.
    return CopyLine(target, x, y, {0, upward ? 1 : -1}, source, sourceX, sourceY, {1, 0}, count);
}

int CopyColumnToRowPixels(CDib& target, int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                          int rightward) {
    // The target moves along a row while the source moves up its column in y.
    return CopyLine(target, x, y, {rightward ? 1 : -1, 0}, source, sourceX, sourceY, {0, 1}, count);
}

// Each byte b of the span becomes (base - b) modulo 256.
int InvertPixels(CDib& image, int x, int y, int count, BYTE base) {
    const CSize size = image.GetSize();
    // The whole span must lie in one row of the image; nothing is clipped.
    if (count < 1 || !InRange(x, count, size.cx) || !InRange(y, 1, size.cy)) return 0;
    BYTE* pixel = image.GetPixelAddress(x, y);
    // Counted in bytes, so each 24-bit channel is inverted separately; count 2 gives 6 bytes.
    const int bytes = count * BytesPerPixel(image);
    // With base 215, index 10 becomes 205, and index 220 wraps to 251.
    for (int i = 0; i < bytes; ++i) pixel[i] = static_cast<BYTE>(base - pixel[i]);
    return 1;
}

int CopyPixelListPixels(CDib& target, int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                        const int* targetOffsets, const int* sourceOffsets) {
    if (!SameDepth(target, source)) return 0;
    // A count below 1 succeeds before the offset arrays are looked at.
    if (count < 1) return 1;
    if (!targetOffsets || !sourceOffsets) return 0;
    const CSize size = target.GetSize();
    const CSize sourceSize = source->GetSize();
    const auto bytes = static_cast<std::size_t>(BytesPerPixel(target));
    for (int i = 0; i < count; ++i) {
        // Each offset packs a column and a row, which OffsetColumn and OffsetRow unpack; the sums
        // are taken in 64 bits.
        const std::int64_t toX = std::int64_t{x} + OffsetColumn(targetOffsets[i]);
        const std::int64_t toY = std::int64_t{y} + OffsetRow(targetOffsets[i]);
        const std::int64_t fromX = std::int64_t{sourceX} + OffsetColumn(sourceOffsets[i]);
        const std::int64_t fromY = std::int64_t{sourceY} + OffsetRow(sourceOffsets[i]);
        // Pairs outside either image are skipped one by one, and the rest are still copied.
        if (!InRange(toX, 1, size.cx) || !InRange(toY, 1, size.cy) || !InRange(fromX, 1, sourceSize.cx) ||
            !InRange(fromY, 1, sourceSize.cy)) {
            continue;
        }
        std::memcpy(target.GetPixelAddress(static_cast<int>(toX), static_cast<int>(toY)),
                    source->GetPixelAddress(static_cast<int>(fromX), static_cast<int>(fromY)), bytes);
    }
    return 1;
}

}  // namespace

int CDib::Blt(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) {
    return CopyRectangle(*this, x, y, width, height, source, sourceX, sourceY, Orientation::Plain);
}

int CDib::FlipCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) {
    // Offset k of the source goes to target row y + height - 1 - k, turning the rectangle upside
    // down.
    return CopyRectangle(*this, x, y, width, height, source, sourceX, sourceY, Orientation::FlipRows);
}

// Overwrites the triangle at the named corner with the mirror image of the opposite triangle,
// across the diagonal that misses that corner; the diagonal itself stays. For size 3 with corner
// (x, y), pixel (x, y) takes (x+2, y+2), (x, y+1) takes (x+1, y+2) and (x+1, y) takes (x+2, y+1).
int CDib::MirrorDiagonal(int x, int y, int size, int cornerX, int cornerY) {
    const CSize imageSize = GetSize();
    // The whole square must lie inside the image; nothing is clipped.
    if (size < 1 || !InRange(x, size, imageSize.cx) || !InRange(y, size, imageSize.cy)) return 0;
    const int s = size - 1;
    const bool left = cornerX == x;
    const bool bottom = cornerY == y;
    // The corner must be one of the square's four corners; left and bottom record which one.
    if ((!left && cornerX != x + s) || (!bottom && cornerY != y + s)) return 0;
    // Column u of the square takes one row segment of the opposite triangle, read along the
    // diagonal's mirror; the segments read never overlap the ones written.
    for (int u = 0; u <= s; ++u) {
        // The column whose segment would be empty (u = s for the corners at x, u = 0 for those at
        // x + s) is skipped.
        if (left && bottom && u < s) {
            CopyRowToColumn(x + u, y + s - 1 - u, s - u, this, x + u + 1, y + s - u, 0);
        } else if (left && !bottom && u < s) {
            CopyRowToColumn(x + u, y + u + 1, s - u, this, x + u + 1, y + u, 1);
        } else if (!left && bottom && u > 0) {
            CopyRowToColumn(x + u, y, u, this, x, y + u, 1);
        } else if (!left && !bottom && u > 0) {
            CopyRowToColumn(x + u, y + s, u, this, x, y + s - u, 0);
        }
    }
    return 1;
}

int CDib8Bit::CopyTransparent(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY,
                              const void* key) {
    // The key is compared as one byte, a palette index; the 24-bit form compares three.
    return CopyTransparentPixels<1>(*this, x, y, width, height, source, sourceX, sourceY, key);
}

int CDib24Bit::CopyTransparent(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY,
                               const void* key) {
    return CopyTransparentPixels<3>(*this, x, y, width, height, source, sourceX, sourceY, key);
}

int CDib8Bit::CopyWhereMask(const CDib* source, const CDib* mask, const POINT* origin, int width, int height,
                            const BYTE* key) {
    const CSize size = GetSize();
    // Source and mask must both have this image's depth, one byte per pixel, and each mask byte is
    // compared with *key.
    if (!SameDepth(*this, source) || !SameDepth(*this, mask) || !origin || !key) return 0;
    if (!(source->GetSize() == size) || !(mask->GetSize() == size)) return 0;
    // The rectangle must lie inside the shared size; it is not clipped.
    if (!InRange(origin->x, width, size.cx) || !InRange(origin->y, height, size.cy)) return 0;
    for (int v = origin->y; v < origin->y + height; ++v) {
        BYTE* to = GetPixelAddress(origin->x, v);
        const BYTE* from = source->GetPixelAddress(origin->x, v);
        const BYTE* where = mask->GetPixelAddress(origin->x, v);
        for (int u = 0; u < width; ++u) {
            if (where[u] == *key) to[u] = from[u];
        }
    }
    return 1;
}

int CDib8Bit::ReplaceAllExcept(const BYTE* keep, const BYTE* value) {
    // Returns 0 only for a null pointer; otherwise every pixel not equal to *keep becomes *value.
    if (!keep || !value) return 0;
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) {
            if (row[x] != *keep) row[x] = *value;
        }
    }
    return 1;
}

int CDib8Bit::MirrorCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) {
    return CopyRectangle(*this, x, y, width, height, source, sourceX, sourceY, Orientation::MirrorColumns);
}

int CDib24Bit::MirrorCopy(int x, int y, int width, int height, const CDib* source, int sourceX, int sourceY) {
    return CopyRectangle(*this, x, y, width, height, source, sourceX, sourceY, Orientation::MirrorColumns);
}

int CDib8Bit::CopyRowToColumn(int x, int y, int count, const CDib* source, int sourceX, int sourceY, int upward) {
    return CopyRowToColumnPixels(*this, x, y, count, source, sourceX, sourceY, upward);
}

int CDib24Bit::CopyRowToColumn(int x, int y, int count, const CDib* source, int sourceX, int sourceY, int upward) {
    return CopyRowToColumnPixels(*this, x, y, count, source, sourceX, sourceY, upward);
}

int CDib8Bit::CopyColumnToRow(int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                              int rightward) {
    return CopyColumnToRowPixels(*this, x, y, count, source, sourceX, sourceY, rightward);
}

int CDib24Bit::CopyColumnToRow(int x, int y, int count, const CDib* source, int sourceX, int sourceY,
                               int rightward) {
    return CopyColumnToRowPixels(*this, x, y, count, source, sourceX, sourceY, rightward);
}

// The 8-bit base is 215 where the 24-bit one is 255, so index 0 becomes 215.
int CDib8Bit::InvertSpan(int x, int y, int count) { return InvertPixels(*this, x, y, count, 215); }

int CDib24Bit::InvertSpan(int x, int y, int count) { return InvertPixels(*this, x, y, count, 255); }

int CDib8Bit::CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                            const int* targetOffsets, const int* sourceOffsets) {
    return CopyPixelListPixels(*this, x, y, source, sourceX, sourceY, count, targetOffsets, sourceOffsets);
}

int CDib24Bit::CopyPixelList(int x, int y, const CDib* source, int sourceX, int sourceY, int count,
                             const int* targetOffsets, const int* sourceOffsets) {
    return CopyPixelListPixels(*this, x, y, source, sourceX, sourceY, count, targetOffsets, sourceOffsets);
}
