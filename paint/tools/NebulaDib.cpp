#include "paint/tools/NebulaDib.h"

#include "lib/core/IntegerTables.h"
#include "platform/mfc/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxFade = 99;
// The mean of the noise bytes (1..104), which the blur takes as the value beyond the edge.
constexpr int kMeanNoise = 53;
// The noise takes the indices up to 104; the ramp above it has the rest but one.
constexpr int kRampReserve = 106;

// The stamp is not blurred at the largest zoom; below it each step halves the box from 32.
constexpr int kSharpZoom = 6;

// The ramp's constants for a disc of radius r in a palette of n entries: its length, the inner
// disc's squared radius q, the divisor k of the squared distance beyond it and the value s at its edge.
struct Ramp {
    int length;
    std::int64_t r2;
    std::int64_t q;
    std::int64_t k;
    std::int64_t s;

    Ramp(int r, int n)
        : length(n - kRampReserve), r2(static_cast<std::int64_t>(r) * r), q(r2 / 4), k(r2 / (length - 1) + 1),
          s(q / k) {}
};

// 30000 times the distance of (a, b) from the centre, through the hypot table.
int ScaledDistance(const int* hypot, int a, int b) {
    if (a < b) std::swap(a, b);
    if (a >= kHypotBase) return 1;
    if (a == 0) return 0;
    return a * hypot[b * kHypotBase / a];
}

}  // namespace

CNebulaDib::CNebulaDib(int paletteEntries) : CNovaDib(paletteEntries) {}

CNebulaDib::~CNebulaDib() = default;

int CNebulaDib::Radius() const {
    if (IsEmpty()) return 2;
    return std::max(2, GetSize().cx / 2 - 5);
}

int CNebulaDib::BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int extraParam) {
    const CWaitCursor wait;
    const ZoomLimits range = ZoomRange();
    m_nColorPhaseAngle = colorPhaseAngle;
    m_bExploding = exploding;
    m_nZoomFactor = std::clamp(zoomFactor, range.min, range.max);
    m_nExtraParam = std::clamp(extraParam, 0, kMaxFade);
    m_pBaseStamp.reset();
    const bool tables = GetRandomTable() && GetHypotTable();
    const bool refused = PaletteRefused(kMinPaletteEntries) || (PaletteEntries() != 0 && !tables);
    bool draw = false;
    if (const int result = StartBuild(size, refused, true, &draw); result != 0 || !draw) return result;

    const int r = Radius();
    DrawRamp(r, exploding);

    // The grain: the random bytes added over every byte of the pixels, rows padding included.
    const std::size_t total = static_cast<std::size_t>(GetRowBytes()) * static_cast<std::size_t>(size);
    const BYTE* noise = GetRandomTable();
    const std::size_t period = GetRandomTableSize();
    for (std::size_t start = 0; start < total; start += period) {
        const std::size_t count = std::min(period, total - start);
        for (std::size_t i = 0; i < count; ++i) m_pBits[start + i] = static_cast<BYTE>(m_pBits[start + i] + noise[i]);
    }

    // The blur takes the ramp's value at the disc's edge, with the mean noise, beyond the image.
    const Ramp ramp(r, PaletteEntries());
    const auto edge = static_cast<int>(std::min(ramp.r2 / ramp.k, std::int64_t{ramp.length} - 1));
    const int border = (exploding != 0 ? edge : ramp.length - edge - 1) + kMeanNoise;
    if (m_nZoomFactor < kSharpZoom) BoxBlur(64 >> m_nZoomFactor, static_cast<BYTE>(border % 256));

    // Cut to the disc.
    const int half = size / 2;
    for (int y = 0; y < size; ++y) {
        BYTE* row = GetPixelAddress(0, y);
        const int reach = DiscHalfWidth(ramp.r2, std::abs(y - half));
        if (reach < 0) {
            std::memset(row, 0, static_cast<std::size_t>(size));
            continue;
        }
        std::fill(row, row + std::max(0, half - reach), BYTE{0});
        std::fill(row + std::min(size, half + reach + 1), row + size, BYTE{0});
    }

    m_pBaseStamp = CloneStamp();
    FadeAndShift(m_nExtraParam, colorPhaseAngle);
    return 0;
}

// Ramp values 1..L that grow linearly with the distance inside the inner disc of radius r / 2
// and with the squared distance beyond it, meeting at its edge; reversed when imploding.
void CNebulaDib::DrawRamp(int r, int exploding) {
    const int* hypot = GetHypotTable();
    const Ramp ramp(r, PaletteEntries());
    const int half = GetSize().cx / 2;
    const std::int64_t everywhere = 2 * (static_cast<std::int64_t>(half) + 1) * (half + 1);
    FillBySymmetry(everywhere, 0, [&](int ay, int reach, BYTE* values) {
        for (int ax = 0; ax <= reach; ++ax) {
            // Within 32 bits for any stamp an image can hold (sides below 65536).
            const int d2 = ax * ax + ay * ay;
            std::int64_t v = 0;
            if (d2 >= ramp.q) {
                v = d2 / static_cast<int>(ramp.k);
            } else {
                const auto d = static_cast<double>(ScaledDistance(hypot, ax, ay));
                v = static_cast<std::int64_t>(std::floor(d / kHypotBase / r * 2.0 * static_cast<double>(ramp.s) + 0.5));
            }
            v = std::min<std::int64_t>(v, ramp.length - 1);
            if (exploding == 0) v = ramp.length - v - 1;
            values[ax] = static_cast<BYTE>(v + 1);
        }
    });
}

// Removes the top fade percent of the index range, then moves the range so that it starts at the
// phase: its lowest index when exploding, the index below its highest when imploding.
void CNebulaDib::FadeAndShift(int fadePercent, int colorPhaseAngle) {
    BYTE lo = 0;
    BYTE hi = 0;
    GetIndexRangeAbove(0, &lo, &hi);
    if (lo > hi) return;
    if (fadePercent > 0) ReplaceAbove(static_cast<BYTE>(lo - 1 + ((hi - lo + 1) * (100 - fadePercent)) / 100), 0);
    const int m = PaletteEntries() - 1;
    const std::int64_t phase = colorPhaseAngle;
    const std::int64_t delta = m_bExploding != 0 ? phase - lo : phase - 1 + (m - hi);
    if (delta % m != 0) ShiftIndices(static_cast<int>(delta % m), 1, m);
}

void CNebulaDib::SetFade(int fadePercent, int colorPhaseAngle) {
    if (!m_pBaseStamp || PaletteEntries() == 0) return;
    const int fade = std::clamp(fadePercent, 0, kMaxFade);
    const CWaitCursor wait;
    m_pBaseStamp->CopyBitsOut(m_pBits, 0, -1);
    FadeAndShift(fade, colorPhaseAngle);
    m_nColorPhaseAngle = colorPhaseAngle;
    m_nExtraParam = fade;
}
