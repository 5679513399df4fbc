#pragma once
// One period of a sine as 1000 bytes from 1 to 255, starting at its trough: the sinusoid
// waveform reads its values from it.

#include "platform/win/WinTypes.h"

#include <array>

class SineTable {
public:
    static constexpr int kSize = 1000;

    SineTable();

    BYTE operator[](int index) const { return m_values[static_cast<std::size_t>(index)]; }

private:
    std::array<BYTE, kSize> m_values{};
};
