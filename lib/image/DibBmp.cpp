/*
 * Adapts the framework's CFile to the codec's ByteStream, turning exceptions into failure values,
 * and uses it to read, write and probe BMP files. Reading checks the headers and layout against
 * the stream length and refuses top-down files. It then creates the image at the file's size and
 * resolution, installs an 8-bit colour table as the palette, and reads the pixels straight into
 * the rows. Writing hands the codec a description that points at the image's bottom row and row
 * step. Each CFile overload only wraps the file and calls its ByteStream twin.
 */
#include "lib/image/DibBmp.h"

#include "lib/image/ImageFiles.h"
#include "platform/codec/BmpFormat.h"
#include "platform/mfc/File.h"
#include "platform/mfc/ResourceLoader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The framework's file seen as a byte stream: its exceptions become failures.
class CFileStream : public ByteStream {
public:
    // Holds a reference, so the file must outlive the stream.
    explicit CFileStream(CFile& file) : m_file(file) {}

    std::int64_t Position() override {
        try {
            return m_file.GetPosition();
        } catch (const CFileException&) {
            return -1;
        }
    }
    std::int64_t Length() override {
        try {
            return m_file.GetLength();
        } catch (const CFileException&) {
            return -1;
        }
    }
    bool Seek(std::int64_t position) override {
        try {
            // Succeeds only when the file lands exactly on the requested absolute position.
            return m_file.Seek(position, CFile::begin) == position;
        } catch (const CFileException&) {
            return false;
        }
    }
    std::int64_t Read(void* data, std::int64_t count) override {
        try {
            std::int64_t done = 0;
            while (done < count) {
                // Reads in pieces whose length fits a UINT. A short piece means end of file, and
                // the bytes read so far are returned.
                const UINT piece = static_cast<UINT>(std::min<std::int64_t>(count - done, kPiece));
                const UINT read = m_file.Read(static_cast<BYTE*>(data) + done, piece);
                done += read;
                if (read < piece) break;
            }
            return done;
        } catch (const CFileException&) {
            return -1;
        }
    }
    bool Write(const void* data, std::int64_t count) override {
        try {
            // For example, 3 GiB are written as three 1 GiB pieces.
            for (std::int64_t done = 0; done < count; done += kPiece) {
                m_file.Write(static_cast<const BYTE*>(data) + done,
                             static_cast<UINT>(std::min<std::int64_t>(count - done, kPiece)));
            }
            return true;
        } catch (const CFileException&) {
            return false;
        }
    }

private:
    // 2^30 bytes, well inside a UINT.
    static constexpr std::int64_t kPiece = std::int64_t{1} << 30;
    CFile& m_file;
};

// The layout of a bitmap this reader takes: bottom-up, checked against the file.
std::optional<BmpLayout> ReadableLayout(ByteStream& stream, BmpHeaders* headers) {
    const auto read = ReadBmpHeaders(stream);
    if (!read) return std::nullopt;
    *headers = *read;
    // The layout is checked against the whole stream length.
    auto layout = CheckBmpLayout(*read, stream.Length(), nullptr);
    if (!layout || layout->topDown) return std::nullopt;
    return layout;
}

}  // namespace

int ReadBmpInto(CDib& image, CFile* file, int bitsPerPixel) {
    CFileStream stream(*file);
    return ReadBmpInto(image, stream, bitsPerPixel);
}

int ReadBmpInto(CDib& image, ByteStream& stream, int bitsPerPixel) {
    BmpHeaders headers;
    const auto layout = ReadableLayout(stream, &headers);
    if (!layout || layout->bitsPerPixel != bitsPerPixel) return -1;
    // The image is created with no palette; the file's colours are installed by SetPalette below.
    if (image.CreateDib(layout->width, layout->height, headers.info.biXPelsPerMeter, headers.info.biYPelsPerMeter,
                        nullptr) != 0) {
        return -1;
    }
    if (bitsPerPixel == 8) {
        const auto colors = ReadBmpColorTable(stream, *layout);
        if (!colors) return -1;
        // The count comes from the file's table; SetPalette refuses more than kMaxPaletteEntries.
        LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(colors->size()), {}};
        for (std::size_t i = 0; i < colors->size(); ++i) {
            palette.palPalEntry[i] = {(*colors)[i].red, (*colors)[i].green, (*colors)[i].blue, 0};
        }
        if (image.SetPalette(&palette) != 0) return -1;
    }
    // The pixels are read as one block into the rows, so the image's row size must equal the
    // file's stride.
    if (image.GetRowBytes() != layout->stride) return -1;
    return ReadBmpPixels(stream, *layout, image.GetPixelAddress(0, 0)) ? 0 : -1;
}

int WriteBmpFrom(const CDib& image, CFile* file) {
    CFileStream stream(*file);
    return WriteBmpFrom(image, stream);
}

int WriteBmpFrom(const CDib& image, ByteStream& stream) {
    if (image.IsEmpty()) return -1;
    const BITMAPINFOHEADER& header = image.GetDrawInfo()->bmiHeader;
    const std::vector<PaletteColor> colors = PaletteColorsOf(image);
    const BmpPicture picture{.width = header.biWidth,
                             .height = header.biHeight,
                             .bitsPerPixel = header.biBitCount,
                             .xPelsPerMeter = header.biXPelsPerMeter,
                             .yPelsPerMeter = header.biYPelsPerMeter,
                             .palette = colors,
                             .bottomRow = image.GetPixelAddress(0, 0),
                             .rowStep = image.GetRowBytes()};
    return WriteBmp(stream, picture) ? 0 : -1;
}

int PeekBmpDepth(CFile* file) {
    CFileStream stream(*file);
    return PeekBmpDepth(stream);
}

int PeekBmpDepth(ByteStream& stream) {
    // The start is saved so the probe can put the stream back.
    const std::int64_t start = stream.Position();
    if (start < 0) return 0;
    BmpHeaders headers;
    const auto layout = ReadableLayout(stream, &headers);
    // Seek is evaluated first, so the position is restored whether or not the layout was accepted;
    // a failed seek also gives 0.
    if (!stream.Seek(start) || !layout) return 0;
    return layout->bitsPerPixel;
}

int LoadBitmapResourceInto(CDib& image, UINT resourceId, int bitsPerPixel) {
    CFile file;
    // The resource is opened by its path and read like any other file.
    if (!file.Open(ResourceLoader::BitmapPath(resourceId).toStdString(), CFile::modeRead)) return -1;
    return ReadBmpInto(image, &file, bitsPerPixel);
}
