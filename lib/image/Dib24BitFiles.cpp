#include "lib/image/Dib24Bit.h"
#include "lib/image/DibBmp.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/PackedDib.h"

#include <algorithm>
#include <cstring>

namespace {

int Refused(const QString& reason) {
    SetLastImageFileError(reason);
    return -1;
}

}  // namespace

int CDib24Bit::LoadImageFile(const std::filesystem::path& path) {
    if (!IsEmpty()) return Refused(QStringLiteral("The picture is already filled."));
    GdiplusOnDemand session;
    if (!session.Ready()) return -1;
    QString reason;
    const auto header = ReadImageFileHeader(path, &reason);
    if (!header) return Refused(reason);
    // The 8-bit reader takes palette pictures, and has said why when it refused one.
    if (header->kind == PixelKind::Indexed8) return -1;
    // The rest must fit an image before anything is decoded.
    if (!CanHold(*header, &reason)) return Refused(reason);
    auto decoded = DecodeImageFile(path, DecodeAs::Rgb24, &reason);
    if (!decoded) return Refused(reason);
    if (decoded->info.kind == PixelKind::Indexed8) return -1;  // found only by decoding
    return LoadDecodedImage(std::move(*decoded));
}

bool CDib24Bit::CanHold(const ImageFileInfo& picture, QString* reason) {
    const bool quarterTurn = picture.orientation == 6 || picture.orientation == 8;
    if (PackedDibLayout::For(picture.width, picture.height, 24) &&
        (!quarterTurn || PackedDibLayout::For(picture.height, picture.width, 24))) {
        return true;
    }
    if (reason) {
        *reason = QStringLiteral("The picture is too large to open: %1 x %2 pixels, where a picture holds at most %3 "
                                 "rows and 4 GB of pixels.")
                      .arg(picture.width)
                      .arg(picture.height)
                      .arg(kMaxRows);
    }
    return false;
}

int CDib24Bit::LoadDecodedImage(DecodedImage decoded) {
    if (!IsEmpty()) return Refused(QStringLiteral("The picture is already filled."));
    // What the decoder says is checked like any other outside input.
    SetLastImageFileError(QStringLiteral("The picture is too large or damaged."));
    const ImageFileInfo info = decoded.info;
    if (decoded.bitsPerPixel != 24 || !CanHold(info) || decoded.stride < 3 * std::int64_t{info.width} ||
        decoded.pixels.size() < static_cast<std::size_t>(decoded.stride) * info.height) {
        return -1;
    }
    if (const int created =
            CreateDib(info.width, info.height, LoadedPelsPerMeter(info.dpiX), LoadedPelsPerMeter(info.dpiY), nullptr);
        created != 0) {
        return created;
    }
    for (int k = 0; k < info.height; ++k) {
        std::memcpy(GetPixelAddress(0, info.height - 1 - k), decoded.Line(k), 3 * static_cast<std::size_t>(info.width));
    }
    decoded = DecodedImage();  // before the turn, which holds the picture twice
    SetLastImageFileError(QString());
    int orientation = 1;
    return ReadExifOrientation(info, &orientation) == 0 ? TurnUpright(orientation) : 0;
}

int CDib24Bit::TurnUpright(int orientation) {
    const CSize size = GetSize();
    if (orientation == 3) {
        // Half a turn in place: row k and row H - 1 - k trade places, each reversed.
        for (int k = 0; k < (size.cy + 1) / 2; ++k) {
            BYTE* low = m_pRows[k];
            BYTE* high = m_pRows[size.cy - 1 - k];
            const int count = low == high ? size.cx / 2 : size.cx;
            for (int i = 0; i < count; ++i) {
                std::swap_ranges(low + 3 * i, low + 3 * i + 3, high + 3 * (size.cx - 1 - i));
            }
        }
        return 0;
    }
    if (orientation != 6 && orientation != 8) return 0;
    // The resolutions stay with their axes of the file, as they were stated.
    CDib24Bit turned;
    if (const int created = turned.CreateDib(size.cy, size.cx, GetXPelsPerMeter(), GetYPelsPerMeter(), nullptr);
        created != 0) {
        return created;
    }
    // Row k becomes column k read downward (clockwise) or column H - 1 - k read upward, copied
    // in tiles so that the column writes stay within a few cache lines.
    constexpr int kTile = 64;
    const bool clockwise = orientation == 6;
    for (int k0 = 0; k0 < size.cy; k0 += kTile) {
        for (int i0 = 0; i0 < size.cx; i0 += kTile) {
            for (int k = k0; k < std::min(k0 + kTile, size.cy); ++k) {
                const BYTE* from = m_pRows[k] + 3 * i0;
                const int x = clockwise ? k : size.cy - 1 - k;
                for (int i = i0; i < std::min(i0 + kTile, size.cx); ++i, from += 3) {
                    std::memcpy(turned.m_pRows[clockwise ? size.cx - 1 - i : i] + 3 * x, from, 3);
                }
            }
        }
    }
    FreeBits();
    m_hDib = std::move(turned.m_hDib);
    m_hRows = std::move(turned.m_hRows);
    std::swap(m_pBmih, turned.m_pBmih);
    std::swap(m_pBits, turned.m_pBits);
    std::swap(m_pDrawInfo, turned.m_pDrawInfo);
    std::swap(m_pRows, turned.m_pRows);
    return 0;
}

int CDib24Bit::ReadBmp(CFile* file) { return ReadBmpInto(*this, file, 24); }

int CDib24Bit::LoadBitmapResource(UINT resourceId) { return LoadBitmapResourceInto(*this, resourceId, 24); }

int CDib24Bit::SaveImageFile(const std::filesystem::path& path, int format, const int* quality,
                             int qualitySize) const {
    if (format != 0 && format != 1 && format != 3 && format != 4) return -1;
    const bool qualityGiven = format == 3 && quality && qualitySize == sizeof(int);
    return SaveDibImageFile(*this, path, format, qualityGiven ? std::clamp(*quality, 0, 100) : kEncoderDefaultQuality);
}

int CDib24Bit::WriteBmp(CFile* file) const { return WriteBmpFrom(*this, file); }
