/*
 * Builds the Pen's preview by drawing into this image with the Pen's own stroke code: a diagonal,
 * or a spiral of short segments going out from the centre. Both public builds go through Build.
 * Build records the settings, starts the image, and shares one colour state and one brush across
 * every segment, so the colour walks on without a break. Only BuildPenStamp shows a wait cursor,
 * clears the image to the transparent value first and honours the options.
 */
#include "paint/tools/SquiggleDib.h"

#include "paint/tools/PenStroke.h"
#include "platform/mfc/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// What the spiral grows by when the screen reports no resolution, which would never end it.
constexpr int kFallbackDotsPerInch = 96;
constexpr double kThetaStep = 0.0628;
constexpr double kTurn = 6.28;

}  // namespace

CSquiggleDib::CSquiggleDib(int paletteEntries, int dotsPerInch)
    : CNovaDib(paletteEntries), m_nDotsPerInch(dotsPerInch) {}

CSquiggleDib::~CSquiggleDib() = default;

// The eraser draws index 0, so its stamp is cleared to 128 instead, and pasting skips 128 while
// keeping the erased pixels.
BYTE CSquiggleDib::TransparentValue() const { return m_bEraser != 0 ? 128 : 0; }

int CSquiggleDib::BuildPenStamp(int size, int colorPhaseAngle, int forward, int speed, int brushRadius,
                                int straightLine, int solidColor, int eraser) {
    const CWaitCursor wait;
    m_bStraightLine = straightLine;
    m_bSolidColor = solidColor;
    m_bEraser = eraser;
    return Build(size, colorPhaseAngle, forward, speed, brushRadius,
                 {straightLine != 0, solidColor != 0, eraser != 0}, true);
}

int CSquiggleDib::BuildStamp(int size, int colorPhaseAngle, int forward, int speed, int brushRadius) {
    return Build(size, colorPhaseAngle, forward, speed, brushRadius, {false, false, false}, false);
}

int CSquiggleDib::Build(int size, int colorPhaseAngle, int forward, int speed, int brushRadius, Options options,
                        bool fill) {
    const ZoomLimits range = ZoomRange();
    m_bExploding = forward;
    m_nZoomFactor = std::clamp(speed, range.min, range.max);
    // The phase is clamped before StartPenColor, and the speed into 1..30.
    m_nColorPhaseAngle = std::clamp(colorPhaseAngle, 1, 255);
    m_nExtraParam = brushRadius;
    bool draw = false;
    if (const int result = StartBuild(size, PaletteRefused(1), true, &draw); result != 0 || !draw) return result;

    // Rows times row bytes, so any row padding is cleared too.
    if (fill) std::memset(m_pBits, TransparentValue(), static_cast<std::size_t>(GetRowBytes()) * size);
    PenColor pen = StartPenColor(m_nColorPhaseAngle, forward != 0, m_nZoomFactor, options.solidColor, options.eraser);
    std::unique_ptr<CNovaDib> brush;
    std::unique_ptr<CDib> work;
    // MakeBrush refuses radii below 2 and returns null on failure. StrokePlotter uses the brush
    // only with a work image of its size, and otherwise sets single pixels.
    if (brushRadius > 1) {
        brush = MakeBrush(brushRadius, true, true, options.eraser, PaletteEntries());
        if (brush) work = brush->CreateCompatible(0, 0);
    }
    // The colour and count go by address, so each segment continues where the last left off.
    const auto stroke = [&](int x0, int y0, int x1, int y1) {
        DrawStroke(this, x0, y0, x1, y1, &pen.color, pen.pixelsPerColor, pen.step, &pen.count, brush.get(),
                   static_cast<CDib8Bit*>(work.get()));
    };

    if (options.straightLine) {
        // Held within the stamp's size, which the stroke's clamping makes no different.
        const auto margin = static_cast<int>(std::clamp<std::int64_t>(3LL * brushRadius, -size, size));
        // Example: size 100 and radius 5 give a margin of 15 and the diagonal (15, 15) to (85,
        // 85).
        stroke(margin, margin, size - margin, size - margin);
        return 0;
    }
    // A spiral of 100 steps a turn whose radius grows one logical inch a turn, out to half the stamp.
    const int half = size / 2;
    const double dpi = m_nDotsPerInch > 0 ? m_nDotsPerInch : kFallbackDotsPerInch;
    POINT previous{half, half};
    double theta = 0.0;
    double rho = 0.0;
    do {
        theta += kThetaStep;
        // After n steps rho is dpi x n / 100. At 96 dpi it grows by 0.96 per step, and for a size
        // of 200 the spiral stops after step 105, at rho = 100.8. The loop always draws at least
        // one segment. Points past the edge are clamped by DrawStroke.
        rho = dpi * theta / kTurn;
        const POINT next{half + static_cast<int>(std::floor(std::cos(theta) * rho + 0.5)),
                         half + static_cast<int>(std::floor(std::sin(theta) * rho + 0.5))};
        stroke(previous.x, previous.y, next.x, next.y);
        previous = next;
    } while (half > rho);
    return 0;
}
