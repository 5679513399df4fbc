/*
 * Builds, copies and outlines a square 8-bit stamp image. A build begins with StartBuild, which
 * makes a blank square and decides whether to draw; BuildStamp then clamps the zoom and hands a
 * disc limit and a band key to BuildBands. FillBySymmetry writes each row outward from the centre
 * column, using DiscHalfWidth to find where the disc ends. CircleAt derives one circle from the
 * image size, and the outline, the cursor and the hit test all use it.
 */
#include "paint/tools/NovaDib.h"

#include "lib/image/PackedDib.h"

#include "platform/mfc/DC.h"
#include "platform/mfc/WaitCursor.h"
#include "platform/win/MulDiv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// BuildStamp clamps zoom factors into this range, so 14 becomes 10.
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 10;

}  // namespace

CNovaDib::CNovaDib(int paletteEntries) : m_nPaletteEntries(paletteEntries) {}

CNovaDib::~CNovaDib() = default;

std::unique_ptr<CDib> CNovaDib::Clone() const { return CloneStamp(); }

std::unique_ptr<CNovaDib> CNovaDib::CloneStamp() const {
    LOGPALETTE palette{};
    const bool hasPalette = GetPalette(&palette) == 0;
    auto copy = std::make_unique<CNovaDib>(m_nPaletteEntries);
    const CSize size = GetSize();
    // A copy whose blank image cannot be made is null. The build values are copied after the
    // pixels so the copy reports the same built state.
    if (copy->CreateBlank(size.cx, size.cy, hasPalette ? &palette : nullptr) != 0) return nullptr;
    copy->Blt(0, 0, size.cx, size.cy, this, 0, 0);
    copy->m_nColorPhaseAngle = m_nColorPhaseAngle;
    copy->m_bExploding = m_bExploding;
    copy->m_nZoomFactor = m_nZoomFactor;
    copy->m_nExtraParam = m_nExtraParam;
    copy->m_bBuilt = m_bBuilt;
    return copy;
}

int CNovaDib::CreateBlank(int width, int height, const LOGPALETTE* palette) {
    return CreateDib(width, height, kDefaultPelsPerMeter, kDefaultPelsPerMeter, palette);
}

bool CNovaDib::PaletteRefused(int minEntries) const {
    const int n = m_nPaletteEntries;
    // Zero entries never refuse; any other count must lie between minEntries and the maximum. With
    // a minimum of 16, eight entries are refused.
    return n != 0 && (n < minEntries || n > kMaxPaletteEntries);
}

int CNovaDib::StartBuild(int size, bool refused, bool needsDocument, bool* draw) {
    // The stamp is marked unbuilt and *draw is cleared before any return, so a refused or failed
    // start never leaves the caller drawing. A refused start returns -1 and a failed creation
    // returns CreateBlank's result.
    m_bBuilt = false;
    *draw = false;
    if (refused) return -1;
    if (const int result = CreateBlank(size, size, nullptr); result != 0) return result;
    *draw = !needsDocument || m_nPaletteEntries != 0;
    m_bBuilt = *draw;
    return 0;
}

// Bands of equal |dx| x |dy| inside the disc, whose pixels have an integer root of d^2 up to r.
int CNovaDib::BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int extraParam) {
    const CWaitCursor wait;
    m_nExtraParam = extraParam;
    return BuildBands(
        size, colorPhaseAngle, exploding, std::clamp(zoomFactor, kMinZoom, kMaxZoom),
        [](int r) { return static_cast<std::int64_t>(r + 1) * (r + 1) - 1; }, [](int ax, int ay) { return ax * ay; });
}

int CNovaDib::Radius() const {
    if (IsEmpty()) return 2;
    // For size 9 this gives 3; for size 4 it gives 1, which is raised to 2.
    return std::max(2, GetSize().cx / 2 - 1);
}

int CNovaDib::DiscHalfWidth(std::int64_t limit, int ay) {
    const std::int64_t rest = limit - static_cast<std::int64_t>(ay) * ay;
    if (rest < 0) return -1;
    // The two loops correct the double's rounding so s is exactly the floor root. For limit 15 and
    // ay 2, rest is 11 and s is 3.
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(rest)));
    while (s * s > rest) --s;
    while ((s + 1) * (s + 1) <= rest) ++s;
    return static_cast<int>(std::min<std::int64_t>(s, INT32_MAX));
}

void CNovaDib::FillBySymmetry(std::int64_t limit, BYTE outside,
                              const std::function<void(int ay, int reach, BYTE* values)>& rowValues) {
    const int size = GetSize().cx;
    const int half = size / 2;
    // The values are indexed by distance from the centre column, from 0 to half.
    std::vector<BYTE> values(static_cast<std::size_t>(half) + 1);
    // Rows half + ay and half - ay are alike: each is worked out once.
    for (int ay = 0; ay <= half; ++ay) {
        const int up = half + ay;
        const int down = half - ay;
        // For an even size, the last row half+half falls outside the image, so that pass writes
        // row 0 instead. For size 8, ay 4 gives up 8 and down 0.
        BYTE* row = GetPixelAddress(0, up < size ? up : down);
        std::memset(row, outside, static_cast<std::size_t>(size));
        // Capping reach at half keeps every column index inside the row.
        const int reach = std::min(DiscHalfWidth(limit, ay), half);
        if (reach >= 0) {
            rowValues(ay, reach, values.data());
            for (int c = half; c <= std::min(size - 1, half + reach); ++c) row[c] = values[c - half];
            for (int c = half - 1; c >= half - reach; --c) row[c] = values[half - c];
        }
        // The finished row is mirrored only when both rows exist and differ.
        if (ay > 0 && up < size) std::memcpy(GetPixelAddress(0, down), row, static_cast<std::size_t>(size));
    }
}

CNovaDib::RunIndexer::RunIndexer(int colorPhaseAngle, int m, bool exploding)
    : m_nRuns(m), m_dInverse(1.0 / m), m_bExploding(exploding) {
    const std::int64_t p = static_cast<std::int64_t>(colorPhaseAngle) - 1;
    const std::int64_t shift = (exploding ? p : -p) % m;
    // A phase of 1 gives offset 0. Otherwise the sign follows the direction and the result is
    // wrapped into 0..m-1: phase 0, m 4, exploding gives -1, then 3.
    m_nOffset = static_cast<int>(shift < 0 ? shift + m : shift);
}

CNovaDib::Circle CNovaDib::CircleAt(const POINT* origin) const {
    const CSize size = IsEmpty() ? CSize{} : GetSize();
    Circle circle{};
    circle.r = Radius();
    circle.cx = origin->x + size.cx / 2;
    // Odd heights round the centre down-screen: height 9 puts cy at origin.y+5. The bounds sit one
    // row above the centre.
    circle.cy = origin->y + size.cy - size.cy / 2;
    circle.bounds = {circle.cx - circle.r, circle.cy - circle.r - 1, circle.cx + circle.r + 1, circle.cy + circle.r};
    return circle;
}

// A black pen 3 pixels wide over a hollow shape, inverting what lies under it.
void CNovaDib::DrawCircle(CDC* dc, const Circle& circle, bool withCross) {
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    CPen* previousPen = dc->SelectObject(&pen);
    CBrush* previousBrush = dc->SelectObject(CBrush::Stock(NULL_BRUSH));
    // R2_NOT inverts what lies under the pen, so drawing the same circle twice restores it.
    const int previousMode = dc->SetROP2(R2_NOT);
    const RECT& b = circle.bounds;
    dc->Ellipse(b.left, b.top, b.right, b.bottom);
    if (withCross) {
        const int cx = circle.cx;
        const int cy = circle.cy;
        const int r = circle.r;
        // 707/1000 stands for cos 45 degrees, so the diagonals end on the circle: r=10 gives k=7.
        const int k = MulDiv(r, 707, 1000);
        const auto line = [dc](int x0, int y0, int x1, int y1) {
            dc->MoveTo(x0, y0);
            dc->LineTo(x1, y1);
        };
        line(cx - r, cy - 1, cx + r + 1, cy - 1);
        line(cx, cy - r - 1, cx, cy + r);
        line(cx - k, cy - 1 - k, cx + k, cy - 1 + k);
        line(cx + k, cy - 1 - k, cx - k, cy - 1 + k);
    }
    dc->SetROP2(previousMode);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

void CNovaDib::DrawOutline(CDC* dc, const POINT* origin) const { DrawCircle(dc, CircleAt(origin), false); }

void CNovaDib::DrawCursor(CDC* dc, const POINT* origin) const { DrawCircle(dc, CircleAt(origin), true); }

bool CNovaDib::HitTest(const POINT* origin, const POINT* point) const {
    const Circle circle = CircleAt(origin);
    const RECT& b = circle.bounds;
    if (point->x < b.left || point->x >= b.right || point->y < b.top || point->y >= b.bottom) return false;
    const int k = MulDiv(circle.r, 707, 1000);
    if (point->x >= circle.cx - k && point->x < circle.cx + k + 1 && point->y >= circle.cy - k - 1 &&
        point->y < circle.cy + k) {
        return true;
    }
    // Within the radius by its integer root: below the next whole radius squared.
    const std::int64_t dx = point->x - circle.cx;
    // Adding one matches the drawn circle's one-row upward shift. For r=3, dx=2 and dy=3 give 13,
    // which is below 16, so the point is inside.
    const std::int64_t dy = point->y - circle.cy + 1;
    const std::int64_t next = circle.r + 1;
    return dx * dx + dy * dy < next * next;
}
