#include "gradient/SineTable.h"

#include <cmath>

SineTable::SineTable() {
    // The first half rises from the trough by an angle summed step by step, as the stored
    // palettes were made; the second half mirrors it about 128.
    constexpr int kHalf = kSize / 2;
    double angle = -1.57079632675;
    for (int i = 0; i < kHalf; ++i) {
        m_values[i] = static_cast<BYTE>(std::floor(std::sin(angle) * 127.0 + 128.5));
        angle += 0.006283185307;
    }
    for (int j = kHalf; j < kSize; ++j) m_values[j] = static_cast<BYTE>((256 - m_values[j - kHalf]) % 256);
}
