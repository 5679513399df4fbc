#include "lib/image/TriangleTables.h"

#include "lib/image/DibGeometry.h"
#include "platform/win/GlobalBlock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Tables {
    std::array<GlobalBlock, 6> blocks;
    int sizeLimit = 0;
    std::size_t entries = 0;
};

Tables& Shared() {
    static Tables tables;
    return tables;
}

int* Entries(Tables& tables, TriangleTable table) {
    return reinterpret_cast<int*>(tables.blocks[static_cast<std::size_t>(table)].Lock());
}

// Block k of cell rows holds rows t = 0..6, dy = ±(7k + t), each the 8k + 1 + t pixels from
// dx = -4k - ceil(t / 2) to 4k + floor(t / 2).
void WriteTriangle(int* out, int blocks, int rowSign) {
    for (int k = 0; k < blocks; ++k) {
        for (int t = 0; t < 7; ++t) {
            const int dy = rowSign * (7 * k + t);
            for (int dx = -4 * k - (t + 1) / 2; dx <= 4 * k + t / 2; ++dx) *out++ = PixelOffset(dx, dy);
        }
    }
}

// m(dy) is the x of the side at row dy; a pixel's horizontal distance from it, scaled by
// sqrt(65) / 8, moves it across the side along the side's normal (7 and 4 over sqrt(65)).
// Each m keeps its own order of operations: a regrouped form rounds differently and sends
// pixels that land exactly half-way to the other neighbour.
double UpRightSide(int dy) { return 2.0 / 7 - (4.0 * dy) / 7; }
double UpLeftSide(int dy) { return (4.0 * dy) / 7 - 2.0 / 7; }
double DownLeftSide(int dy) { return (-4.0 * dy) / 7 - 2.0 / 7; }
double DownRightSide(int dy) { return (4.0 * dy) / 7 + 2.0 / 7; }

struct Side {
    double (*m)(int dy);
    double inward;        // +1 when inside lies at x < m (a right side), -1 for a left side
    double rowDirection;  // +1 when the reflection moves up (an up-pointing triangle)
};

void WriteReflected(int* out, const int* from, std::size_t count, const Side& side) {
    const double root = std::sqrt(65.0);
    const double k7 = 7 / root;
    const double k4 = 4 / root;
    const double q = root / 8;
    for (std::size_t i = 0; i < count; ++i) {
        const int dx = OffsetColumn(from[i]);
        const int dy = OffsetRow(from[i]);
        const double m = side.m(dy);
        const double o = std::max(0.0, side.inward * (m - dx) * q);
        const double newRow = std::floor(dy + side.rowDirection * o * k7 + 0.5);
        const double newColumn = std::floor(m + side.inward * o * k4 + 0.5);
        out[i] = PixelOffset(static_cast<int>(newColumn), static_cast<int>(newRow));
    }
}

}  // namespace

int BuildTriangleTables(int sizeLimit) {
    FreeTriangleTables();
    if (sizeLimit < 1 || sizeLimit > kTriangleSizeLimit) return 0;
    Tables& tables = Shared();
    const std::size_t entries = std::size_t{28} * static_cast<std::size_t>(sizeLimit + 2) *
                                static_cast<std::size_t>(sizeLimit + 2);
    for (GlobalBlock& block : tables.blocks) {
        block = GlobalBlock::Allocate(entries * sizeof(int));
        if (!block) {
            FreeTriangleTables();
            return 0;
        }
    }
    const int blocks = sizeLimit + 1;
    const std::size_t written = std::size_t{28} * static_cast<std::size_t>(blocks) * static_cast<std::size_t>(blocks);
    int* up = Entries(tables, TriangleTable::Up);
    int* down = Entries(tables, TriangleTable::Down);
    WriteTriangle(up, blocks, -1);
    WriteReflected(Entries(tables, TriangleTable::UpRightReflected), up, written, {UpRightSide, 1, 1});
    WriteReflected(Entries(tables, TriangleTable::UpLeftReflected), up, written, {UpLeftSide, -1, 1});
    WriteTriangle(down, blocks, 1);
    WriteReflected(Entries(tables, TriangleTable::DownLeftReflected), down, written, {DownLeftSide, -1, -1});
    WriteReflected(Entries(tables, TriangleTable::DownRightReflected), down, written, {DownRightSide, 1, -1});
    tables.sizeLimit = sizeLimit;
    tables.entries = entries;
    return 1;
}

void FreeTriangleTables() {
    Tables& tables = Shared();
    for (GlobalBlock& block : tables.blocks) block.Free();
    tables.sizeLimit = 0;
    tables.entries = 0;
}

int TriangleTablesSizeLimit() { return Shared().sizeLimit; }

const int* TriangleOffsets(TriangleTable table) {
    Tables& tables = Shared();
    return tables.sizeLimit > 0 ? Entries(tables, table) : nullptr;
}

std::size_t TriangleTableEntries() { return Shared().entries; }
