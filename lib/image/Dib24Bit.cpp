/*
 * Creates, attaches, frees and clones 24-bit images, and reads and writes single pixels. Creation
 * and attaching both build the row table before the block becomes the image's own, so a failure
 * leaves the image empty.
 */
#include "lib/image/Dib24Bit.h"

#include "lib/image/PackedDib.h"

#include <cstring>

int CDib24Bit::CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) {
    // A filled image is never refilled, and a palette is refused because a 24-bit bitmap has no
    // colour table.
    if (!IsEmpty() || palette) return -1;
    GlobalBlock dib = AllocPackedDib(width, height, 24, xPelsPerMeter, yPelsPerMeter);
    if (!dib || !BuildRowTable(reinterpret_cast<BITMAPINFOHEADER*>(dib.Lock()), kPixelOffset24Bit)) return -1;
    TakePackedDib(std::move(dib), kPixelOffset24Bit);
    // With no colour table, the drawing info is just the header.
    m_pDrawInfo = reinterpret_cast<BITMAPINFO*>(m_pBmih);
    return 0;
}

int CDib24Bit::AttachDib(GlobalBlock& packedDib) {
    if (!IsEmpty()) return -1;
    const auto inspected = InspectPackedDib(packedDib);
    if (!inspected || inspected->layout.bitsPerPixel != 24) return -1;
    // On failure packedDib has not been moved, so the caller still owns it.
    if (!BuildRowTable(reinterpret_cast<BITMAPINFOHEADER*>(packedDib.Lock()), kPixelOffset24Bit)) return -1;
    TakePackedDib(std::move(packedDib), kPixelOffset24Bit);
    m_pDrawInfo = reinterpret_cast<BITMAPINFO*>(m_pBmih);
    return 0;
}

int CDib24Bit::FreeBits() {
    m_hRows.Free();
    m_pRows = nullptr;
    m_hDib.Free();
    m_pBmih = nullptr;
    m_pBits = nullptr;
    m_pDrawInfo = nullptr;
    return 0;
}

std::unique_ptr<CDib> CDib24Bit::Clone() const {
    if (IsEmpty()) return nullptr;
    auto clone = CreateCompatible(0, 0);
    // Row 0's address is the start of the pixel bytes, so all biSizeImage bytes land in the clone
    // in one copy.
    if (clone) CopyBitsOut(clone->GetPixelAddress(0, 0), 0, -1);
    return clone;
}

std::unique_ptr<CDib> CDib24Bit::CreateCompatible(int width, int height) const {
    const CSize size = GetSize();
    auto image = std::make_unique<CDib24Bit>();
    // A zero width or height takes this image's own, as Clone's call with (0, 0) relies on.
    if (image->CreateDib(width == 0 ? size.cx : width, height == 0 ? size.cy : height, GetXPelsPerMeter(),
                         GetYPelsPerMeter(), nullptr) != 0) {
        return nullptr;
    }
    return image;
}

void CDib24Bit::SetPixelColor(int x, int y, const BYTE color[3]) { std::memcpy(GetPixelAddress(x, y), color, 3); }

void CDib24Bit::GetPixelColor(int x, int y, BYTE color[3]) const { std::memcpy(color, GetPixelAddress(x, y), 3); }
