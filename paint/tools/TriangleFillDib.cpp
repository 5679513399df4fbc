/*
 * Supplies the Triangle tool's pattern list and pattern-building hooks on top of the Bucket fill
 * pattern class, and paints a triangle from a built pattern. A caller builds the pattern with
 * CreatePattern, redraws a side pattern's ramp with SideSweep for the current corners, then calls
 * TriangleFill. TriangleFill marks the triangle in the work image with a key value and copies
 * pattern pixels into the target wherever that key lies.
 */
#include "paint/tools/TriangleFillDib.h"

#include <algorithm>

namespace {

// Ids run 1 to 19 in order. Ids 4 to 9 must stay the range kFirstSide..kLastSide that SideSweep
// picks by, and 18 must stay kErase that TransparentValue tests, so the header's enum and this
// table change together.
constexpr FillPattern kPatterns[] = {
    {1, "Solid", 1, FillPattern::Solid, 0},
    {2, "Gas", 8, FillPattern::Gas, 0},
    {3, "Noise", 6, FillPattern::Noise, 0},
    {4, "Side 1 Forward", 12, FillPattern::Side, 1},
    {5, "Side 2 Forward", 12, FillPattern::Side, 2},
    {6, "Side 3 Forward", 12, FillPattern::Side, 3},
    {7, "Side 1 Backward", 12, FillPattern::Side, 1},
    {8, "Side 2 Backward", 12, FillPattern::Side, 2},
    {9, "Side 3 Backward", 12, FillPattern::Side, 3},
    {10, "Weave 1", 24, FillPattern::Weave, 1},
    {11, "Weave 2", 24, FillPattern::Weave, 2},
    {12, "Weave 3", 24, FillPattern::Weave, 3},
    {13, "Weave 4", 24, FillPattern::Weave, 4},
    {14, "Weave 5", 24, FillPattern::Weave, 5},
    {15, "Weave 6", 24, FillPattern::Weave, 6},
    {16, "Weave 7", 24, FillPattern::Weave, 7},
    {17, "Weave 8", 24, FillPattern::Weave, 8},
    {18, "Background ( erase )", 1, FillPattern::Erase, 0},
    {19, "Image File", 1, FillPattern::ImageFile, 0},
};

constexpr BYTE kEraseTransparent = 128;
// Marks both the outline and the flood-filled inside in the work image. CopyWhereMask copies only
// where work holds it, and it differs from the cleared value 0 the box starts with.
constexpr BYTE kRegionKey = 200;

}  // namespace

CTriangleFillDib::CTriangleFillDib(int paletteEntries) : CBucketFillDib(paletteEntries) {}

CTriangleFillDib::~CTriangleFillDib() = default;

std::span<const FillPattern> CTriangleFillDib::Patterns() { return kPatterns; }

BYTE CTriangleFillDib::TransparentValue() const { return m_nFillPattern == kErase ? kEraseTransparent : 0; }

ZoomLimits CTriangleFillDib::ZoomRange() const { return ZoomRangeIn(Patterns()); }

int CTriangleFillDib::CreatePattern(int patternId, int width, int height, int colorPhase, int zoom,
                                    const std::filesystem::path& imagePath) {
    return CreateFromList(Patterns(), patternId, width, height, colorPhase, zoom, imagePath);
}

int SideSweep(CTriangleFillDib* pattern, int patternId, int colorPhase, int zoom, const POINT* p0, const POINT* p1,
              const POINT* p2) {
    if (!pattern || !CTriangleFillDib::IsSidePattern(patternId)) return 0;
    const auto phase = static_cast<BYTE>(std::clamp(colorPhase, 1, 255));
    // Side 1 is p0 p1, side 2 p1 p2, side 3 p2 p0; the sweep runs towards the third point.
    switch ((patternId - CTriangleFillDib::kFirstSide) % 3) {
    // Ids 4 and 7 give case 0, 5 and 8 give 1, 6 and 9 give 2, so a side's Forward and Backward
    // ids pass the same corner order: the side's two ends first, the opposite corner last.
    case 0: return LineSweep(pattern, patternId, phase, zoom, p0, p1, p2);
    case 1: return LineSweep(pattern, patternId, phase, zoom, p1, p2, p0);
    default: return LineSweep(pattern, patternId, phase, zoom, p2, p0, p1);
    }
}

int TriangleFill(const CTriangleFillDib* pattern, CDib8Bit* target, CDib8Bit* work, const POINT* p0,
                 const POINT* p1, const POINT* p2, RECT* changed) {
    if (!pattern || !target || !work || !p0 || !p1 || !p2 || pattern->IsEmpty()) return -1;
    const CSize size = pattern->GetSize();
    if (!(target->GetSize() == size) || !(work->GetSize() == size)) return -1;
    // The box holds the corners, grown by 2 on every side and clipped to the picture; bottom is
    // the smallest y and top the largest. E.g. corners at x 0, 10 and 5 in a 100-wide picture give
    // left 0 (−2 clipped) and right 12.
    const int left = std::max<int>(0, std::min({p0->x, p1->x, p2->x}) - 2);
    const int right = std::min<int>(size.cx - 1, std::max({p0->x, p1->x, p2->x}) + 2);
    const int bottom = std::max<int>(0, std::min({p0->y, p1->y, p2->y}) - 2);
    const int top = std::min<int>(size.cy - 1, std::max({p0->y, p1->y, p2->y}) + 2);
    if (left > right || bottom > top) return -1;
    const int boxWidth = right - left + 1;
    const int boxHeight = top - bottom + 1;

    const BYTE clear = 0;
    work->FillRectangle(left, bottom, boxWidth, boxHeight, &clear);
    work->DrawLine(p0->x, p0->y, p1->x, p1->y, 1, &kRegionKey);
    work->DrawLine(p1->x, p1->y, p2->x, p2->y, 1, &kRegionKey);
    work->DrawLine(p2->x, p2->y, p0->x, p0->y, 1, &kRegionKey);

    // An inner point whose neighbourhood the outline crosses: too thin to fill.
    const POINT inner{((p0->x + p1->x) / 2 + p2->x) / 2, ((p0->y + p1->y) / 2 + p2->y) / 2};
    // Every pixel of the 3×3 block around the inner point must still be 0 after the outline is
    // drawn. E.g. p0 (0,0), p1 (10,0), p2 (0,10) give inner ((5+0)/2, (0+10)/2) = (2,5), and the
    // block x 1..3, y 4..6 touches no edge.
    for (int y = inner.y - 1; y <= inner.y + 1; ++y) {
        for (int x = inner.x - 1; x <= inner.x + 1; ++x) {
            if (x >= 0 && y >= 0 && x < size.cx && y < size.cy && *work->GetPixelAddress(x, y) != 0) return -1;
        }
    }
    if (work->FloodFill(inner.x, inner.y, clear, kRegionKey) == 0) return -1;
    const POINT origin{left, bottom};
    // Only box pixels holding the key take the pattern's value, so the outline and the filled
    // inside are painted and the rest of the box keeps the picture.
    target->CopyWhereMask(pattern, work, &origin, boxWidth, boxHeight, &kRegionKey);
    if (changed) *changed = {left, bottom, right + 1, top + 1};
    return 0;
}
