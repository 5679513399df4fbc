#include "lib/image/Dib8Bit.h"

#include <cstring>
#include <vector>

namespace {

// log2(size x size) for the box sizes the tools use; -1 for any other.
int BoxShift(int size) {
    switch (size) {
        case 2: return 2;
        case 4: return 4;
        case 8: return 6;
        case 16: return 8;
        case 32: return 10;
        default: return -1;
    }
}

}  // namespace

int CDib8Bit::BoxBlur(int size, BYTE pad) {
    const int shift = BoxShift(size);
    if (shift < 0 || IsEmpty()) return 0;
    const int width = GetSize().cx;
    const int height = GetSize().cy;
    const int n = size / 2;
    const auto rowBytes = static_cast<std::size_t>(width);

    // The running sums of each column over rows y - n + 1 .. y + n, with n columns of size x pad
    // on either side, so that the window along a row needs no edge cases. Rows outside count as pad.
    std::vector<int> line(rowBytes + 2 * static_cast<std::size_t>(n), size * pad);
    int* columnSums = line.data() + n;
    // Row y is overwritten once its output is known, but its pixels leave the window only n rows
    // later: the last n original rows are kept here, row y in slot y mod n.
    std::vector<BYTE> kept(rowBytes * static_cast<std::size_t>(n));
    const std::vector<BYTE> padRow(rowBytes, pad);
    const auto original = [&](int y) -> const BYTE* {
        return y < 0 || y >= height ? padRow.data() : GetPixelAddress(0, y);
    };

    for (int x = 0; x < width; ++x) columnSums[x] = (n - 1) * pad;
    for (int y = 0; y <= n; ++y) {
        const BYTE* add = original(y);
        for (int x = 0; x < width; ++x) columnSums[x] += add[x];
    }
    for (int y = 0; y < height; ++y) {
        BYTE* slot = kept.data() + static_cast<std::size_t>(y % n) * rowBytes;
        if (y > 0) {
            const BYTE* add = original(y + n);
            const BYTE* remove = y - n < 0 ? padRow.data() : slot;
            for (int x = 0; x < width; ++x) columnSums[x] += add[x] - remove[x];
        }
        BYTE* target = GetPixelAddress(0, y);
        std::memcpy(slot, target, rowBytes);
        int total = 0;
        for (int i = 1; i <= 2 * n; ++i) total += line[static_cast<std::size_t>(i)];
        target[0] = static_cast<BYTE>(total >> shift);
        for (int x = 1; x < width; ++x) {
            total += columnSums[x + n] - columnSums[x - n];
            target[x] = static_cast<BYTE>(total >> shift);
        }
    }
    return 1;
}
