/*
 * Builds and maintains the palette-indexed image. CreateDib and AttachDib both obtain a packed
 * bitmap block, allocate the drawing-header and palette blocks, and index its rows, and every
 * check that can fail comes before the image takes any block. The palette block is the working
 * copy. SetPalette stores it, may append black, and rewrites the block's 256-slot colour table
 * from it. TakeSideBlocks must run after TakePackedDib because it copies the header already taken.
 * GetDarkestIndex caches its answer until the next SetPalette.
 */
#include "lib/image/Dib8Bit.h"

#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// Sum of the three channels, from 0 to 765; only pure black gives 0, which is how black is
// recognised below.
int Brightness(const PALETTEENTRY& entry) { return entry.peRed + entry.peGreen + entry.peBlue; }

// Allocates the drawing header and palette blocks an 8-bit image needs besides its pixels.
bool AllocateSideBlocks(GlobalBlock& drawInfo, GlobalBlock& palette) {
    // 552 is sizeof(PalColorsInfo): the 40-byte bitmap header followed by 256 WORD indices.
    drawInfo = GlobalBlock::Allocate(552);
    palette = GlobalBlock::Allocate(sizeof(LOGPALETTE));
    return drawInfo && palette;
}

}  // namespace

int CDib8Bit::CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) {
    // Only an empty image can be created into; a second call fails instead of replacing the
    // pixels.
    if (!IsEmpty()) return -1;
    if (palette && palette->palNumEntries > kMaxPaletteEntries) return -1;
    GlobalBlock dib = AllocPackedDib(width, height, 8, xPelsPerMeter, yPelsPerMeter);
    if (!dib) return -1;
    GlobalBlock drawInfo;
    GlobalBlock paletteBlock;
    if (!AllocateSideBlocks(drawInfo, paletteBlock)) return -1;
    // Row pointers are built before ownership moves, so a failure here still leaves this image
    // empty.
    if (!BuildRowTable(reinterpret_cast<BITMAPINFOHEADER*>(dib.Lock()), kPixelOffset8Bit)) return -1;

    TakePackedDib(std::move(dib), kPixelOffset8Bit);
    // Must follow TakePackedDib, because TakeSideBlocks copies m_pBmih into the drawing header.
    TakeSideBlocks(std::move(drawInfo), std::move(paletteBlock));
    m_pPalette->palVersion = kPaletteVersion;
    // Without a palette argument the working palette claims all 256 entries; a given palette
    // replaces this count through SetPalette.
    m_pPalette->palNumEntries = kMaxPaletteEntries;
    if (palette) SetPalette(palette);
    return 0;
}

// On success the caller's block is either handed to TakePackedDib or, when relaid, freed; on an
// earlier failure it stays with the caller.
int CDib8Bit::AttachDib(GlobalBlock& packedDib) {
    if (!IsEmpty()) return -1;
    const auto inspected = InspectPackedDib(packedDib);
    if (!inspected || inspected->layout.bitsPerPixel != 8) return -1;
    // A table of other than 256 entries is re-laid so that the pixels sit where ours do.
    const bool relay = inspected->colorCount != 256;
    GlobalBlock relaid;
    if (relay) {
        relaid = CopyPackedDib(packedDib);
        if (!relaid) return -1;
    }
    // From here on the caller's block and the relaid copy are treated alike.
    GlobalBlock& taken = relay ? relaid : packedDib;
    GlobalBlock drawInfo;
    GlobalBlock paletteBlock;
    if (!AllocateSideBlocks(drawInfo, paletteBlock)) return -1;
    if (!BuildRowTable(reinterpret_cast<BITMAPINFOHEADER*>(taken.Lock()), kPixelOffset8Bit)) return -1;

    TakePackedDib(std::move(taken), kPixelOffset8Bit);
    if (relay) packedDib.Free();
    m_pBmih->biXPelsPerMeter = EffectivePelsPerMeter(m_pBmih->biXPelsPerMeter);
    m_pBmih->biYPelsPerMeter = EffectivePelsPerMeter(m_pBmih->biYPelsPerMeter);
    // Done after the resolution rewrite, so the drawing header's copy carries the adjusted values.
    TakeSideBlocks(std::move(drawInfo), std::move(paletteBlock));

    // The block now has a table of 256 entries (the re-laid ones white).
    LOGPALETTE fromTable{};
    fromTable.palVersion = kPaletteVersion;
    fromTable.palNumEntries = kMaxPaletteEntries;
    // The table follows the header as quads of blue, green, red and a spare byte, so byte 4i+2 is
    // entry i's red.
    const BYTE* table = m_hDib.Lock() + kHeaderBytes;
    for (int i = 0; i < fromTable.palNumEntries; ++i) {
        fromTable.palPalEntry[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    }
    // Going through SetPalette gives this image the same black check and table rewrite as a
    // created one.
    SetPalette(&fromTable);
    return 0;
}

void CDib8Bit::TakeSideBlocks(GlobalBlock&& drawInfo, GlobalBlock&& palette) {
    m_hDrawInfo = std::move(drawInfo);
    auto* info = reinterpret_cast<PalColorsInfo*>(m_hDrawInfo.Lock());
    info->header = *m_pBmih;
    // The identity table lets drawing refer to colours by palette index.
    for (int i = 0; i < 256; ++i) info->indices[i] = static_cast<WORD>(i);
    m_pDrawInfo = reinterpret_cast<BITMAPINFO*>(info);
    m_hPalette = std::move(palette);
    m_pPalette = reinterpret_cast<LOGPALETTE*>(m_hPalette.Lock());
}

// AttachDib rebuilds a 256-entry palette from the copied table; the SetPalette below restores this
// image's own entry count and flags.
std::unique_ptr<CDib> CDib8Bit::Clone() const {
    if (IsEmpty()) return nullptr;
    GlobalBlock copy = CopyPackedDib(m_hDib);
    if (!copy) return nullptr;
    std::unique_ptr<CDib8Bit> clone = NewEmpty();
    if (clone->AttachDib(copy) != 0) return nullptr;
    clone->SetPalette(m_pPalette);
    return clone;
}

std::unique_ptr<CDib> CDib8Bit::CreateCompatible(int width, int height) const {
    const CSize size = GetSize();
    std::unique_ptr<CDib8Bit> image = NewEmpty();
    // GetPaletteSize is nonzero whenever a palette block exists, so only an empty image passes
    // null.
    const LOGPALETTE* palette = GetPaletteSize() != 0 ? m_pPalette : nullptr;
    // A width or height of 0 means this image's own size.
    if (image->CreateDib(width == 0 ? size.cx : width, height == 0 ? size.cy : height, GetXPelsPerMeter(),
                         GetYPelsPerMeter(), palette) != 0) {
        return nullptr;
    }
    return image;
}

int CDib8Bit::GetMaxColorIndex() const {
    if (!m_pPalette || m_pPalette->palNumEntries == 0) return 0;
    return m_pPalette->palNumEntries - 1;
}

int CDib8Bit::GetPaletteSize() const {
    if (!m_pPalette) return 0;
    if (m_pPalette->palNumEntries == 0) return sizeof(LOGPALETTE);
    // A 4-byte header plus 4 bytes per entry; 256 entries give 1028 bytes.
    return m_pPalette->palNumEntries * 4 + 4;
}

int CDib8Bit::GetPalette(LOGPALETTE* out) const {
    // out must have room for GetPaletteSize() bytes.
    if (!m_pPalette || m_pPalette->palNumEntries == 0) return -1;
    std::memcpy(out, m_pPalette, static_cast<std::size_t>(GetPaletteSize()));
    return 0;
}

int CDib8Bit::SetPalette(const LOGPALETTE* palette) {
    if (!palette || !m_pPalette || !m_pDrawInfo || palette->palNumEntries > kMaxPaletteEntries) return -1;
    // Copies only the used entries; memmove tolerates a source that overlaps the stored palette.
    std::memmove(m_pPalette, palette, palette->palNumEntries * 4u + 4u);
    // The cached index belongs to the old palette and must be cleared before GetDarkestIndex
    // recomputes it.
    m_nDarkestIndex = -1;
    const int count = m_pPalette->palNumEntries;
    if (count != 0) {
        const int darkest = GetDarkestIndex();
        // Example: 200 entries whose darkest sums to 30 get black at index 200, and the count
        // becomes 201. A full 256-entry palette under the default limit never gains it.
        if (Brightness(m_pPalette->palPalEntry[darkest]) != 0 && count < BlackAppendLimit()) {
            m_pPalette->palPalEntry[count] = {0, 0, 0, 0};
            m_pPalette->palNumEntries = static_cast<WORD>(count + 1);
            m_nDarkestIndex = count;
        }
    }
    WriteColorTable();
    return 0;
}

// Slots past the palette's count are written white, so all 256 slots are set.
void CDib8Bit::WriteColorTable() {
    if (!m_pBmih) return;
    auto* table = reinterpret_cast<RGBQUAD*>(m_hDib.Lock() + kHeaderBytes);
    for (int i = 0; i < 256; ++i) {
        if (i < m_pPalette->palNumEntries) {
            const PALETTEENTRY& entry = m_pPalette->palPalEntry[i];
            table[i] = {entry.peBlue, entry.peGreen, entry.peRed, 0};
        } else {
            table[i] = {0xFF, 0xFF, 0xFF, 0};
        }
    }
}

void CDib8Bit::SetPixelColor(int x, int y, const BYTE color[3]) {
    if (!m_pPalette) return;
    *GetPixelAddress(x, y) = static_cast<BYTE>(NearestPaletteIndex(m_pPalette, color));
}

void CDib8Bit::GetPixelColor(int x, int y, BYTE color[3]) const {
    const PALETTEENTRY& entry = m_pPalette->palPalEntry[*GetPixelAddress(x, y)];
    color[0] = entry.peBlue;
    color[1] = entry.peGreen;
    color[2] = entry.peRed;
}

BYTE CDib8Bit::GetDarkestIndex() const {
    // The cache is mutable so that this const query can fill it; -1 means unset.
    if (m_nDarkestIndex != -1) return static_cast<BYTE>(m_nDarkestIndex);
    if (!m_pPalette || m_pPalette->palNumEntries == 0) return 0;
    int darkest = 0;
    for (int i = 1; i < m_pPalette->palNumEntries; ++i) {
        // Strict less-than keeps the first of equally dark entries.
        if (Brightness(m_pPalette->palPalEntry[i]) < Brightness(m_pPalette->palPalEntry[darkest])) darkest = i;
    }
    m_nDarkestIndex = darkest;
    return static_cast<BYTE>(darkest);
}

int PaletteUsesBlack(const LOGPALETTE* palette, const GlobalBlock& histogram) {
    if (!palette || histogram.Size() < 256 * sizeof(DWORD)) return 0;
    const BYTE* counts = histogram.Lock();
    // A stray count past 256 names no entry: neither the palette nor the histogram has more.
    const int entries = std::min<int>(palette->palNumEntries, kMaxPaletteEntries);
    for (int i = 0; i < entries; ++i) {
        DWORD count;
        // memcpy reads the count without assuming the block is DWORD-aligned.
        std::memcpy(&count, counts + i * sizeof(DWORD), sizeof count);
        // Returns 1 at the first black entry that has a nonzero pixel count.
        if (Brightness(palette->palPalEntry[i]) == 0 && count != 0) return 1;
    }
    return 0;
}
