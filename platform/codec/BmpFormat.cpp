/*
 * Reads and writes 8- and 24-bit BMP data through a ByteStream. A reader calls ReadBmpHeaders,
 * then passes the result and the stream's length to CheckBmpLayout. CheckBmpLayout turns the
 * header values into a BmpLayout of offsets and sizes only after checking them against that
 * length. ReadBmpColorTable and ReadBmpPixels then seek to those offsets, with run-length rows
 * going through DecodeBmpRle8. BmpPixelsWithin is a looser check for bitmaps of other depths, and
 * WriteBmp builds both headers and the table in one buffer before writing padded rows.
 */
#include "platform/codec/BmpFormat.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes per row are rounded up to a multiple of 4. E.g. width 3 at 24 bits is 9 bytes, stored as
// 12, and width 5 at 8 bits is stored as 8. bitsPerPixel / 8 holds for the 8 and 24 bits both
// callers have already checked.
constexpr std::int64_t StrideOf(int width, int bitsPerPixel) {
    return (static_cast<std::int64_t>(width) * (bitsPerPixel / 8) + 3) & ~std::int64_t{3};
}

std::optional<BmpLayout> Refuse(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// Copies the four bytes as they lie in memory, so `at` needs no alignment.
void PutDword(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

std::optional<BmpHeaders> ReadBmpHeaders(ByteStream& stream) {
    BmpHeaders headers;
    headers.start = stream.Position();
    std::array<BYTE, kBmpFileHeaderBytes> file{};
    // A negative position means the stream could not report one; a stream holding fewer than 14
    // bytes from start also fails here.
    if (headers.start < 0 || !stream.ReadAll(file.data(), file.size())) return std::nullopt;
    headers.hasFileHeader = file[0] == 'B' && file[1] == 'M';
    if (headers.hasFileHeader) {
        // Bytes 10 to 13 of the file header hold the pixels' offset from the bitmap's start.
        std::memcpy(&headers.offBits, file.data() + 10, sizeof headers.offBits);
    } else if (!stream.Seek(headers.start)) {
        return std::nullopt;
    }
    // Only the first 40 bytes are read, even for a 108- or 124-byte header; CheckBmpLayout later
    // steps over the rest by biSize.
    if (!stream.ReadAll(&headers.info, kBmpInfoHeaderBytes)) return std::nullopt;
    return headers;
}

namespace {

bool HeaderSizeTaken(DWORD size, BmpKinds kinds) {
    return size == kBmpInfoHeaderBytes ||
           (kinds == BmpKinds::Loader && (size == kBmpV4HeaderBytes || size == kBmpV5HeaderBytes));
}

QString CompressionName(DWORD compression) {
    switch (compression) {
    case 1:
        return QStringLiteral("RLE8");
    case 2:
        return QStringLiteral("RLE4");
    case 3:
    case 6:
        return QStringLiteral("bit fields");
    case 4:
        return QStringLiteral("JPEG");
    case 5:
        return QStringLiteral("PNG");
    default:
        return QString::number(compression);
    }
}

}  // namespace

std::optional<BmpLayout> CheckBmpLayout(const BmpHeaders& headers, std::int64_t streamLength, QString* error,
                                        BmpKinds kinds) {
    const BITMAPINFOHEADER& info = headers.info;
    if (!HeaderSizeTaken(info.biSize, kinds)) {
        return Refuse(error, kinds == BmpKinds::Classic
                                 ? QStringLiteral("The bitmap's header is not the 40-byte kind that is read.")
                                 : QStringLiteral("The bitmap's header (%1 bytes) is not a kind that is read.")
                                       .arg(info.biSize));
    }
    if (info.biPlanes != 1 || (info.biBitCount != 8 && info.biBitCount != 24)) {
        return Refuse(error,
                      QStringLiteral("Only 8- and 24-bit bitmaps are read, not %1-bit ones.").arg(info.biBitCount));
    }
    // Run-length rows are taken only by the Loader kind and only at 8 bits; any other non-RGB
    // compression is refused just below.
    const bool rle8 = kinds == BmpKinds::Loader && info.biBitCount == 8 && info.biCompression == kBmpRle8;
    if (info.biCompression != BI_RGB && !rle8) {
        return Refuse(error, QStringLiteral("The bitmap is compressed (%1), which is not read.")
                                 .arg(CompressionName(info.biCompression)));
    }
    // A height of 0 is refused. A negative height marks top-down rows and is bounded the same way.
    if (info.biWidth < 1 || info.biWidth > kBmpMaxSide || info.biHeight == 0 || info.biHeight < -kBmpMaxSide ||
        info.biHeight > kBmpMaxSide) {
        return Refuse(error, QStringLiteral("The bitmap's size is outside 1 to 65535 pixels."));
    }
    if (rle8 && info.biHeight < 0) {
        return Refuse(error, QStringLiteral("The bitmap's header is damaged: run-length encoded rows go bottom-up."));
    }
    if (info.biBitCount == 8 && info.biClrUsed > 256) {
        return Refuse(error, QStringLiteral("The bitmap says it has more than 256 colours."));
    }
    BmpLayout layout;
    layout.width = info.biWidth;
    layout.height = std::abs(info.biHeight);
    layout.topDown = info.biHeight < 0;
    layout.bitsPerPixel = info.biBitCount;
    // biClrUsed 0 means a full 256-entry table, and 24-bit bitmaps get no table. E.g. biClrUsed 16
    // gives 16 entries, 64 bytes.
    layout.colorCount = info.biBitCount == 8 ? (info.biClrUsed == 0 ? 256 : static_cast<int>(info.biClrUsed)) : 0;
    layout.rle8 = rle8;
    layout.stride = StrideOf(layout.width, layout.bitsPerPixel);
    layout.pixelBytes = layout.stride * layout.height;
    // The table follows the whole info header, so a later header's extra bytes are skipped by
    // biSize. E.g. start 0, a file header and biSize 40 put the table at 54; 256 entries end it at
    // 1078, where the pixels begin when offBits is 0.
    layout.tableOffset = headers.start + (headers.hasFileHeader ? kBmpFileHeaderBytes : 0) + info.biSize;
    const std::int64_t tableEnd = layout.tableOffset + 4 * static_cast<std::int64_t>(layout.colorCount);
    layout.pixelOffset = headers.offBits != 0 ? headers.start + headers.offBits : tableEnd;
    // Both limits are checked before anything is read, so a caller allocates for a picture only
    // once its table and data start lie inside the stream.
    if (tableEnd > streamLength) return Refuse(error, QStringLiteral("The bitmap's colour table is cut short."));
    if (layout.pixelOffset > streamLength) {
        return Refuse(error, QStringLiteral("The bitmap's pixels lie beyond the end of the file."));
    }
    const std::int64_t rest = streamLength - layout.pixelOffset;
    if (rle8) {
        // Writers often leave the size out; what the file holds bounds it in any case.
        layout.dataBytes = info.biSizeImage != 0 ? std::min<std::int64_t>(info.biSizeImage, rest) : rest;
    } else {
        // Uncompressed rows must be present in full: stride × height must fit between pixelOffset
        // and the stream's end.
        layout.dataBytes = layout.pixelBytes;
        if (layout.pixelBytes > rest) {
            return Refuse(error, QStringLiteral("The bitmap's pixels lie beyond the end of the file."));
        }
    }
    return layout;
}

bool BmpPixelsWithin(const BmpHeaders& headers, std::int64_t streamLength, QString* error) {
    const BITMAPINFOHEADER& info = headers.info;
    // With offBits 0, the pixels are taken to start right after the info header, with no colour
    // table counted, unlike in CheckBmpLayout.
    const std::int64_t pixelOffset =
        headers.start + (headers.offBits != 0 ? headers.offBits
                                              : (headers.hasFileHeader ? kBmpFileHeaderBytes : 0) + info.biSize);
    const auto cutShort = [error](const QString& what) {
        if (error) *error = QStringLiteral("The file ends too soon: %1.").arg(what);
        return false;
    };
    if (pixelOffset > streamLength) return cutShort(QStringLiteral("the bitmap's pixels would begin past its end"));
    constexpr DWORD kBitFields = 3;
    const bool uncompressed = info.biCompression == BI_RGB || info.biCompression == kBitFields;
    // Compressed data cannot be measured without decoding, and values outside these ranges are not
    // judged here; both pass once the start lies inside the stream.
    if (!uncompressed || info.biWidth < 1 || info.biBitCount < 1 || info.biBitCount > 32) return true;
    // Rows of any depth are padded to 4 bytes. E.g. 10 pixels at 1 bit take (10 + 31) / 32 × 4 = 4
    // bytes, and at 24 bits (240 + 31) / 32 × 4 = 32.
    const std::int64_t stride = (std::int64_t{info.biWidth} * info.biBitCount + 31) / 32 * 4;
    const std::int64_t rows = std::abs(std::int64_t{info.biHeight});
    if (stride * rows > streamLength - pixelOffset) {
        return cutShort(QStringLiteral("the bitmap's pixels stop before its last row"));
    }
    return true;
}

std::optional<std::vector<PaletteColor>> ReadBmpColorTable(ByteStream& stream, const BmpLayout& layout) {
    std::vector<BYTE> table(4 * static_cast<std::size_t>(layout.colorCount));
    if (!stream.Seek(layout.tableOffset) || !stream.ReadAll(table.data(), static_cast<std::int64_t>(table.size()))) {
        return std::nullopt;
    }
    std::vector<PaletteColor> colors(static_cast<std::size_t>(layout.colorCount));
    // Each entry is stored blue, green, red, then a fourth byte that is dropped.
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    return colors;
}

bool ReadBmpPixels(ByteStream& stream, const BmpLayout& layout, BYTE* destination) {
    if (!stream.Seek(layout.pixelOffset)) return false;
    // Uncompressed rows go straight into destination, which must hold pixelBytes.
    if (!layout.rle8) return stream.ReadAll(destination, layout.pixelBytes);
    std::vector<BYTE> data(static_cast<std::size_t>(layout.dataBytes));
    return stream.ReadAll(data.data(), layout.dataBytes) && DecodeBmpRle8(data, layout, destination);
}

bool DecodeBmpRle8(std::span<const BYTE> data, const BmpLayout& layout, BYTE* destination) {
    // Zeroed first, so pixels that no run reaches, after a delta or an early end, hold index 0.
    std::memset(destination, 0, static_cast<std::size_t>(layout.pixelBytes));
    // Where the next pixel goes; rows count from the bottom, as the file stores them. Both
    // may run past the picture: what lands outside is dropped.
    std::int64_t x = 0;
    std::int64_t y = 0;
    // n pixels from x on in row y, as far as they fall inside the picture.
    const auto span = [&](std::int64_t n, auto&& fill) {
        // x grows even when the run is dropped, so later commands in the row land where the file
        // puts them. A run crossing the right edge is cut to width − x pixels.
        if (y < layout.height && x < layout.width) {
            fill(destination + y * layout.stride + x, static_cast<std::size_t>(std::min(n, layout.width - x)));
        }
        x += n;
    };
    std::size_t at = 0;
    // Each command takes two bytes. Data ending mid-command, or a position past the last row,
    // stops the loop.
    while (at + 2 <= data.size() && y < layout.height) {
        const BYTE count = data[at];
        const BYTE value = data[at + 1];
        at += 2;
        if (count != 0) {
            // Encoded mode: e.g. bytes 03 07 write index 7 into three pixels.
            span(count, [value](BYTE* to, std::size_t n) { std::memset(to, value, n); });
        } else if (value == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the picture
            return true;
        } else if (value == 2) {  // move right and up
            // A delta needs two more bytes, right then up. Up means toward higher rows, because
            // row 0 is the bottom.
            if (at + 2 > data.size()) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // value literal pixels, padded to an even count
            // Absolute mode needs all its literal bytes: e.g. 00 03 a b c pad copies three pixels
            // and moves past four bytes. The pad byte may be missing at the very end of the data.
            if (at + value > data.size()) return false;
            const BYTE* literal = data.data() + at;
            span(value, [literal](BYTE* to, std::size_t n) { std::memcpy(to, literal, n); });
            at = std::min(data.size(), at + value + (value & 1));
        }
    }
    // Many writers end without the end-of-picture mark.
    return true;
}

bool WriteBmp(ByteStream& stream, const BmpPicture& picture) {
    if (picture.width < 1 || picture.height < 1 || picture.width > kBmpMaxSide || picture.height > kBmpMaxSide) {
        return false;
    }
    // An 8-bit picture needs 1 to 256 palette entries, and any depth other than 8 must be 24.
    if (picture.bitsPerPixel == 8 ? picture.palette.empty() || picture.palette.size() > 256
                                  : picture.bitsPerPixel != 24) {
        return false;
    }
    const DWORD colors = picture.bitsPerPixel == 8 ? static_cast<DWORD>(picture.palette.size()) : 0;
    const std::int64_t stride = StrideOf(picture.width, picture.bitsPerPixel);
    const std::int64_t pixelBytes = stride * picture.height;
    const DWORD offBits = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * colors;
    // The file size goes into a 4-byte field, so headers, table and rows together must fit in 32
    // bits. E.g. 8 bits with 256 colours give offBits 54 + 1024 = 1078.
    if (pixelBytes > 0xFFFFFFFFll - offBits) return false;

    // The buffer starts zeroed, so the reserved header bytes and each table entry's fourth byte
    // stay 0.
    std::vector<BYTE> head(offBits);
    head[0] = 'B';
    head[1] = 'M';
    PutDword(&head[2], static_cast<DWORD>(offBits + pixelBytes));
    PutDword(&head[10], offBits);
    BITMAPINFOHEADER info{};
    info.biSize = kBmpInfoHeaderBytes;
    info.biWidth = picture.width;
    info.biHeight = picture.height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(picture.bitsPerPixel);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixelBytes);
    info.biXPelsPerMeter = picture.xPelsPerMeter;
    info.biYPelsPerMeter = picture.yPelsPerMeter;
    // colors is the palette size, never 0 at 8 bits, so the table reads back with the same count.
    info.biClrUsed = colors;
    info.biClrImportant = colors;
    std::memcpy(&head[kBmpFileHeaderBytes], &info, sizeof info);
    for (DWORD i = 0; i < colors; ++i) {
        const PaletteColor& color = picture.palette[i];
        BYTE* entry = &head[kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * i];
        entry[0] = color.blue;
        entry[1] = color.green;
        entry[2] = color.red;
    }
    if (!stream.Write(head.data(), static_cast<std::int64_t>(head.size()))) return false;

    // Rows that already lie one after another, padding included, go out in one piece.
    if (picture.rowStep == stride) return stream.Write(picture.bottomRow, pixelBytes);
    // Otherwise each row is copied into a buffer of the file's stride. Only `used` bytes are
    // copied, so its padding stays as first zeroed; rowStep may be any step, negative included.
    const std::int64_t used = static_cast<std::int64_t>(picture.width) * (picture.bitsPerPixel / 8);
    std::vector<BYTE> row(static_cast<std::size_t>(stride));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(row.data(), picture.bottomRow + y * picture.rowStep, static_cast<std::size_t>(used));
        if (!stream.Write(row.data(), stride)) return false;
    }
    return true;
}
