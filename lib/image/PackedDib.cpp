/*
 * Works out where the header, colour table and rows of a packed DIB lie, allocates such blocks for
 * the program's own images, and checks blocks handed in from elsewhere. PackedDibLayout::For is
 * the one gate for both paths. AllocPackedDib writes its header from the layout For returns.
 * InspectPackedDib rebuilds a layout from a foreign header and accepts the block only when that
 * layout's pixel size matches the header and fits the block.
 */
#include "lib/image/PackedDib.h"

#include <cstring>
#include <limits>

std::int64_t StrideFor(int width, int bitsPerPixel) {
    const std::int64_t bytesPerPixel = bitsPerPixel / 8;
    // Rounds up to a multiple of 4: width 5 needs 15 bytes at 24 bits and is stored in 16, and
    // needs 5 bytes at 8 bits and is stored in 8.
    return (static_cast<std::int64_t>(width) * bytesPerPixel + 3) & ~std::int64_t{3};
}

std::optional<PackedDibLayout> PackedDibLayout::For(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 8 && bitsPerPixel != 24) return std::nullopt;
    // A negative height, which marks a top-down bitmap, fails here.
    if (width < 1 || height < 1 || height > kMaxRows) return std::nullopt;
    PackedDibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = bitsPerPixel;
    layout.stride = StrideFor(width, bitsPerPixel);
    layout.pixelOffset = bitsPerPixel == 8 ? kPixelOffset8Bit : kPixelOffset24Bit;
    layout.pixelBytes = layout.stride * height;
    // The larger 8-bit offset is subtracted for both depths, so the block total of either depth
    // stays inside a DWORD.
    if (layout.pixelBytes > std::numeric_limits<DWORD>::max() - kPixelOffset8Bit - kSpareBytes) return std::nullopt;
    layout.blockBytes = layout.pixelOffset + layout.pixelBytes + kSpareBytes;
    return layout;
}

GlobalBlock AllocPackedDib(int width, int height, int bitsPerPixel, int xPelsPerMeter, int yPelsPerMeter) {
    const auto layout = PackedDibLayout::For(width, height, bitsPerPixel);
    if (!layout) return {};
    GlobalBlock block = GlobalBlock::Allocate(static_cast<std::size_t>(layout->blockBytes));
    if (!block) return block;
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderBytes;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(layout->pixelBytes);
    header.biXPelsPerMeter = EffectivePelsPerMeter(xPelsPerMeter);
    header.biYPelsPerMeter = EffectivePelsPerMeter(yPelsPerMeter);
    // Only the header is written here; the colour table and rows after it are left as the block
    // came from Allocate.
    std::memcpy(block.Lock(), &header, sizeof header);
    return block;
}

std::optional<PackedDibSource> InspectPackedDib(const GlobalBlock& block) {
    if (!block || block.Size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.Lock(), sizeof header);
    if (header.biSize != kHeaderBytes || header.biCompression != BI_RGB) return std::nullopt;
    const auto layout = PackedDibLayout::For(header.biWidth, header.biHeight, header.biBitCount);
    if (!layout || header.biSizeImage != layout->pixelBytes) return std::nullopt;
    PackedDibSource source{*layout, 0, kHeaderBytes};
    if (layout->bitsPerPixel == 8) {
        if (header.biClrUsed > 256) return std::nullopt;
        // A biClrUsed of 0 means a full table of 256 entries; a table of 16 entries puts the
        // pixels at 40 + 64 = 104.
        source.colorCount = header.biClrUsed == 0 ? 256 : static_cast<int>(header.biClrUsed);
        source.sourcePixelOffset = kHeaderBytes + 4 * static_cast<std::int64_t>(source.colorCount);
    }
    // Blocks from elsewhere need not carry the spare bytes: only the header, table and rows must
    // lie inside the block.
    if (source.sourcePixelOffset + layout->pixelBytes > static_cast<std::int64_t>(block.Size())) return std::nullopt;
    return source;
}
