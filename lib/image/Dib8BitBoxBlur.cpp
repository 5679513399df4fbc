#include "lib/core/IntArray2D_SegmentAligned.h"
#include "lib/image/Dib8Bit.h"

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
    const CSize imageSize = GetSize();
    const int width = imageSize.cx;
    const int height = imageSize.cy;
    const int n = size / 2;

    // Column sums over rows y - n + 1 .. y + n, by a running window; rows outside count as pad.
    CIntArray2D_SegmentAligned aligned;
    CIntArray2D plain;
    CIntArray2D& sums = width <= CIntArray2D_SegmentAligned::kSegmentInts ? aligned : plain;
    if (sums.Alloc(width, height) != 0) return 0;
    const std::vector<BYTE> padRow(static_cast<std::size_t>(width), pad);
    const auto source = [&](int y) { return y >= 0 && y < height ? GetPixelAddress(0, y) : padRow.data(); };
    int* first = sums[0];
    for (int x = 0; x < width; ++x) first[x] = (n - 1) * pad;
    for (int y = 0; y <= n; ++y) {
        const BYTE* add = source(y);
        for (int x = 0; x < width; ++x) first[x] += add[x];
    }
    for (int y = 1; y < height; ++y) {
        int* sum = sums[y];
        const int* previous = sums[y - 1];
        const BYTE* add = source(y + n);
        const BYTE* remove = source(y - n);
        for (int x = 0; x < width; ++x) sum[x] = previous[x] + add[x] - remove[x];
    }

    // The same window along each row of column sums, a column outside counting size x pad;
    // the sums hold everything still needed, so each row is written back at once.
    std::vector<int> line(static_cast<std::size_t>(width + 2 * n), size * pad);
    for (int y = 0; y < height; ++y) {
        const int* sum = sums[y];
        for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x + n)] = sum[x];
        int total = 0;
        for (int i = 1; i <= 2 * n; ++i) total += line[static_cast<std::size_t>(i)];
        BYTE* target = GetPixelAddress(0, y);
        target[0] = static_cast<BYTE>(total >> shift);
        for (int x = 1; x < width; ++x) {
            total += line[static_cast<std::size_t>(x + 2 * n)] - line[static_cast<std::size_t>(x)];
            target[x] = static_cast<BYTE>(total >> shift);
        }
    }
    return 1;
}
