#include "lib/image/Dib8Bit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Seed {
    int x;
    int y;
};

// The first byte in [from, to) that differs from value, or to; eight bytes at a time.
const BYTE* FindOther(const BYTE* from, const BYTE* to, BYTE value) {
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    for (; to - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        if (const std::uint64_t differs = word ^ pattern; differs != 0) {
            return from + std::countr_zero(differs) / 8;
        }
    }
    while (from < to && *from == value) ++from;
    return from;
}

// Pushes one seed for each run of oldIndex pixels in columns left..right of a row: the run is
// widened when its seed is taken, so one seed reaches all of it.
void PushRuns(std::vector<Seed>& seeds, const BYTE* row, int y, int left, int right, BYTE oldIndex) {
    const BYTE* end = row + right + 1;
    for (const BYTE* pixel = row + left; pixel < end;) {
        pixel = std::find(pixel, end, oldIndex);
        if (pixel == end) break;
        seeds.push_back({static_cast<int>(pixel - row), y});
        pixel = FindOther(pixel, end, oldIndex);
    }
}

}  // namespace

int CDib8Bit::FloodFill(int x, int y, BYTE oldIndex, BYTE newIndex, RECT* filled) {
    const CSize size = GetSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy || oldIndex == newIndex) return 0;
    if (*GetPixelAddress(x, y) != oldIndex) return 0;
    RECT bounds{x, y, x + 1, y + 1};
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        BYTE* row = GetPixelAddress(0, seed.y);
        if (row[seed.x] != oldIndex) continue;
        int left = seed.x;
        while (left > 0 && row[left - 1] == oldIndex) --left;
        const int right = static_cast<int>(FindOther(row + seed.x, row + size.cx, oldIndex) - row) - 1;
        std::memset(row + left, newIndex, static_cast<std::size_t>(right - left + 1));
        bounds = {std::min<LONG>(bounds.left, left), std::min<LONG>(bounds.top, seed.y),
                  std::max<LONG>(bounds.right, right + 1), std::max<LONG>(bounds.bottom, seed.y + 1)};
        if (seed.y + 1 < size.cy) PushRuns(seeds, GetPixelAddress(0, seed.y + 1), seed.y + 1, left, right, oldIndex);
        if (seed.y >= 1) PushRuns(seeds, GetPixelAddress(0, seed.y - 1), seed.y - 1, left, right, oldIndex);
    }
    if (filled) *filled = bounds;
    return 1;
}
