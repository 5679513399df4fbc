#include "platform/codec/BmpFormat.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int64_t StrideOf(int width, int bitsPerPixel) {
    return (static_cast<std::int64_t>(width) * (bitsPerPixel / 8) + 3) & ~std::int64_t{3};
}

std::optional<BmpLayout> Refuse(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

void PutDword(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

std::optional<BmpHeaders> ReadBmpHeaders(ByteStream& stream) {
    BmpHeaders headers;
    headers.start = stream.Position();
    std::array<BYTE, kBmpFileHeaderBytes> file{};
    if (headers.start < 0 || !stream.ReadAll(file.data(), file.size())) return std::nullopt;
    headers.hasFileHeader = file[0] == 'B' && file[1] == 'M';
    if (headers.hasFileHeader) {
        std::memcpy(&headers.offBits, file.data() + 10, sizeof headers.offBits);
    } else if (!stream.Seek(headers.start)) {
        return std::nullopt;
    }
    if (!stream.ReadAll(&headers.info, kBmpInfoHeaderBytes)) return std::nullopt;
    return headers;
}

std::optional<BmpLayout> CheckBmpLayout(const BmpHeaders& headers, std::int64_t streamLength, QString* error) {
    const BITMAPINFOHEADER& info = headers.info;
    if (info.biSize != kBmpInfoHeaderBytes || info.biPlanes != 1 || info.biCompression != BI_RGB ||
        (info.biBitCount != 8 && info.biBitCount != 24)) {
        return Refuse(error, QStringLiteral("Only uncompressed 8- and 24-bit bitmaps with a 40-byte header are read."));
    }
    if (info.biWidth < 1 || info.biWidth > kBmpMaxSide || info.biHeight == 0 || info.biHeight < -kBmpMaxSide ||
        info.biHeight > kBmpMaxSide) {
        return Refuse(error, QStringLiteral("The bitmap's size is outside 1 to 65535 pixels."));
    }
    if (info.biBitCount == 8 && info.biClrUsed > 256) {
        return Refuse(error, QStringLiteral("The bitmap says it has more than 256 colours."));
    }
    BmpLayout layout;
    layout.width = info.biWidth;
    layout.height = std::abs(info.biHeight);
    layout.topDown = info.biHeight < 0;
    layout.bitsPerPixel = info.biBitCount;
    layout.colorCount = info.biBitCount == 8 ? (info.biClrUsed == 0 ? 256 : static_cast<int>(info.biClrUsed)) : 0;
    layout.stride = StrideOf(layout.width, layout.bitsPerPixel);
    layout.pixelBytes = layout.stride * layout.height;
    layout.tableOffset = headers.start + (headers.hasFileHeader ? kBmpFileHeaderBytes : 0) + kBmpInfoHeaderBytes;
    const std::int64_t tableEnd = layout.tableOffset + 4 * static_cast<std::int64_t>(layout.colorCount);
    layout.pixelOffset = headers.offBits != 0 ? headers.start + headers.offBits : tableEnd;
    if (tableEnd > streamLength) return Refuse(error, QStringLiteral("The bitmap's colour table is cut short."));
    if (layout.pixelOffset > streamLength || layout.pixelBytes > streamLength - layout.pixelOffset) {
        return Refuse(error, QStringLiteral("The bitmap's pixels lie beyond the end of the file."));
    }
    return layout;
}

std::optional<std::vector<PaletteColor>> ReadBmpColorTable(ByteStream& stream, const BmpLayout& layout) {
    std::vector<BYTE> table(4 * static_cast<std::size_t>(layout.colorCount));
    if (!stream.Seek(layout.tableOffset) || !stream.ReadAll(table.data(), static_cast<std::int64_t>(table.size()))) {
        return std::nullopt;
    }
    std::vector<PaletteColor> colors(static_cast<std::size_t>(layout.colorCount));
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    return colors;
}

bool ReadBmpPixels(ByteStream& stream, const BmpLayout& layout, BYTE* destination) {
    return stream.Seek(layout.pixelOffset) && stream.ReadAll(destination, layout.pixelBytes);
}

bool WriteBmp(ByteStream& stream, const BmpPicture& picture) {
    if (picture.width < 1 || picture.height < 1 || picture.width > kBmpMaxSide || picture.height > kBmpMaxSide) {
        return false;
    }
    if (picture.bitsPerPixel == 8 ? picture.palette.empty() || picture.palette.size() > 256
                                  : picture.bitsPerPixel != 24) {
        return false;
    }
    const DWORD colors = picture.bitsPerPixel == 8 ? static_cast<DWORD>(picture.palette.size()) : 0;
    const std::int64_t stride = StrideOf(picture.width, picture.bitsPerPixel);
    const std::int64_t pixelBytes = stride * picture.height;
    const DWORD offBits = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * colors;
    if (pixelBytes > 0xFFFFFFFFll - offBits) return false;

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
    const std::int64_t used = static_cast<std::int64_t>(picture.width) * (picture.bitsPerPixel / 8);
    std::vector<BYTE> row(static_cast<std::size_t>(stride));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(row.data(), picture.bottomRow + y * picture.rowStep, static_cast<std::size_t>(used));
        if (!stream.Write(row.data(), stride)) return false;
    }
    return true;
}
