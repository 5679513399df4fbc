/*
 * Implements the image base class's shared parts: reading the header's size, row bytes and
 * resolution, copying pixel bytes out, copying a packed bitmap into the library's own layout,
 * building the row-address table and taking ownership of a block. A subclass fills an image in a
 * fixed order: BuildRowTable for the new block, then TakePackedDib, then it sets m_pDrawInfo. A
 * null m_pDrawInfo makes the getters answer defaults.
 */
#include "lib/image/Dib.h"

#include "lib/image/PackedDib.h"

#include <cstring>

int CDib::GetRowBytes() const {
    if (!m_pDrawInfo) return 4;
    const BITMAPINFOHEADER& header = m_pDrawInfo->bmiHeader;
    // A zero height would divide by zero below, so the stride comes from width and depth instead.
    if (header.biHeight == 0) return static_cast<int>(StrideFor(header.biWidth, header.biBitCount));
    // For example, biSizeImage 1200 and height 40 give 30 bytes a row.
    return static_cast<int>(header.biSizeImage / static_cast<DWORD>(header.biHeight));
}

CSize CDib::GetSize() const {
    if (!m_pDrawInfo) return {};
    return {m_pDrawInfo->bmiHeader.biWidth, m_pDrawInfo->bmiHeader.biHeight};
}

int CDib::GetXPelsPerMeter() const {
    return m_pDrawInfo ? EffectivePelsPerMeter(m_pDrawInfo->bmiHeader.biXPelsPerMeter) : kDefaultPelsPerMeter;
}

int CDib::GetYPelsPerMeter() const {
    return m_pDrawInfo ? EffectivePelsPerMeter(m_pDrawInfo->bmiHeader.biYPelsPerMeter) : kDefaultPelsPerMeter;
}

int CDib::CopyBitsOut(BYTE* destination, int offset, int count) const {
    if (!m_pBits || !m_pDrawInfo) return 0;
    const std::int64_t available = m_pDrawInfo->bmiHeader.biSizeImage;
    if (count == -1) count = static_cast<int>(available);
    // The sum is taken in 64 bits so that a large offset cannot wrap. With count -1, only offset 0
    // passes, since count then equals the whole pixel size.
    if (offset < 0 || count < 0 || offset + static_cast<std::int64_t>(count) > available) return 0;
    std::memcpy(destination, m_pBits + offset, static_cast<std::size_t>(count));
    return count;
}

CSize CDib::GetTriangleGridSize() const {
    const CSize size = GetSize();
    // For example, a 15 x 15 image gives (15 - 3) / 4 = 3 columns and 15 / 7 = 2 rows.
    return {size.cx > 2 ? (size.cx - 3) / 4 : 0, size.cy / 7};
}

GlobalBlock CDib::CopyPackedDib(const GlobalBlock& source) {
    const auto inspected = InspectPackedDib(source);
    if (!inspected) return {};
    const PackedDibLayout& layout = inspected->layout;
    GlobalBlock copy = GlobalBlock::Allocate(static_cast<std::size_t>(layout.blockBytes));
    if (!copy) return copy;
    const BYTE* from = source.Lock();
    BYTE* to = copy.Lock();
    std::memcpy(to, from, kHeaderBytes);
    // An 8-bit copy always gets a full 256-entry table, so biClrUsed and biClrImportant are reset
    // to 0 to state that.
    if (layout.bitsPerPixel == 8) {
        const RGBQUAD white{0xFF, 0xFF, 0xFF, 0};
        for (int i = 0; i < 256; ++i) {
            const BYTE* entry = i < inspected->colorCount ? from + kHeaderBytes + 4 * i
                                                          : reinterpret_cast<const BYTE*>(&white);
            std::memcpy(to + kHeaderBytes + 4 * i, entry, 4);
        }
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(to);
        header->biClrUsed = 0;
        header->biClrImportant = 0;
    }
    // The pixels move from the source's own offset to the layout's offset, which can differ when
    // the source's colour table is shorter.
    std::memcpy(to + layout.pixelOffset, from + inspected->sourcePixelOffset,
                static_cast<std::size_t>(layout.pixelBytes));
    return copy;
}

bool CDib::BuildRowTable(BITMAPINFOHEADER* header, int pixelOffset) {
    const int height = header->biHeight;
    GlobalBlock rows = GlobalBlock::Allocate(static_cast<std::size_t>(height) * sizeof(BYTE*));
    if (!rows) return false;
    const std::int64_t stride = StrideFor(header->biWidth, header->biBitCount);
    auto** table = reinterpret_cast<BYTE**>(rows.Lock());
    BYTE* first = reinterpret_cast<BYTE*>(header) + pixelOffset;
    // stride is 64-bit, so y * stride does not overflow for tall images; row 0 is the first stored
    // row.
    for (int y = 0; y < height; ++y) table[y] = first + y * stride;
    // The image is changed only after the allocation succeeded, so a failure leaves the old table
    // in place.
    m_hRows = std::move(rows);
    m_pRows = table;
    return true;
}

void CDib::TakePackedDib(GlobalBlock&& block, int pixelOffset) {
    m_hDib = std::move(block);
    m_pBmih = reinterpret_cast<BITMAPINFOHEADER*>(m_hDib.Lock());
    // m_pDrawInfo is not set here; the caller points it at the header afterwards.
    m_pBits = m_hDib.Lock() + pixelOffset;
}

bool ClampPointToImage(const CDib* image, POINT* point) {
    const CSize size = image->GetSize();
    if (size.cx < 1 || size.cy < 1) {
        *point = {-1, -1};
        return false;
    }
    if (point->x < 0) point->x = 0;
    if (point->x >= size.cx) point->x = size.cx - 1;
    if (point->y < 0) point->y = 0;
    if (point->y >= size.cy) point->y = size.cy - 1;
    return true;
}
