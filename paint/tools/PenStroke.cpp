/*
 * Draws the Pen's strokes. StartPenColor sets the colour state, and DrawStroke walks a segment
 * point by point. At each point it hands the current index to StrokePlotter, which stamps the
 * brush or sets one pixel, and then advances the index along the palette. MakeBrush builds the
 * disc brush that thick strokes use. The index and its run count pass in and out of DrawStroke, so
 * successive segments of one stroke carry on the colour's walk. Index 0 erases, and the walk steps
 * over it.
 */
#include "paint/tools/PenStroke.h"

#include "lib/image/PackedDib.h"
#include "paint/tools/BlackHoleDib.h"
#include "paint/tools/SolDib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kFirstIndex = 1;
constexpr int kLastIndex = 255;
// The key skipped when the eraser brush is stamped, so only its disc reaches the target.
constexpr BYTE kEraseKey = CBlackHoleDib::kSurround;

// Stamps the brush, or sets one pixel, at each point of a stroke. The work image keeps the
// recoloured brush while the colour stays the same.
class StrokePlotter {
public:
    // The brush is used only when it is non-empty and the work image has its size; otherwise
    // m_brush stays null and Plot sets single pixels. Brushes from MakeBrush are 2r + 3 square, so
    // half = r + 1 is the exact centre, e.g. radius 4 gives 11 and 5.
    StrokePlotter(CDib8Bit* target, const CDib8Bit* brush, CDib8Bit* work) : m_target(target) {
        if (brush && work && !brush->IsEmpty() && brush->GetSize() == work->GetSize()) {
            m_brush = brush;
            m_work = work;
            m_halfX = brush->GetSize().cx / 2;
            m_halfY = brush->GetSize().cy / 2;
        }
    }

    void Plot(int x, int y, BYTE color) {
        if (!m_brush) {
            *m_target->GetPixelAddress(x, y) = color;
            return;
        }
        const CSize size = m_brush->GetSize();
        if (color == 0) {
            m_target->CopyTransparent(x - m_halfX, y - m_halfY, size.cx, size.cy, m_brush, 0, 0, &kEraseKey);
            return;
        }
        // The work image is rebuilt only when the index changes; m_prepared starts at -1, so the
        // first plot always rebuilds it. Shifting by color - centre gives the brush's centre the
        // stroke's index, e.g. centre 1 and color 40 shift by 39, within 1..255.
        if (color != m_prepared) {
            m_work->Blt(0, 0, size.cx, size.cy, m_brush, 0, 0);
            const int centre = *m_work->GetPixelAddress(m_halfX, m_halfY);
            m_work->ShiftIndices(color - centre, kFirstIndex, kLastIndex);
            m_prepared = color;
        }
        // The recoloured brush's index 0, the outside of its disc, is skipped, so the square
        // around the disc leaves the target unchanged.
        static constexpr BYTE kSkip = 0;
        m_target->CopyTransparent(x - m_halfX, y - m_halfY, size.cx, size.cy, m_work, 0, 0, &kSkip);
    }

private:
    CDib8Bit* m_target;
    const CDib8Bit* m_brush = nullptr;
    CDib8Bit* m_work = nullptr;
    int m_halfX = 0;
    int m_halfY = 0;
    int m_prepared = -1;
};

}  // namespace

// Backward starts one below the phase, 1 wrapping to 255, with step -1. Solid colour uses a run
// longer than any stroke, so the index never changes. The eraser keeps step 1, which the walk
// ignores at index 0.
PenColor StartPenColor(int phase, bool forward, int speed, bool solidColor, bool eraser) {
    PenColor pen;
    pen.pixelsPerColor = solidColor ? kSolidColorRun : speed;
    const int start = std::clamp(phase, kFirstIndex, kLastIndex);
    if (eraser) {
        pen.color = 0;
    } else if (forward) {
        pen.color = static_cast<BYTE>(start);
    } else {
        pen.step = -1;
        pen.color = static_cast<BYTE>(start == kFirstIndex ? kLastIndex : start - 1);
    }
    return pen;
}

void DrawStroke(CDib8Bit* target, int x0, int y0, int x1, int y1, BYTE* color, int pixelsPerColor, int colorStep,
                int* count, const CDib8Bit* brush, CDib8Bit* brushWork) {
    if (!target || target->IsEmpty() || !color) return;
    const CSize size = target->GetSize();
    // Ends outside the target are moved onto its edge, so a segment running outside is drawn to
    // the moved end and not cut short at the edge.
    x0 = std::clamp(x0, 0, size.cx - 1);
    x1 = std::clamp(x1, 0, size.cx - 1);
    y0 = std::clamp(y0, 0, size.cy - 1);
    y1 = std::clamp(y1, 0, size.cy - 1);
    StrokePlotter plotter(target, brush, brushWork);
    int c = *color;
    int run = count ? *count : 0;

    const auto advance = [&] {
        if (c == 0) return;
        // A run left longer by an earlier stroke ends at once rather than never.
        if (++run < pixelsPerColor) return;
        run = 0;
        // The double modulo keeps c in 0..255 for negative steps. c = 1 with step -1 gives 0,
        // replaced by 255; c = 255 with step 1 gives 0, replaced by 1.
        c = ((c + colorStep) % 256 + 256) % 256;
        if (c == 0) c = colorStep > 0 ? kFirstIndex : kLastIndex;
    };

    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // One pixel per step along the longer axis, the other rounded to the nearest.
    if (std::abs(dx) >= std::abs(dy)) {
        const int sx = dx < 0 ? -1 : 1;
        for (int k = 0;; ++k) {
            const int x = x0 + k * sx;
            // e is the exact offset on the short axis, rounded half up. Example: (0, 0) to (4, 1)
            // at k = 2 gives e = 0.5 and y = 1. dx is 0 only when both ends coincide, and a single
            // point is drawn.
            const double e = dx == 0 ? 0.0 : static_cast<double>(k) * sx * dy / dx;
            plotter.Plot(x, static_cast<int>(std::floor(y0 + e + 0.5)), static_cast<BYTE>(c));
            // The colour advances between points, not after the last one, so a segment of n steps
            // advances it n times.
            if (x == x1) break;
            advance();
        }
    } else {
        const int sy = dy < 0 ? -1 : 1;
        for (int k = 0;; ++k) {
            const int y = y0 + k * sy;
            // dy is never 0 here, since |dy| > |dx| >= 0.
            const double e = static_cast<double>(k) * sy * dx / dy;
            plotter.Plot(static_cast<int>(std::floor(x0 + e + 0.5)), y, static_cast<BYTE>(c));
            if (y == y1) break;
            advance();
        }
    }
    *color = static_cast<BYTE>(c);
    if (count) *count = run;
}

std::unique_ptr<CNovaDib> MakeBrush(int radius, bool exploding, bool fine, bool eraser, int paletteEntries) {
    // The square of 2r + 3 must fit within kMaxRows; radius 2 gives 7.
    if (radius < 2 || radius > (kMaxRows - 3) / 2) return nullptr;
    const int size = 2 * radius + 3;
    std::unique_ptr<CNovaDib> brush;
    int result = 0;
    if (eraser) {
        brush = std::make_unique<CBlackHoleDib>();
        result = brush->BuildStamp(size, 0, 1, 0, 1);
    } else {
        brush = std::make_unique<CSolDib>(paletteEntries);
        // Sol clamps the zoom into 1..12, so 10 and 3 both stand.
        result = brush->BuildStamp(size, 1, exploding ? 1 : 0, fine ? 10 : 3, 1);
    }
    // A refused palette, a failed build or a build with nothing drawn gives null; DrawStroke then
    // sets single pixels.
    if (result != 0 || !brush->IsBuilt()) return nullptr;
    return brush;
}
