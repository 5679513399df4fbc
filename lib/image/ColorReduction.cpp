/*
 * Reduces image colours through two histograms: counts per palette index, and counts per colour
 * cell in a 32 x 32 x 32 grid packed as r << 10 | g << 5 | b. CDib8Bit::ReduceColors returns a
 * copy that is unchanged, compacted to its used indices, or requantized by median cut, whichever
 * first fits maxColors. Median cut yields a palette and an inverse map from each cell to a new
 * index. BuildInverseMapTable turns these into a 256-byte old-to-new index table, and
 * RemapWithPalette installs the palette and rewrites every pixel through it.
 */
#include "lib/image/ColorReduction.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

const LOGPALETTE* PaletteIn(const GlobalBlock& block) {
    // The header must fit before palNumEntries can be read, and then every counted entry must fit
    // too; failing either gives null.
    if (block.Size() < offsetof(LOGPALETTE, palPalEntry)) return nullptr;
    const auto* palette = reinterpret_cast<const LOGPALETTE*>(block.Lock());
    if (palette->palNumEntries > kMaxPaletteEntries ||
        block.Size() < offsetof(LOGPALETTE, palPalEntry) + palette->palNumEntries * sizeof(PALETTEENTRY)) {
        return nullptr;
    }
    return palette;
}

namespace {

constexpr int kAxes = 3;  // red, green, blue
constexpr int kCellsPerAxis = 32;
constexpr int kMaxBoxes = 256;

const DWORD* CountsIn(const GlobalBlock& block, std::size_t bytes) {
    // A block smaller than the expected histogram gives null, which every caller treats as
    // failure.
    return block.Size() >= bytes ? reinterpret_cast<const DWORD*>(block.Lock()) : nullptr;
}

bool IsBlack(const PALETTEENTRY& entry) { return entry.peRed == 0 && entry.peGreen == 0 && entry.peBlue == 0; }

int EntryCell(const PALETTEENTRY& entry) { return ColorCell(entry.peRed, entry.peGreen, entry.peBlue); }

struct MedianCutBox {
    std::uint64_t count = 0;
    std::array<int, kAxes> min{};  // inclusive cell bounds
    std::array<int, kAxes> max{};
    PALETTEENTRY color{};

    // A box of a single cell cannot be split any further.
    bool Splittable() const { return min != max; }
};

// Calls visit(cell, count) for every cell of the box.
template <typename Visit>
void ForEachCell(const MedianCutBox& box, const DWORD* histogram, Visit visit) {
    for (int r = box.min[0]; r <= box.max[0]; ++r) {
        for (int g = box.min[1]; g <= box.max[1]; ++g) {
            // Red fills bits 10 to 14, green bits 5 to 9 and blue bits 0 to 4.
            const int row = r << 10 | g << 5;
            for (int b = box.min[2]; b <= box.max[2]; ++b) visit(std::array<int, kAxes>{r, g, b}, histogram[row | b]);
        }
    }
}

// The box's count over its cells and the smallest bounds holding every counted cell; a box
// without pixels collapses to its lower corner.
void Shrink(MedianCutBox& box, const DWORD* histogram) {
    // low starts above every cell and high below, so the first counted cell sets both.
    std::array<int, kAxes> low{kCellsPerAxis, kCellsPerAxis, kCellsPerAxis};
    std::array<int, kAxes> high{-1, -1, -1};
    std::uint64_t total = 0;
    ForEachCell(box, histogram, [&](const std::array<int, kAxes>& cell, DWORD count) {
        if (count == 0) return;
        total += count;
        for (int axis = 0; axis < kAxes; ++axis) {
            low[axis] = std::min(low[axis], cell[axis]);
            high[axis] = std::max(high[axis], cell[axis]);
        }
    });
    box.count = total;
    if (total == 0) {
        box.max = box.min;
        return;
    }
    box.min = low;
    box.max = high;
}

// The axis of the largest extent; on equal extents blue before green before red.
int SplitAxis(const MedianCutBox& box) {
    // Extents of 5, 5 and 3 (red, green, blue): green replaces blue, red does not beat green
    // strictly, so green is split.
    int axis = 2;
    for (const int other : {1, 0}) {
        if (box.max[other] - box.min[other] > box.max[axis] - box.min[axis]) axis = other;
    }
    return axis;
}

// Splits the box at the median of its pixels along its split axis: it keeps the lower part and
// the upper part is returned. Both parts hold pixels, because a shrunk box has pixels on both faces.
MedianCutBox Split(MedianCutBox& box, const DWORD* histogram) {
    const int axis = SplitAxis(box);
    std::array<std::uint64_t, kCellsPerAxis> slices{};
    ForEachCell(box, histogram,
                [&](const std::array<int, kAxes>& cell, DWORD count) { slices[cell[axis]] += count; });
    const std::uint64_t total = box.count;
    const std::uint64_t half = total / 2;
    int split = box.min[axis];
    std::uint64_t before = 0;
    for (int slice = box.min[axis]; slice <= box.max[axis] && before <= half; ++slice) {
        const std::uint64_t through = before + slices[slice];
        if (through > half) {
            // The slice where the running count first passes half goes to the side with fewer
            // other pixels. Slices of 3, 4 and 3 pixels give total 10 and half 5. Slice 1 passes
            // half with 3 pixels below and 3 above, and 3 < 3 fails, so split is slice 0 and the
            // parts hold 3 and 7. before == 0 keeps the first slice in the lower part, so that the
            // upper part, reaching the far face, is never empty.
            split = before == 0 || before < total - through ? slice : slice - 1;
            break;
        }
        before = through;
    }
    MedianCutBox upper = box;
    box.max[axis] = split;
    upper.min[axis] = split + 1;
    // Both parts shrink to their own pixels, which refreshes the counts and bounds that later
    // splits compare.
    Shrink(box, histogram);
    Shrink(upper, histogram);
    return upper;
}

// The mean colour of the box's pixels, each channel set near the middle of its 8-wide cell;
// black for an empty box. Sums in 64 bits: a count times 248 passes 32 bits.
PALETTEENTRY BoxColor(const MedianCutBox& box, const DWORD* histogram) {
    std::uint64_t total = 0;
    std::array<std::uint64_t, kAxes> sums{};
    ForEachCell(box, histogram, [&](const std::array<int, kAxes>& cell, DWORD count) {
        total += count;
        for (int axis = 0; axis < kAxes; ++axis) sums[axis] += std::uint64_t{count} * static_cast<unsigned>(cell[axis] * 8);
    });
    if (total == 0) return {0, 0, 0, 0};
    std::array<BYTE, kAxes> channel{};
    for (int axis = 0; axis < kAxes; ++axis) {
        const std::uint64_t mean = (sums[axis] + total / 2) / total;
        // Adding 3 moves a cell's lower edge near its middle: pixels all in cell 10 give 80 + 3 =
        // 83. A mean of 0 stays 0, so a box at the black corner keeps an exact black that IsBlack
        // recognises.
        channel[axis] = static_cast<BYTE>(mean == 0 ? 0 : mean + 3);
    }
    return {channel[0], channel[1], channel[2], 0};
}

// Darkest first: by the sum of squares, then by the colour's packed value, then by position.
void SortByBrightness(MedianCutBox* boxes, int count) {
    // key reaches at most 3 x 255^2 = 195075, well within an int.
    const auto key = [](const PALETTEENTRY& c) { return c.peRed * c.peRed + c.peGreen * c.peGreen + c.peBlue * c.peBlue; };
    const auto tie = [](const PALETTEENTRY& c) { return (c.peRed * 1024 + c.peGreen * 32 + c.peBlue) % 65536; };
    for (int i = 0; i + 1 < count; ++i) {
        int best = i;
        for (int j = i + 1; j < count; ++j) {
            const PALETTEENTRY& a = boxes[j].color;
            const PALETTEENTRY& b = boxes[best].color;
            if (key(a) < key(b) || (key(a) == key(b) && tie(a) < tie(b))) best = j;
        }
        std::swap(boxes[i], boxes[best]);
    }
}

}  // namespace

int CountUsedIndices(const GlobalBlock& indexHistogram) {
    const DWORD* counts = CountsIn(indexHistogram, kIndexHistogramBytes);
    if (!counts) return 0;
    // Only the first 256 counts are read, one per possible index.
    return static_cast<int>(std::count_if(counts, counts + 256, [](DWORD count) { return count != 0; }));
}

GlobalBlock CompactPalette(const LOGPALETTE* palette, const GlobalBlock& indexHistogram, bool keepBlack,
                           GlobalBlock* outTable) {
    *outTable = GlobalBlock{};
    const DWORD* counts = CountsIn(indexHistogram, kIndexHistogramBytes);
    if (!palette || !counts) return {};
    GlobalBlock block = GlobalBlock::Allocate(sizeof(LOGPALETTE));
    GlobalBlock table = GlobalBlock::Allocate(256);
    if (!block || !table) return {};
    auto* compact = reinterpret_cast<LOGPALETTE*>(block.Lock());
    BYTE* newIndex = table.Lock();
    compact->palVersion = kPaletteVersion;
    int next = keepBlack ? 1 : 0;  // a kept black entry 0 is already zero
    const int entries = std::min<int>(palette->palNumEntries, kMaxPaletteEntries);
    for (int i = 0; i < entries; ++i) {
        const PALETTEENTRY& entry = palette->palPalEntry[i];
        // Unused entries go; with keepBlack, used black ones fold into entry 0.
        if (counts[i] != 0 && (!keepBlack || !IsBlack(entry))) {
            // 256 used entries and a black one besides do not fit in a palette.
            if (next == kMaxPaletteEntries) return {};
            compact->palPalEntry[next] = entry;
            newIndex[i] = static_cast<BYTE>(next++);
        }
    }
    // next counts the entries written: the used non-black ones plus entry 0 when keepBlack holds.
    // Table bytes for skipped entries are left as allocated.
    compact->palNumEntries = static_cast<WORD>(next);
    *outTable = std::move(table);
    return block;
}

int MedianCutQuantize(int maxColors, bool keepBlack, const GlobalBlock& colorHistogram, GlobalBlock* outInverseMap,
                      GlobalBlock* outPalette) {
    *outInverseMap = GlobalBlock{};
    *outPalette = GlobalBlock{};
    const DWORD* histogram = CountsIn(colorHistogram, kColorHistogramBytes);
    if (maxColors < 1 || !histogram) return -1;
    // At most 256 boxes. With keepBlack one colour is held back for black, but at least one box is
    // always made.
    const int colors = std::min(maxColors, kMaxBoxes);
    const int target = std::max(1, keepBlack ? colors - 1 : colors);

    std::array<MedianCutBox, kMaxBoxes> boxes{};
    boxes[0].max = {kCellsPerAxis - 1, kCellsPerAxis - 1, kCellsPerAxis - 1};
    Shrink(boxes[0], histogram);
    // Each round splits the splittable box with the most pixels, the first one on equal counts.
    // The loop stops early once every box is a single cell, so k can end below target.
    int k = 1;
    while (k < target) {
        int largest = -1;
        for (int i = 0; i < k; ++i) {
            if (boxes[i].Splittable() && (largest < 0 || boxes[i].count > boxes[largest].count)) largest = i;
        }
        if (largest < 0) break;
        boxes[k] = Split(boxes[largest], histogram);
        ++k;
    }
    for (int i = 0; i < k; ++i) boxes[i].color = BoxColor(boxes[i], histogram);
    SortByBrightness(boxes.data(), k);
    // Black is added only when it fits: with maxColors 1 and keepBlack, target is 1, k stays 1,
    // equal to colors, and the single box keeps its own colour.
    if (keepBlack && k < colors && !IsBlack(boxes[0].color)) {
        std::move_backward(boxes.begin(), boxes.begin() + k, boxes.begin() + k + 1);
        // An empty box has bounds (0, 0, 0) and a black colour, so it claims cell 0 for index 0
        // unless a later box covers that cell.
        boxes[0] = MedianCutBox{};
        ++k;
    }

    GlobalBlock inverseMap = GlobalBlock::Allocate(kColorCells);
    GlobalBlock paletteBlock = GlobalBlock::Allocate(sizeof(LOGPALETTE));
    if (!inverseMap || !paletteBlock) return -1;
    BYTE* map = inverseMap.Lock();
    auto* palette = reinterpret_cast<LOGPALETTE*>(paletteBlock.Lock());
    palette->palVersion = kPaletteVersion;
    palette->palNumEntries = static_cast<WORD>(k);
    // ForEachCell ignores counts here and writes every cell of each box's bounds; cells outside
    // every box keep the map's allocated content.
    for (int i = 0; i < k; ++i) {
        // A later box overwrites an earlier one where their bounds meet.
        ForEachCell(boxes[i], histogram, [&](const std::array<int, kAxes>& cell, DWORD) {
            map[cell[0] << 10 | cell[1] << 5 | cell[2]] = static_cast<BYTE>(i);
        });
        palette->palPalEntry[i] = boxes[i].color;
    }
    *outInverseMap = std::move(inverseMap);
    *outPalette = std::move(paletteBlock);
    return 0;
}

GlobalBlock BuildInverseMapTable(const GlobalBlock& palette, const GlobalBlock& inverseMap) {
    const LOGPALETTE* entries = PaletteIn(palette);
    if (!entries || inverseMap.Size() < kColorCells) return {};
    GlobalBlock table = GlobalBlock::Allocate(256);
    if (!table) return {};
    const BYTE* map = inverseMap.Lock();
    // Each used index's colour was counted into the histogram, so its cell lies inside some box
    // and takes that box's new index.
    for (int i = 0; i < entries->palNumEntries; ++i) table.Lock()[i] = map[EntryCell(entries->palPalEntry[i])];
    return table;
}

GlobalBlock CDib8Bit::GetIndexHistogram() const {
    if (IsEmpty() || !m_pPalette) return {};
    GlobalBlock block = GlobalBlock::Allocate(kIndexHistogramBytes);
    if (!block) return {};
    auto* counts = reinterpret_cast<DWORD*>(block.Lock());
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* row = GetPixelAddress(0, y);
        // Every pixel is counted, including indices at or beyond palNumEntries.
        for (int x = 0; x < size.cx; ++x) ++counts[row[x]];
    }
    return block;
}

GlobalBlock CDib8Bit::ColorHistogram() const {
    GlobalBlock indices = GetIndexHistogram();
    if (!indices) return {};
    GlobalBlock block = GlobalBlock::Allocate(kColorHistogramBytes);
    if (!block) return {};
    auto* histogram = reinterpret_cast<DWORD*>(block.Lock());
    const auto* counts = reinterpret_cast<const DWORD*>(indices.Lock());
    // Entries past the count are not the image's colours, whatever the block still holds there.
    const int entries = std::min<int>(m_pPalette->palNumEntries, kMaxPaletteEntries);
    // Entries that share a cell add their counts together.
    for (int i = 0; i < entries; ++i) histogram[EntryCell(m_pPalette->palPalEntry[i])] += counts[i];
    return block;
}

GlobalBlock CDib24Bit::ColorHistogram() const {
    if (IsEmpty()) return {};
    GlobalBlock block = GlobalBlock::Allocate(kColorHistogramBytes);
    if (!block) return {};
    auto* histogram = reinterpret_cast<DWORD*>(block.Lock());
    const CSize size = GetSize();
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* pixel = GetPixelAddress(0, y);
        // Pixels are stored blue, green, red, hence the reversed channel order.
        for (int x = 0; x < size.cx; ++x, pixel += 3) ++histogram[ColorCell(pixel[2], pixel[1], pixel[0])];
    }
    return block;
}

int CDib8Bit::RemapWithPalette(const BYTE table[256], const LOGPALETTE* palette) {
    // A null palette changes nothing and reports success. A refusal from SetPalette is returned
    // before any pixel changes.
    if (!palette) return 0;
    if (IsEmpty()) return -1;
    if (const int refused = SetPalette(palette); refused != 0) return refused;
    const CSize size = GetSize();
    // The palette is in place before the pixels change, and each pixel is rewritten once through
    // the old-to-new table.
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = GetPixelAddress(0, y);
        for (int x = 0; x < size.cx; ++x) row[x] = table[row[x]];
    }
    return 0;
}

int CDib8Bit::RemapWithPaletteBlocks(const GlobalBlock& table, const GlobalBlock& palette) {
    const LOGPALETTE* entries = PaletteIn(palette);
    // A table under 256 bytes or an invalid palette block gives -1 before anything is touched.
    if (table.Size() < 256 || !entries) return -1;
    return RemapWithPalette(table.Lock(), entries);
}

int CDib8Bit::FinishReduction(CDib8Bit& reduced, const GlobalBlock& table, const GlobalBlock& palette) const {
    return reduced.RemapWithPaletteBlocks(table, palette);
}

std::unique_ptr<CDib8Bit> CDib8Bit::ReduceColors(int maxColors, bool keepBlack) const {
    if (maxColors < 1 || maxColors > kMaxPaletteEntries || IsEmpty() || !m_pPalette) return nullptr;
    std::unique_ptr<CDib> copy = Clone();
    if (!copy) return nullptr;
    std::unique_ptr<CDib8Bit> clone(static_cast<CDib8Bit*>(copy.release()));
    const int count = m_pPalette->palNumEntries;
    // The palette already fits: fewer entries than maxColors, or exactly maxColors when black is
    // not required or the darkest entry is black.
    if (count < maxColors || (count == maxColors && (!keepBlack || IsBlack(m_pPalette->palPalEntry[GetDarkestIndex()])))) {
        return clone;
    }

    const GlobalBlock indices = GetIndexHistogram();
    if (!indices) return nullptr;
    const int used = CountUsedIndices(indices);
    // The used indices fit, since used black entries fold into entry 0. With keepBlack, used <
    // maxColors leaves room for used + 1 entries, and used == maxColors needs PaletteUsesBlack.
    // Example: 40 of 256 indices used with maxColors 64 gives 40 entries, or 41 with keepBlack.
    if (used < maxColors || (used == maxColors && (!keepBlack || PaletteUsesBlack(m_pPalette, indices)))) {
        GlobalBlock table;
        const GlobalBlock palette = CompactPalette(m_pPalette, indices, keepBlack, &table);
        if (!palette || FinishReduction(*clone, table, palette) != 0) return nullptr;
        return clone;
    }

    const GlobalBlock histogram = ColorHistogram();
    GlobalBlock inverseMap;
    GlobalBlock palette;
    if (!histogram || MedianCutQuantize(maxColors, keepBlack, histogram, &inverseMap, &palette) != 0) return nullptr;
    // The table is built from the original palette block, so each old index maps to the box of its
    // colour.
    const GlobalBlock table = BuildInverseMapTable(m_hPalette, inverseMap);
    if (!table || FinishReduction(*clone, table, palette) != 0) return nullptr;
    return clone;
}

std::unique_ptr<CDib8Bit> CDib24Bit::ReduceColors(int /*maxColors*/, bool /*keepBlack*/) const { return nullptr; }

std::unique_ptr<CDib8Bit> CDib24Bit::ConvertTo8Bit(const GlobalBlock& inverseMap, const GlobalBlock& palette) const {
    const LOGPALETTE* entries = PaletteIn(palette);
    if (IsEmpty() || !entries || inverseMap.Size() < kColorCells) return nullptr;
    const CSize size = GetSize();
    auto image = std::make_unique<CDib8Bit>();
    // The new image keeps the size and resolution and takes the given palette.
    if (image->CreateDib(size.cx, size.cy, GetXPelsPerMeter(), GetYPelsPerMeter(), entries) != 0) return nullptr;
    const BYTE* map = inverseMap.Lock();
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* pixel = GetPixelAddress(0, y);
        BYTE* to = image->GetPixelAddress(0, y);
        // Pixels whose colours fall in the same cell get the same index from the inverse map.
        for (int x = 0; x < size.cx; ++x, pixel += 3) to[x] = map[ColorCell(pixel[2], pixel[1], pixel[0])];
    }
    return image;
}
