/*
 * Draws the fill patterns of the Bucket and Triangle tools into an 8-bit image of the fill's size.
 * Each pattern is chosen by id from a table that also gives its largest zoom. CreateFromList
 * clamps zoom and phase, creates the image, resets the random bytes and dispatches through Draw to
 * one drawer per kind. DrawOnDib then copies the pattern into a target only inside the background
 * region flood-filled from a point. LineSweep draws the line-by-line ramps of the Flow patterns,
 * and ZoomCopy enlarges the Weave mask.
 */
#include "paint/tools/BucketFillDib.h"

#include "lib/core/IntegerTables.h"
#include "lib/image/PackedDib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Find takes the first entry with a given id, so ids must be unique. The third value is the
// largest zoom ZoomRangeIn allows; the last is the FlowOf direction or the Weave variant.
constexpr FillPattern kPatterns[] = {
    {1, "Solid", 1, FillPattern::Solid, 0},
    {2, "Gas", 8, FillPattern::Gas, 0},
    {3, "Noise", 6, FillPattern::Noise, 0},
    {4, "Flow South to North", 12, FillPattern::Flow, 4},
    {5, "Flow Southwest to Northeast", 12, FillPattern::Flow, 5},
    {6, "Flow West to East", 12, FillPattern::Flow, 6},
    {7, "Flow Northwest to Southeast", 12, FillPattern::Flow, 7},
    {8, "Flow North to South", 12, FillPattern::Flow, 8},
    {9, "Flow Northeast to Southwest", 12, FillPattern::Flow, 9},
    {10, "Flow East to West", 12, FillPattern::Flow, 10},
    {11, "Flow Southeast to Northwest", 12, FillPattern::Flow, 11},
    {12, "Weave 1", 24, FillPattern::Weave, 1},
    {13, "Weave 2", 24, FillPattern::Weave, 2},
    {14, "Weave 3", 24, FillPattern::Weave, 3},
    {15, "Weave 4", 24, FillPattern::Weave, 4},
    {16, "Weave 5", 24, FillPattern::Weave, 5},
    {17, "Weave 6", 24, FillPattern::Weave, 6},
    {18, "Weave 7", 24, FillPattern::Weave, 7},
    {19, "Weave 8", 24, FillPattern::Weave, 8},
    {20, "Image File", 1, FillPattern::ImageFile, 0},
};

// The largest zoom for an id not in the list.
constexpr int kUnlistedMaxZoom = 12;
// Mode 4 lies in LineSweep's range 4 to 6, so every Flow ramp ascends.
constexpr int kFlowMode = 4;
constexpr BYTE kGasThreshold = 9;  // v <= 9 - z becomes a dot
constexpr BYTE kNoisePad = 52;
// In the work copy, the key marks the flood-filled pixels and kOutsideRegion marks every pixel
// that was not background. The fill cannot cross those pixels, and the key appears nowhere outside
// the region.
constexpr BYTE kRegionKey = 200;
constexpr BYTE kOutsideRegion = 128;

// The next colour of a ramp within 1..255.
BYTE RampStep(BYTE color, bool ascending) {
    // Ramps skip index 0, the background: ascending from 255 gives 1, and descending from 1 gives
    // 255.
    if (ascending) return color == 255 ? 1 : static_cast<BYTE>(color + 1);
    return color == 1 ? 255 : static_cast<BYTE>(color - 1);
}

// The colour before the phase, where descending ramps start.
BYTE BeforePhase(int phase) { return phase == 1 ? 255 : static_cast<BYTE>(phase - 1); }

// The Flow patterns' sweep: from the line p0 p1 towards p2, across the whole picture.
struct FlowSweep {
    POINT p0, p1, p2;
};

// p0 and p1 fix the start line and p2 the corner it sweeps towards. Flow 4 starts on the row y = 0
// and sweeps to (w, h); flow 6 starts on the column x = 0. The default covers 11 and any other
// value.
FlowSweep FlowOf(int flow, int w, int h) {
    switch (flow) {
    case 4: return {{0, 0}, {1, 0}, {w, h}};
    case 5: return {{0, 0}, {1, -1}, {w, h}};
    case 6: return {{0, 0}, {0, 1}, {w, h}};
    case 7: return {{0, h - 1}, {1, h}, {w, 0}};
    case 8: return {{0, h - 1}, {1, h - 1}, {w, 0}};
    case 9: return {{w - 1, h - 1}, {w, h - 2}, {0, 0}};
    case 10: return {{w - 1, 0}, {w - 1, 1}, {0, h}};
    default: return {{w - 1, 0}, {w, 1}, {0, h}};
    }
}

const FillPattern* Find(std::span<const FillPattern> patterns, int patternId) {
    const auto found = std::find_if(patterns.begin(), patterns.end(),
                                    [patternId](const FillPattern& pattern) { return pattern.id == patternId; });
    return found != patterns.end() ? &*found : nullptr;
}

}  // namespace

CBucketFillDib::CBucketFillDib(int paletteEntries) : CNovaDib(paletteEntries) {}

CBucketFillDib::~CBucketFillDib() = default;

std::span<const FillPattern> CBucketFillDib::Patterns() { return kPatterns; }

ZoomLimits CBucketFillDib::ZoomRange() const { return ZoomRangeIn(Patterns()); }

ZoomLimits CBucketFillDib::ZoomRangeIn(std::span<const FillPattern> patterns) const {
    const FillPattern* pattern = Find(patterns, m_nFillPattern);
    return {1, pattern ? pattern->maxZoom : kUnlistedMaxZoom};
}

int CBucketFillDib::CreatePattern(int patternId, int width, int height, int colorPhase, int zoom,
                                  const std::filesystem::path& imagePath) {
    return CreateFromList(Patterns(), patternId, width, height, colorPhase, zoom, imagePath);
}

int CBucketFillDib::CreateFromList(std::span<const FillPattern> patterns, int patternId, int width, int height,
                                   int colorPhase, int zoom, const std::filesystem::path& imagePath) {
    // Marked unbuilt first, so a failure at any later step leaves it unbuilt.
    SetBuilt(false);
    m_nFillPattern = patternId;
    const ZoomLimits range = ZoomRangeIn(patterns);
    // Weave asked for zoom 30 gets 24; an unlisted id is held to 1..12.
    m_nZoomFactor = std::clamp(zoom, range.min, range.max);
    m_nColorPhaseAngle = std::clamp(colorPhase, 1, 255);
    if (const int result = CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr); result != 0) {
        return result;
    }
    // Without a document there is no palette to draw for: the pattern stays blank.
    if (PaletteEntries() == 0) return 0;
    // Every pattern starts the random bytes afresh, so that it comes out the same each time.
    ResetRandom();
    const FillPattern* pattern = Find(patterns, patternId);
    // An unknown id returns -1 after the image has been created.
    const int result = pattern ? Draw(*pattern, imagePath) : -1;
    // Side counts as built even though Draw returns -1 for it. Erase and Side have no entry in
    // kPatterns, so only another list can reach them.
    SetBuilt(result == 0 || (pattern && pattern->kind == FillPattern::Side));
    return result;
}

int CBucketFillDib::Draw(const FillPattern& pattern, const std::filesystem::path& imagePath) {
    switch (pattern.kind) {
    // The phase is the colour index: phase 37 fills every pixel with 37.
    case FillPattern::Solid: DrawSolid(static_cast<BYTE>(m_nColorPhaseAngle)); return 0;
    case FillPattern::Gas: return DrawGas();
    case FillPattern::Noise: return DrawNoise();
    case FillPattern::Flow: {
        const CSize size = GetSize();
        const FlowSweep flow = FlowOf(pattern.variant, size.cx, size.cy);
        return LineSweep(this, kFlowMode, static_cast<BYTE>(m_nColorPhaseAngle), m_nZoomFactor, &flow.p0, &flow.p1,
                         &flow.p2);
    }
    case FillPattern::Weave: return DrawWeave(pattern.variant);
    case FillPattern::Erase: DrawSolid(0); return 0;
    case FillPattern::ImageFile: return DrawImageFile(imagePath);
    case FillPattern::Side: return -1;  // drawn for each triangle by its sweep
    }
    return -1;
}

void CBucketFillDib::DrawSolid(BYTE value) {
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) std::memset(GetPixelAddress(0, y), value, static_cast<std::size_t>(size.cx));
}

// Treats pixel memory as one run of rows stride bytes apart and lays the random table over it with
// its period, carrying the offset across rows. With a period of 100 and a stride of 64, row 1
// takes bytes 64 to 99 and then 0 to 27.
bool CBucketFillDib::CopyRandomBytes() {
    const BYTE* random = GetRandomTable();
    const std::size_t period = std::min(GetRandomTableSize(), kRandomTableBytes);
    // Without a table, the callers return -1.
    if (!random || period == 0) return false;
    const auto stride = static_cast<std::size_t>(GetRowBytes());
    const CSize size = GetSize();
    std::size_t offset = 0;  // of the row's first byte in the run of pixel memory
    for (int y = 0; y < size.cy; ++y, offset += stride) {
        BYTE* row = GetPixelAddress(0, y);
        for (std::size_t done = 0; done < stride;) {
            const std::size_t at = (offset + done) % period;
            const std::size_t count = std::min(stride - done, period - at);
            std::memcpy(row + done, random + at, count);
            done += count;
        }
    }
    return true;
}

void CBucketFillDib::ShiftByPhase() {
    // Calls ShiftIndices with phase - 1 over 1..255; phase 1 keeps the colours as drawn.
    if (m_nColorPhaseAngle != 1) ShiftIndices(m_nColorPhaseAngle - 1, 1, 255);
}

int CBucketFillDib::DrawGas() {
    if (!CopyRandomBytes()) return -1;
    // About 9 - z dots in 104: the random bytes run from 1 to 104.
    BYTE table[256];
    // The threshold falls with zoom: zoom 1 makes bytes 0 to 8 dots, zoom 8 only bytes 0 and 1.
    for (int v = 0; v < 256; ++v) table[v] = v <= kGasThreshold - m_nZoomFactor ? 1 : 0;
    LOGPALETTE palette{};
    GetPalette(&palette);
    if (const int result = RemapWithPalette(table, &palette); result != 0) return result;
    ShiftByPhase();
    return 0;
}

int CBucketFillDib::DrawNoise() {
    if (!CopyRandomBytes()) return -1;
    // Boxes of 32, 16, 8, 4 and 2 pixels for zooms 1 to 5; zoom 6 keeps the raw noise.
    if (m_nZoomFactor < 6) BoxBlur(64 >> m_nZoomFactor, kNoisePad);
    ShiftByPhase();
    return 0;
}

int CBucketFillDib::DrawWeave(int variant) {
    // Variants 1, 2, 5 and 6 start at random colours, 5 to 8 use the mask, and even variants step
    // every z pixels instead of every pixel. Variant 4, for example, has fixed starts, no mask and
    // a step of z.
    const bool randomStart = variant == 1 || variant == 2 || variant == 5 || variant == 6;
    const bool masked = variant >= 5;
    const int z = m_nZoomFactor;
    const int step = variant % 2 == 0 ? z : 1;
    const BYTE phase = static_cast<BYTE>(m_nColorPhaseAngle);
    const CSize size = GetSize();
    const auto startColor = [&](bool ascending) -> BYTE {
        if (randomStart) return static_cast<BYTE>(RandomInRange(1, 255));
        return ascending ? phase : BeforePhase(phase);
    };

    // The 8 x 8 WeaveMask, enlarged z times, is tiled from (0, 0). Mask pixels of 1 later take the
    // row ramp, pixels of 0 the column ramp, and any other value stays.
    if (masked) {
        CDib8Bit mask;
        CDib8Bit tile;
        if (mask.CreateDib(8, 8, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr) != 0 ||
            tile.CreateDib(8 * z, 8 * z, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr) != 0) {
            return -1;
        }
        for (int y = 0; y < 8; ++y) std::memcpy(mask.GetPixelAddress(0, y), WeaveMask[y], 8);
        ZoomCopy(&tile, &mask, z);
        for (int y = 0; y < size.cy; y += 8 * z) {
            for (int x = 0; x < size.cx; x += 8 * z) Blt(x, y, 8 * z, 8 * z, &tile, 0, 0);
        }
    }

    // Rows in bands of z, the first ascending: each row of a band ramps from the band's start,
    // a step every `step` pixels.
    std::vector<BYTE> ramp(static_cast<std::size_t>(size.cx));
    // With z = 3, rows 0 to 2 ascend and rows 3 to 5 descend.
    for (int band = 0; band * z < size.cy; ++band) {
        const bool ascending = band % 2 == 0;
        BYTE color = startColor(ascending);
        for (int x = 0; x < size.cx; ++x) {
            ramp[static_cast<std::size_t>(x)] = color;
            // With a step of 3, the colour changes after x = 2, 5, 8 and so on.
            if ((x + 1) % step == 0) color = RampStep(color, ascending);
        }
        for (int y = band * z; y < std::min(size.cy, (band + 1) * z); ++y) {
            BYTE* row = GetPixelAddress(0, y);
            if (!masked) {
                std::memcpy(row, ramp.data(), ramp.size());
                continue;
            }
            for (int x = 0; x < size.cx; ++x) {
                if (row[x] == 1) row[x] = ramp[static_cast<std::size_t>(x)];
            }
        }
    }

    // Columns in bands of z with their own starts, stepping every `step` rows: over the even cells
    // of a z x z checkerboard, or over the mask's holes. Kept per column and walked row by row.
    std::vector<BYTE> column(static_cast<std::size_t>(size.cx));
    std::vector<bool> columnAscends(static_cast<std::size_t>(size.cx));
    for (int band = 0; band * z < size.cx; ++band) {
        const bool ascending = band % 2 == 0;
        const BYTE color = startColor(ascending);
        for (int x = band * z; x < std::min(size.cx, (band + 1) * z); ++x) {
            column[static_cast<std::size_t>(x)] = color;
            columnAscends[static_cast<std::size_t>(x)] = ascending;
        }
    }
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) {
            // The checkerboard cells are z wide: with z = 2, pixel (2, 0) falls in cell (1, 0),
            // which is odd, so it keeps the row ramp.
            const bool write = masked ? row[x] == 0 : (x / z + y / z) % 2 == 0;
            if (write) row[x] = column[static_cast<std::size_t>(x)];
        }
        // Every column steps together after each `step` rows, each in its own direction.
        if ((y + 1) % step == 0) {
            for (int x = 0; x < size.cx; ++x) {
                column[static_cast<std::size_t>(x)] =
                    RampStep(column[static_cast<std::size_t>(x)], columnAscends[static_cast<std::size_t>(x)]);
            }
        }
    }
    // Fixed starts already begin at the phase, so only random starts are shifted.
    if (randomStart) ShiftByPhase();
    return 0;
}

int CBucketFillDib::DrawImageFile(const std::filesystem::path& imagePath) {
    CDib8Bit tile;
    // A load failure is returned as it is, and this image is left unwritten.
    if (const int result = tile.LoadImageFile(imagePath); result != 0) return result;
    const CSize tileSize = tile.GetSize();
    if (tileSize.cx < 1 || tileSize.cy < 1) return -1;
    // Tiles placed from the top-left corner of the picture, the file's palette ignored: row y takes
    // the tile's row (y - H) mod th, column x its column x mod tw.
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        // The double modulo keeps the index non-negative: with H = 10 and th = 4, y = 0 gives (-2
        // + 4) % 4 = 2.
        const int tileRow = ((y - size.cy) % tileSize.cy + tileSize.cy) % tileSize.cy;
        const BYTE* from = tile.GetPixelAddress(0, tileRow);
        BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; x += tileSize.cx) {
            // The last copy in a row is clipped: a width of 10 with a tile 4 wide copies 4, 4 and
            // 2 bytes.
            std::memcpy(row + x, from, static_cast<std::size_t>(std::min(tileSize.cx, size.cx - x)));
        }
    }
    ShiftByPhase();
    return 0;
}

int CBucketFillDib::DrawOnDib(CDib8Bit* target, CDib8Bit* work, const POINT* point, RECT* changed) const {
    // The target, the work image and the pattern must all be the same size. The work image
    // receives a copy of the target, so its earlier contents are lost.
    if (!target || !work || !point || IsEmpty()) return -1;
    const CSize size = GetSize();
    if (!(target->GetSize() == size) || !(work->GetSize() == size)) return -1;
    work->Blt(0, 0, size.cx, size.cy, target, 0, 0);
    const BYTE background = 0;
    work->ReplaceAllExcept(&background, &kOutsideRegion);
    RECT region{};
    // A FloodFill result of 0 gives -1 and leaves the target unwritten.
    if (work->FloodFill(point->x, point->y, background, kRegionKey, &region) == 0) return -1;
    // Nothing outside the region holds the key: the copy needs to look no further.
    const POINT origin{region.left, region.top};
    // Uses the region's right - left and bottom - top as its extent; changed receives that same
    // rectangle.
    target->CopyWhereMask(this, work, &origin, region.right - region.left, region.bottom - region.top, &kRegionKey);
    if (changed) *changed = region;
    return 0;
}

int LineSweep(CDib8Bit* image, int mode, BYTE phase, int linesPerColour, const POINT* p0, const POINT* p1,
              const POINT* p2) {
    // Only modes 4 to 9 are accepted: 4 to 6 ascend and 7 to 9 descend. A phase of 0 is treated as
    // 1.
    if (!image || !p0 || !p1 || !p2 || mode < 4 || mode > 9) return -1;
    // Two equal points give no line to sweep from.
    const double dx = static_cast<double>(p1->x) - p0->x;
    const double dy = static_cast<double>(p1->y) - p0->y;
    if (dx == 0 && dy == 0) return -1;
    const bool ascending = mode <= 6;
    const BYTE first = phase == 0 ? 1 : phase;
    BYTE color = ascending ? first : BeforePhase(first);

    // A flat side sweeps in y, a steep one in x, towards p2 and two lines beyond it.
    const bool flat = std::fabs(dx) > std::fabs(dy);
    // across is where the extended start line meets p2's x for a flat line, or p2's y for a steep
    // one. For flow 4 at 100 x 50, across is 0 and reached is 50, so lines = floor(50.5) + 2 = 52,
    // and k draws 53 lines at y = 0 to 52.
    const double across = flat ? (p2->x - p0->x) * dy / dx + p0->y : (p2->y - p0->y) * dx / dy + p0->x;
    const double reached = flat ? p2->y : p2->x;
    const int direction = reached > across ? 1 : -1;
    const double lines = std::floor(std::fabs(reached - across) + 0.5) + 2;
    // A sweep shorter than about one and a half lines returns -1.
    if (lines <= 3) return -1;

    const CSize size = image->GetSize();
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{std::min({p0->x, p1->x, p2->x})} - 2);
    const std::int64_t right = std::min<std::int64_t>(size.cx - 1, std::int64_t{std::max({p0->x, p1->x, p2->x})} + 2);
    const std::int64_t low = std::max<std::int64_t>(0, std::int64_t{std::min({p0->y, p1->y, p2->y})} - 2);
    const std::int64_t high = std::min<std::int64_t>(size.cy - 1, std::int64_t{std::max({p0->y, p1->y, p2->y})} + 2);
    // The clip box is the three points grown by 2 and held to the image. In the 100 x 50 example
    // it spans x 0 to 99 and y 0 to 49, so lines beyond row 49 draw nothing.
    if (left > right || low > high) return 0;  // nothing of the box in the picture
    const int perColour = std::max(1, linesPerColour);
    const auto count = static_cast<std::int64_t>(lines);
    for (std::int64_t k = 0; k <= count; ++k) {
        const auto shift = static_cast<LONG>(k * direction);
        const LONG sx = flat ? 0 : shift;
        const LONG sy = flat ? shift : 0;
        image->DrawLineClipped(p0->x + sx, p0->y + sy, p1->x + sx, p1->y + sy, static_cast<int>(left),
                               static_cast<int>(low), static_cast<int>(right - left + 1),
                               static_cast<int>(high - low + 1), &color);
        // linesPerColour is the zoom: at zoom 12 the colour changes after every 12 lines.
        if ((k + 1) % perColour == 0) color = RampStep(color, ascending);
    }
    return 0;
}

// Each source pixel becomes a zoom x zoom square at (j * zoom, i * zoom). The target must be at
// least zoom times the source in each dimension: an 8 x 8 mask at zoom 3 needs 24 x 24. Anything
// beyond that is left as it was.
int ZoomCopy(CDib8Bit* dst, const CDib8Bit* src, int zoom) {
    if (!dst || !src || zoom < 1 || src->IsEmpty()) return -1;
    const CSize from = src->GetSize();
    const CSize to = dst->GetSize();
    if (to.cx / zoom < from.cx || to.cy / zoom < from.cy) return -1;
    for (int i = 0; i < from.cy; ++i) {
        for (int j = 0; j < from.cx; ++j) dst->FillRectangle(j * zoom, i * zoom, zoom, zoom, src->GetPixelAddress(j, i));
    }
    return 0;
}
