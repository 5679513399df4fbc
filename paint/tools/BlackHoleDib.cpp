/*
 * Builds the Black Hole stamp: StartBuild fixes the size, and FillBySymmetry is given the squared
 * radius, kSurround, and a callback that zeroes reach + 1 values.
 */
#include "paint/tools/BlackHoleDib.h"

#include <cstring>

CBlackHoleDib::CBlackHoleDib() : CNovaDib(0) {}

CBlackHoleDib::~CBlackHoleDib() = default;

int CBlackHoleDib::BuildStamp(int size, int /*colorPhaseAngle*/, int /*exploding*/, int /*zoomFactor*/,
                              int /*extraParam*/) {
    bool draw = false;
    if (const int result = StartBuild(size, false, false, &draw); result != 0) return result;
    const int r = Radius();
    // The 64-bit square keeps a large radius from overflowing int.
    FillBySymmetry(static_cast<std::int64_t>(r) * r, kSurround,
                   [](int, int reach, BYTE* values) { std::memset(values, 0, static_cast<std::size_t>(reach) + 1); });
    return 0;
}
