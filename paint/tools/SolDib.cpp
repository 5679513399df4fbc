/*
 * Builds the Sol stamp through BuildBands. The disc limit is r squared, and each pixel's run value
 * is its squared distance from the centre, with the zoom held within Sol's range.
 */
#include "paint/tools/SolDib.h"

#include <algorithm>

CSolDib::CSolDib(int paletteEntries) : CNovaDib(paletteEntries) {}

CSolDib::~CSolDib() = default;

// Rings of equal squared distance inside the disc.
int CSolDib::BuildStamp(int size, int colorPhaseAngle, int exploding, int zoomFactor, int /*ignored*/) {
    const ZoomLimits range = ZoomRange();
    return BuildBands(
        size, colorPhaseAngle, exploding, std::clamp(zoomFactor, range.min, range.max),
        [](int r) { return static_cast<std::int64_t>(r) * r; }, [](int ax, int ay) { return ax * ax + ay * ay; });
}
