#include "lib/image/Dib8Bit.h"

#include <cstring>
#include <vector>

namespace {

struct Seed {
    int x;
    int y;
};

// Pushes one seed for each run of oldIndex pixels in columns left..right of a row: the run is
// widened when its seed is taken, so one seed reaches all of it.
void PushRuns(std::vector<Seed>& seeds, const BYTE* row, int y, int left, int right, BYTE oldIndex) {
    for (int x = left; x <= right; ++x) {
        if (row[x] == oldIndex && (x == left || row[x - 1] != oldIndex)) seeds.push_back({x, y});
    }
}

}  // namespace

int CDib8Bit::FloodFill(int x, int y, BYTE oldIndex, BYTE newIndex) {
    const CSize size = GetSize();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy || oldIndex == newIndex) return 0;
    if (*GetPixelAddress(x, y) != oldIndex) return 0;
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        BYTE* row = GetPixelAddress(0, seed.y);
        if (row[seed.x] != oldIndex) continue;
        int left = seed.x;
        int right = seed.x;
        while (left > 0 && row[left - 1] == oldIndex) --left;
        while (right + 1 < size.cx && row[right + 1] == oldIndex) ++right;
        std::memset(row + left, newIndex, static_cast<std::size_t>(right - left + 1));
        if (seed.y + 1 < size.cy) PushRuns(seeds, GetPixelAddress(0, seed.y + 1), seed.y + 1, left, right, oldIndex);
        if (seed.y >= 1) PushRuns(seeds, GetPixelAddress(0, seed.y - 1), seed.y - 1, left, right, oldIndex);
    }
    return 1;
}
