/*
 * Probes, decodes and encodes picture files: BMP, PNG, GIF and JPEG by their own readers and
 * writers, TIFF and anything else Qt reads through Qt. Probing reads the first bytes to find a
 * file's format, pixel kind and size. DecodeProbed then sends it to the bitmap loader, the PNG or
 * GIF palette readers, libjpeg's line reader or Qt, and each path checks the decoded size against
 * kMaxDecodedBytes before taking memory for pixels. Results are 8-bit palette pictures, whose
 * palette is padded to cover every index used, or 24-bit colour lines. Probing, encoding and the
 * encoder list refuse to work unless at least one session token from CodecStartup is still
 * registered. Writes other than GIF go through a CheckedSaveFile that is committed only when the
 * writer succeeded.
 */
#include "platform/codec/ImageCodec.h"

#include "platform/codec/BmpFormat.h"
#include "platform/codec/DeviceStream.h"
#include "platform/codec/ExifOrientation.h"
#include "platform/codec/GifFile.h"
#include "platform/codec/JpegFile.h"
#include "platform/codec/PngFile.h"
#include "platform/codec/RegularFile.h"
#include "platform/win/CheckedSaveFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// Guards g_sessions and g_nextToken; every function that reads or changes either one locks it
// first.
std::mutex g_sessionMutex;
// The tokens of started sessions. The library counts as started while any token remains, whichever
// it is.
std::set<CodecToken> g_sessions;
// The token CodecStartup hands out next; it starts at 1 and only grows.
CodecToken g_nextToken = 1;

// The values compared against the CLSID that EncodeImageFile receives in order to pick a writer.
enum EncoderValue : std::uint32_t {
    kBmpEncoder = 0x424D5020,   // "BMP "
    kPngEncoder = 0x504E4720,   // "PNG "
    kGifEncoder = 0x47494620,   // "GIF "
    kJpegEncoder = 0x4A504547,  // "JPEG"
    kTiffEncoder = 0x54494646,  // "TIFF"
};

// The list GetImageEncoders returns, pairing each encoder value with its MIME type;
// EncodeImageFile accepts exactly these five.
constexpr ImageEncoderInfo kEncoders[] = {
    {{kBmpEncoder}, "image/bmp"},   {{kPngEncoder}, "image/png"},   {{kGifEncoder}, "image/gif"},
    {{kJpegEncoder}, "image/jpeg"}, {{kTiffEncoder}, "image/tiff"},
};

// Stores the reason when there is somewhere to put it, so a failing path can end in a single
// return; error may be null.
template <typename T>
std::optional<T> Refuse(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

bool SessionOpen() {
    std::lock_guard lock(g_sessionMutex);
    return !g_sessions.empty();
}

QString QtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Casting to unsigned char keeps bytes of 0x80 and above from sign-extending. For example, the
// bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// The cap is shown in whole mebibytes, rounded down by the shift of 20. The progressive form adds
// words saying that the decoder's own copy is counted too.
QString TooLargeToOpen(int width, int height, bool progressiveJpeg = false) {
    return QStringLiteral("The picture is too large to open: %1 x %2 pixels%3, where a picture may take at most %4 MB "
                          "once decoded%5.")
        .arg(width)
        .arg(height)
        .arg(progressiveJpeg ? QStringLiteral(" in a progressive JPEG") : QString())
        .arg(kMaxDecodedBytes >> 20)
        .arg(progressiveJpeg ? QStringLiteral(", counting the decoder's copy of the whole picture") : QString());
}

// Why a file is not read as an 8-bit palette picture, in words the user can act on.
QString NotIndexedReason(PixelKind kind, ImageFileFormat format) {
    // JPEG is tested first because it has no palette whatever kind was guessed for it. The bitmap
    // message also covers 8-bit bitmaps with any other compression.
    if (format == ImageFileFormat::Jpeg) return QStringLiteral("A JPEG picture has no palette.");
    if (kind == PixelKind::IndexedFewer) return QStringLiteral("The picture has fewer than 8 bits a pixel.");
    if (format == ImageFileFormat::Bmp) {
        return QStringLiteral("The bitmap is not an 8-bit one, uncompressed or RLE8.");
    }
    return QStringLiteral("The picture holds colours or grey levels, not 8-bit palette indices.");
}

// The highest palette index in `height` lines of `width` pixels.
template <typename LineOf>
std::uint8_t HighestIndex(int width, int height, LineOf lineOf) {
    // Stops as soon as 255 is found, because no index can be higher. Needs a width of at least 1,
    // which CoverEveryIndex makes sure of.
    std::uint8_t highest = 0;
    for (int k = 0; k < height && highest < 255; ++k) {
        const std::uint8_t* line = lineOf(k);
        highest = std::max(highest, *std::max_element(line, line + width));
    }
    return highest;
}

// Files may hold indices past their palette; they are kept, and the palette grows with
// black entries up to the highest index used, so that every encoder can write it back.
template <typename LineOf>
void CoverEveryIndex(std::vector<PaletteColor>& palette, int width, int height, LineOf lineOf) {
    // A palette of 256 entries already covers every 8-bit index. For example, 16 entries with 20
    // as the highest index give needed = 21, so the palette grows by 5.
    if (palette.size() >= 256 || width < 1) return;
    const std::size_t needed = std::size_t{HighestIndex(width, height, lineOf)} + 1;
    if (needed > palette.size()) palette.resize(needed);
}

// Works on the file already opened by ProbeFile. An 8-bit bitmap with any other compression, or
// one deeper than 8 bits, keeps the kind ImageFileInfo starts with.
std::optional<ImageFileInfo> ProbeBmp(QFile& file, QString* error) {
    DeviceStream stream(file);
    const auto headers = ReadBmpHeaders(stream);
    if (!headers) return Refuse<ImageFileInfo>(error, QStringLiteral("The bitmap's headers are cut short."));
    // Qt reads a bitmap cut short as one whose missing rows are black.
    if (!BmpPixelsWithin(*headers, stream.Length(), error)) return std::nullopt;
    const BITMAPINFOHEADER& header = headers->info;
    ImageFileInfo info;
    info.format = ImageFileFormat::Bmp;
    if (header.biBitCount == 8 && (header.biCompression == BI_RGB || header.biCompression == kBmpRle8)) {
        info.kind = PixelKind::Indexed8;
    } else if (header.biBitCount < 8) {
        info.kind = PixelKind::IndexedFewer;
    }
    info.width = header.biWidth;
    // A negative height marks a top-down bitmap. Widening to 64 bits before negating keeps
    // INT32_MIN from overflowing.
    info.height = header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    info.dpiX = DpiOfDotsPerMetre(header.biXPelsPerMeter);
    info.dpiY = DpiOfDotsPerMetre(header.biYPelsPerMeter);
    return info;
}

// Palette indices, or grey levels that Qt writes for a grey ramp palette (TIFF): what Qt
// decoded is the only thing trusted, as the reader's own answer before decoding is left
// undefined by a damaged header.
PixelKind KindOfDecoded(const QImage& decoded, ImageFileFormat format) {
    if (decoded.format() == QImage::Format_Indexed8 ||
        (format == ImageFileFormat::Tiff && decoded.format() == QImage::Format_Grayscale8)) {
        return PixelKind::Indexed8;
    }
    // Qt's 1-bit formats count as palettes of fewer than 8 bits; everything else is Other.
    if (decoded.format() == QImage::Format_Mono || decoded.format() == QImage::Format_MonoLSB) {
        return PixelKind::IndexedFewer;
    }
    return PixelKind::Other;
}

// Opens the file again and rereads the headers, checking the layout in loader mode. Rows stay in
// the file's order with the layout's stride, and bottomUp records which way round they are.
std::optional<DecodedImage> DecodeBmpIndexed(const std::filesystem::path& path, DecodedImage image, QString* error) {
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly)) return Refuse<DecodedImage>(error, file.errorString());
    DeviceStream stream(file);
    const auto headers = ReadBmpHeaders(stream);
    if (!headers) return Refuse<DecodedImage>(error, QStringLiteral("The bitmap's headers are cut short."));
    const auto layout = CheckBmpLayout(*headers, stream.Length(), error, BmpKinds::Loader);
    if (!layout) return std::nullopt;
    // The layout check admits other depths, but only 8-bit pixels are kept as indices here.
    if (layout->bitsPerPixel != 8) {
        return Refuse<DecodedImage>(error, NotIndexedReason(PixelKind::Other, ImageFileFormat::Bmp));
    }
    auto colors = ReadBmpColorTable(stream, *layout);
    if (!colors) return Refuse<DecodedImage>(error, QStringLiteral("The bitmap's colour table cannot be read."));
    image.palette = std::move(*colors);
    image.pixels.resize(static_cast<std::size_t>(layout->pixelBytes));
    if (!ReadBmpPixels(stream, *layout, image.pixels.data())) {
        return Refuse<DecodedImage>(error, QStringLiteral("The bitmap's pixels cannot be read."));
    }
    image.stride = layout->stride;
    image.bottomUp = !layout->topDown;
    return image;
}

// Moves the palette and pixels out, leaving the picture empty. Rows are packed tight, so the
// stride equals the width.
std::optional<DecodedImage> FromIndexedPicture(DecodedImage image, IndexedPicture& picture) {
    image.palette = std::move(picture.palette);
    image.pixels = std::move(picture.pixels);
    image.stride = picture.width;
    return image;
}

// Whether a picture of that size, decoded to Qt's format and to ours, stays within the cap.
// Qt's format is taken as 32 bits, wider than ours: the reader's guess of it is not to be
// trusted before decoding, and is undefined for a damaged JPEG header.
bool WithinDecodeCap(const QSize& size) {
    // A size of zero or less means the reader could not tell the size, and the real read then
    // reports why.
    if (size.width() < 1 || size.height() < 1) return true;  // the decoder finds out what is wrong
    constexpr std::uint64_t kQtBytesPerPixel = 4;
    // The product is taken in 64 bits: 50000 x 50000 x 4 is 10,000,000,000, far past the range of
    // int.
    return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * kQtBytesPerPixel <=
           kMaxDecodedBytes;
}

QString TooLarge(const QSize& size) { return TooLargeToOpen(size.width(), size.height()); }

// Decodes with Qt, once the size the file states is known to be within the cap.
std::optional<QImage> ReadWithinCap(const std::filesystem::path& path, QString* error) {
    QImageReader reader(QtPath(path));
    // Keeps pixels as stored; a JPEG's or TIFF's orientation is reported separately in
    // info.orientation.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!WithinDecodeCap(size)) return Refuse<QImage>(error, TooLarge(size));
    // Qt's own limit (in megabytes, however it counts them) must not refuse what ours admits.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxDecodedBytes / 1000000 + 1));
    QImage decoded = reader.read();
    if (decoded.isNull()) return Refuse<QImage>(error, reader.errorString());
    return decoded;
}

// The formats whose kind only decoding tells.
bool KindFoundByDecoding(ImageFileFormat format) {
    // Other stands for any file that none of the signature tests in ProbeFile matched.
    return format == ImageFileFormat::Tiff || format == ImageFileFormat::Other;
}

// Formats with 8 bits per colour channel. This sets eightBitColour; every other format, palette
// and grey ones included, gives false.
bool IsEightBitColour(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Qt's rows of 0xffRRGGBB straight into ours of blue, green, red, so that the picture is never
// held twice in between.
void CopyRgb32Lines(const QImage& decoded, DecodedImage& image) {
    // Expects image.pixels to be sized already to stride x height, with a stride of 3 x width.
    for (int k = 0; k < decoded.height(); ++k) {
        const auto* from = reinterpret_cast<const QRgb*>(decoded.constScanLine(k));
        std::uint8_t* to = image.pixels.data() + k * image.stride;
        for (int x = 0; x < decoded.width(); ++x, to += 3) {
            to[0] = static_cast<std::uint8_t>(qBlue(from[x]));
            to[1] = static_cast<std::uint8_t>(qGreen(from[x]));
            to[2] = static_cast<std::uint8_t>(qRed(from[x]));
        }
    }
}

std::optional<DecodedImage> DecodeWithQt(const std::filesystem::path& path, DecodedImage image, DecodeAs as,
                                         QString* error) {
    auto read = ReadWithinCap(path, error);
    if (!read) return std::nullopt;
    QImage decoded = std::move(*read);
    const PixelKind kind = KindOfDecoded(decoded, image.info.format);
    // For PNG, GIF, BMP and JPEG the kind found from the header stands; only TIFF and Other take
    // the decoded one.
    if (KindFoundByDecoding(image.info.format)) image.info.kind = kind;
    image.eightBitColour = IsEightBitColour(decoded.format());
    // Stored resolves to 8 bits for palette pictures and to 24 for all others.
    if (as == DecodeAs::Stored) as = kind == PixelKind::Indexed8 ? DecodeAs::Indexed8 : DecodeAs::Rgb24;
    image.bitsPerPixel = as == DecodeAs::Indexed8 ? 8 : 24;
    if (image.bitsPerPixel == 8) {
        if (kind != PixelKind::Indexed8) {
            // A colour picture asked for as indices is refused rather than reduced to a palette.
            return Refuse<DecodedImage>(error, NotIndexedReason(PixelKind::Other, image.info.format));
        }
        if (decoded.format() == QImage::Format_Grayscale8) {
            // Level i becomes entry i with colour (i, i, i), so the grey bytes copy across
            // unchanged as indices.
            for (int i = 0; i < 256; ++i) {
                const auto level = static_cast<std::uint8_t>(i);
                image.palette.push_back({level, level, level});
            }
        } else if (decoded.colorCount() >= 1 && decoded.colorCount() <= 256) {
            for (const QRgb color : decoded.colorTable()) {
                image.palette.push_back({static_cast<std::uint8_t>(qRed(color)),
                                         static_cast<std::uint8_t>(qGreen(color)),
                                         static_cast<std::uint8_t>(qBlue(color))});
            }
        } else {
            return Refuse<DecodedImage>(error, QStringLiteral("The picture's palette is damaged."));
        }
    } else if (decoded.format() != QImage::Format_RGB32) {
        decoded = decoded.convertToFormat(QImage::Format_BGR888);
        if (decoded.isNull()) return Refuse<DecodedImage>(error, QStringLiteral("Out of memory."));
    }
    image.info.width = decoded.width();
    image.info.height = decoded.height();
    image.info.dpiX = DpiOfDotsPerMetre(decoded.dotsPerMeterX());
    image.info.dpiY = DpiOfDotsPerMetre(decoded.dotsPerMeterY());
    // Our lines are tight while Qt pads its lines to 4 bytes, so lines are copied one at a time. A
    // width of 5 at 24 bits gives 15 bytes here against Qt's 16.
    image.stride = static_cast<std::int64_t>(decoded.width()) * (image.bitsPerPixel / 8);
    image.pixels.resize(static_cast<std::size_t>(image.stride) * decoded.height());
    if (image.bitsPerPixel == 24 && decoded.format() == QImage::Format_RGB32) {
        CopyRgb32Lines(decoded, image);
        return image;
    }
    for (int k = 0; k < decoded.height(); ++k) {
        std::memcpy(image.pixels.data() + k * image.stride, decoded.constScanLine(k),
                    static_cast<std::size_t>(image.stride));
    }
    return image;
}

// A resolution as Qt's reader gives it, which is its images' default (the screen's) when the
// file states none.
double DpiOrQtDefault(std::int64_t dotsPerMetre, bool horizontal) {
    // A fresh QImage carries Qt's default resolution, so a JPEG without one reports the same value
    // Qt's reader would.
    if (dotsPerMetre > 0) return DpiOfDotsPerMetre(dotsPerMetre);
    const QImage fresh(1, 1, QImage::Format_Mono);
    return DpiOfDotsPerMetre(horizontal ? fresh.dotsPerMeterX() : fresh.dotsPerMeterY());
}

// Decodes a JPEG line by line into `colours`, once its size is known to be within the cap, and
// with libjpeg's memory limited to what the cap leaves beside what `colours` keeps.
bool DecodeJpeg(const std::filesystem::path& path, DecodedImage& image, ColourLineSink& colours, QString* error) {
    // ReadJpegLines calls this once the frame header is known. It returns libjpeg's memory limit,
    // or nothing to stop decoding.
    const auto begin = [&](const JpegFrame& frame) -> std::optional<JpegMemoryLimit> {
        const QSize size(frame.width, frame.height);
        if (!WithinDecodeCap(size)) return Refuse<JpegMemoryLimit>(error, TooLarge(size));
        // The bytes the sink keeps: 4000 x 3000 at 3 bytes a pixel is 36,000,000.
        // wholePictureBytes adds the decoder's own copy of the picture.
        const std::uint64_t kept = static_cast<std::uint64_t>(std::max(frame.width, 0)) *
                                   static_cast<std::uint64_t>(std::max(frame.height, 0)) *
                                   static_cast<std::uint64_t>(colours.BytesKeptPerPixel());
        const QString tooLarge = TooLargeToOpen(frame.width, frame.height, frame.progressive);
        if (kept + frame.wholePictureBytes > kMaxDecodedBytes) return Refuse<JpegMemoryLimit>(error, tooLarge);
        image.info.width = frame.width;
        image.info.height = frame.height;
        image.info.dpiX = DpiOrQtDefault(frame.dotsPerMetreX, true);
        image.info.dpiY = DpiOrQtDefault(frame.dotsPerMetreY, false);
        image.bitsPerPixel = 24;
        image.eightBitColour = !frame.grey;
        // A sink may refuse to begin; that ends decoding without a reason being set here.
        if (!colours.Begin(image.info)) return std::nullopt;
        // libjpeg may use only what the cap leaves beside the kept lines, and the same message is
        // used if it needs more.
        return JpegMemoryLimit{static_cast<std::size_t>(kMaxDecodedBytes - kept), tooLarge};
    };
    const auto line = [&](int k, const std::uint8_t* pixels) { colours.Line(k, pixels); };
    return ReadJpegLines(path, begin, line, error);
}

// Keeps a colour picture's lines in the decoded image, each written once into memory taken
// for all of them, which is never filled beforehand.
class KeptLines : public ColourLineSink {
public:
    explicit KeptLines(DecodedImage& image) : m_image(image) {}

    // Enters the cap sum in DecodeJpeg as the bytes held for every pixel.
    int BytesKeptPerPixel() const override { return 3; }

    bool Begin(const ImageFileInfo& info) override {
        m_image.stride = 3 * std::int64_t{info.width};
        // Reserving without resizing takes the memory without filling it; Line appends into it.
        m_image.pixels.reserve(static_cast<std::size_t>(m_image.stride) * info.height);
        return true;
    }
    void Line(int /*k*/, const std::uint8_t* pixels) override {
        // Appends stride bytes and ignores k, so pixels ends up stride x height only when lines
        // arrive in order from the top.
        m_image.pixels.insert(m_image.pixels.end(), pixels, pixels + m_image.stride);
    }

private:
    DecodedImage& m_image;
};

// JPEG goes through libjpeg into KeptLines; every other format is decoded by Qt as 24-bit colour.
std::optional<DecodedImage> DecodeColours(const std::filesystem::path& path, DecodedImage image, QString* error) {
    if (image.info.format != ImageFileFormat::Jpeg) {
        return DecodeWithQt(path, std::move(image), DecodeAs::Rgb24, error);
    }
    KeptLines kept(image);
    if (!DecodeJpeg(path, image, kept, error)) return std::nullopt;
    return image;
}

// The kind of a file that Qt decodes is found by decoding it, only when `decideKind`.
std::optional<ImageFileInfo> ProbeFile(const std::filesystem::path& path, bool decideKind, QString* error) {
    // Probing, and so every decode, needs a started session.
    if (!SessionOpen()) return Refuse<ImageFileInfo>(error, QStringLiteral("The image-file library is not started."));
    if (!IsRegularFileToRead(path, error)) return std::nullopt;
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly)) return Refuse<ImageFileInfo>(error, file.errorString());
    // peek leaves the read position at 0, so ProbeBmp and the orientation readers start from the
    // beginning. 32 bytes cover both the PNG and the GIF fields read here.
    const QByteArray head = file.peek(32);
    if (head.startsWith("BM")) return ProbeBmp(file, error);
    ImageFileInfo info;
    // The PNG signature must be followed by the IHDR chunk: its type at bytes 12 to 15, width and
    // height at 16 and 20, bit depth at 24 and colour type at 25, where type 3 is a palette.
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        if (head.size() < 26 || head.mid(12, 4) != "IHDR") {
            return Refuse<ImageFileInfo>(error, QStringLiteral("The PNG header is damaged."));
        }
        info.format = ImageFileFormat::Png;
        const int depth = static_cast<unsigned char>(head[24]);
        if (head[25] == 3) info.kind = depth == 8 ? PixelKind::Indexed8 : PixelKind::IndexedFewer;
        // Clamped so that a stored value above INT32_MAX cannot turn negative as an int.
        info.width = static_cast<int>(std::min<std::uint32_t>(BigEndian32(head.constData() + 16), INT32_MAX));
        info.height = static_cast<int>(std::min<std::uint32_t>(BigEndian32(head.constData() + 20), INT32_MAX));
        return info;
    }
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
        if (head.size() < 10) return Refuse<ImageFileInfo>(error, QStringLiteral("The GIF header is cut short."));
        const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
        info.format = ImageFileFormat::Gif;
        info.kind = PixelKind::Indexed8;
        // The GIF logical screen size is 16-bit little-endian: bytes 40 01 give 320.
        info.width = b[6] | b[7] << 8;
        info.height = b[8] | b[9] << 8;
        return info;
    }
    // Files matching no signature above are left to Qt, and refused with its reason when Qt cannot
    // read them.
    QImageReader reader(QtPath(path));
    reader.setAutoTransform(false);
    if (!reader.canRead()) return Refuse<ImageFileInfo>(error, reader.errorString());
    info.width = reader.size().width();
    info.height = reader.size().height();
    // The JPEG start-of-image marker, then TIFF's little- and big-endian headers; both take their
    // orientation from the file's metadata.
    if (head.startsWith("\xff\xd8")) {
        info.format = ImageFileFormat::Jpeg;
        info.orientation = JpegExifOrientation(file);
    } else if (head.startsWith("II*") || head.startsWith(QByteArray("MM\0*", 4))) {
        info.format = ImageFileFormat::Tiff;
        info.orientation = TiffOrientation(file);
    }
    // A JPEG is never a palette picture; what the other formats Qt reads hold, only decoding tells.
    if (decideKind && KindFoundByDecoding(info.format)) {
        const auto decoded = ReadWithinCap(path, error);
        if (!decoded) return std::nullopt;
        info.kind = KindOfDecoded(*decoded, info.format);
    }
    return info;
}

std::optional<DecodedImage> DecodeIndexed(const std::filesystem::path& path, DecodedImage image, QString* error) {
    const ImageFileInfo& info = image.info;
    // A bitmap's own checks say best why one is refused.
    if (info.format != ImageFileFormat::Bmp && info.kind != PixelKind::Indexed8) {
        return Refuse<DecodedImage>(error, NotIndexedReason(info.kind, info.format));
    }
    // Indices take one byte a pixel, so the cap is on width x height: 20000 x 20000 is 400,000,000
    // bytes.
    if (static_cast<std::uint64_t>(std::max(info.width, 0)) * static_cast<std::uint64_t>(std::max(info.height, 0)) >
        kMaxDecodedBytes) {
        return Refuse<DecodedImage>(error, TooLargeToOpen(info.width, info.height));
    }
    if (info.format == ImageFileFormat::Bmp) return DecodeBmpIndexed(path, std::move(image), error);
    IndexedPicture picture;
    if (info.format == ImageFileFormat::Png) {
        // The PNG reader also fills in the resolution.
        if (!ReadPngIndexed(path, kMaxDecodedBytes, picture, &image.info.dpiX, &image.info.dpiY, error)) {
            return std::nullopt;
        }
        return FromIndexedPicture(std::move(image), picture);
    }
    // Every other format that gets this far is read as a GIF, and ReadGif refuses screens larger
    // than the cap itself.
    if (!ReadGif(path, kMaxDecodedBytes, picture, error)) return std::nullopt;
    return FromIndexedPicture(std::move(image), picture);
}

std::optional<DecodedImage> DecodeProbed(const std::filesystem::path& path, const ImageFileInfo& info, DecodeAs as,
                                         QString* error) {
    DecodedImage image;
    image.info = info;
    std::optional<DecodedImage> decoded;
    // TIFF and Other go to Qt, which also finds their kind. Colour requests, and Stored for
    // non-palette pictures, take the colour path; the rest take the palette readers.
    if (KindFoundByDecoding(info.format)) {
        decoded = DecodeWithQt(path, std::move(image), as, error);
    } else if (as == DecodeAs::Rgb24 || (as == DecodeAs::Stored && info.kind != PixelKind::Indexed8)) {
        decoded = DecodeColours(path, std::move(image), error);
    } else {
        image.bitsPerPixel = 8;
        decoded = DecodeIndexed(path, std::move(image), error);
    }
    // Padding the palette here lets any encoder write back whatever indices the file held.
    if (decoded && decoded->bitsPerPixel == 8) {
        CoverEveryIndex(decoded->palette, decoded->info.width, decoded->info.height,
                        [&](int k) { return decoded->Line(k); });
    }
    return decoded;
}

// The target file is replaced only when the writer succeeded; otherwise the save is cancelled and
// false is returned.
bool CommitOrCancel(CheckedSaveFile& file, bool written, QString* error) {
    if (!written) {
        file.Cancel(error);
        return false;
    }
    return file.Commit(error);
}

// Copies the lines into a new QImage first. Resolution is set only when both values are positive,
// and the default quality leaves the writer's own setting in place.
bool EncodeWithQt(CheckedSaveFile& file, const PictureView& picture, const char* format, int quality, QString* error) {
    QImage image(picture.width, picture.height,
                 picture.bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (image.isNull()) return Fail(error, QStringLiteral("Out of memory."));
    for (int k = 0; k < picture.height; ++k) std::memcpy(image.scanLine(k), picture.Line(k), picture.LineBytes());
    if (picture.bitsPerPixel == 8) {
        QList<QRgb> table;
        for (const PaletteColor& color : picture.palette) table.push_back(qRgb(color.red, color.green, color.blue));
        image.setColorTable(table);
    }
    if (picture.dpiX > 0 && picture.dpiY > 0) {
        image.setDotsPerMeterX(DotsPerMetreOf(picture.dpiX));
        image.setDotsPerMeterY(DotsPerMetreOf(picture.dpiY));
    }
    QImageWriter writer(&file, format);
    // Qt's quality runs from 0 to 100, so other values are clamped.
    if (quality != kEncoderDefaultQuality) writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(image)) return Fail(error, writer.errorString());
    return true;
}

}  // namespace

// Always succeeds. Each call registers a new token, which must later be passed to CodecShutdown.
bool CodecStartup(CodecToken* token) {
    std::lock_guard lock(g_sessionMutex);
    *token = g_nextToken++;
    g_sessions.insert(*token);
    return true;
}

// Erasing a token that is not registered does nothing, and the library stays started while other
// tokens remain.
void CodecShutdown(CodecToken token) {
    std::lock_guard lock(g_sessionMutex);
    g_sessions.erase(token);
}

int CodecSessionCount() {
    std::lock_guard lock(g_sessionMutex);
    return static_cast<int>(g_sessions.size());
}

// Empty when no session is started.
std::vector<ImageEncoderInfo> GetImageEncoders() {
    if (!SessionOpen()) return {};
    return {std::begin(kEncoders), std::end(kEncoders)};
}

// Header fields only: a TIFF's or Other file's kind is not decided.
std::optional<ImageFileInfo> ReadImageFileHeader(const std::filesystem::path& path, QString* error) {
    return ProbeFile(path, false, error);
}

// Decodes TIFF and Other files as well, so that their kind is known.
std::optional<ImageFileInfo> ProbeImageFile(const std::filesystem::path& path, QString* error) {
    return ProbeFile(path, true, error);
}

// Probes without deciding the kind, because DecodeProbed finds a TIFF's or Other file's kind while
// decoding it anyway.
std::optional<DecodedImage> DecodeImageFile(const std::filesystem::path& path, DecodeAs as, QString* error) {
    const auto info = ProbeFile(path, false, error);
    if (!info) return std::nullopt;
    return DecodeProbed(path, *info, as, error);
}

// A JPEG streams straight into the sink. Other files are decoded whole; 24-bit results are then
// handed to the sink line by line and their pixels freed, while 8-bit ones come back with their
// pixels.
std::optional<DecodedImage> DecodeImageFile(const std::filesystem::path& path, ColourLineSink& colours,
                                            QString* error) {
    const auto info = ProbeFile(path, false, error);
    if (!info) return std::nullopt;
    if (info->format == ImageFileFormat::Jpeg) {
        DecodedImage image;
        image.info = *info;
        if (!DecodeJpeg(path, image, colours, error)) return std::nullopt;
        return image;
    }
    auto decoded = DecodeProbed(path, *info, DecodeAs::Stored, error);
    if (!decoded || decoded->bitsPerPixel != 24) return decoded;
    if (!colours.Begin(decoded->info)) return std::nullopt;
    for (int k = 0; k < decoded->info.height; ++k) colours.Line(k, decoded->Line(k));
    // From here on the caller holds the colours only through the sink; the returned image carries
    // the info.
    decoded->pixels = {};
    return decoded;
}

bool EncodeImageFile(const std::filesystem::path& path, const CLSID& encoder, const PictureView& picture,
                     QString* error, int quality) {
    if (!SessionOpen()) return Fail(error, QStringLiteral("The image-file library is not started."));
    // Writes only 8- and 24-bit pictures of at least one pixel each way.
    if (picture.width < 1 || picture.height < 1 || (picture.bitsPerPixel != 8 && picture.bitsPerPixel != 24)) {
        return Fail(error, QStringLiteral("Only 8- and 24-bit pictures are encoded."));
    }
    if (picture.bitsPerPixel == 8 && (picture.palette.empty() || picture.palette.size() > 256)) {
        return Fail(error, QStringLiteral("An 8-bit picture needs 1 to 256 colours."));
    }
    // When indices reach past the palette, the call is made again with a padded palette, which
    // then covers every index, so it does not recurse a second time.
    if (picture.bitsPerPixel == 8 && picture.palette.size() < 256) {
        std::vector<PaletteColor> covering(picture.palette.begin(), picture.palette.end());
        CoverEveryIndex(covering, picture.width, picture.height, [&](int k) { return picture.Line(k); });
        if (covering.size() > picture.palette.size()) {
            PictureView covered = picture;
            covered.palette = covering;
            return EncodeImageFile(path, encoder, covered, error);
        }
    }
    // giflib takes tight rows, so the view's lines are copied in order whatever its stride or
    // direction.
    if (encoder.value == kGifEncoder) {
        if (picture.bitsPerPixel != 8) return Fail(error, QStringLiteral("GIF files hold 8-bit pictures only."));
        IndexedPicture indexed{picture.width, picture.height, {picture.palette.begin(), picture.palette.end()}, {}};
        indexed.pixels.resize(picture.LineBytes() * picture.height);
        for (int k = 0; k < picture.height; ++k) {
            std::memcpy(indexed.pixels.data() + k * picture.LineBytes(), picture.Line(k), picture.LineBytes());
        }
        return WriteGif(path, indexed, error);
    }

    // BMP and PNG have their own writers, so they get no Qt format name.
    const char* qtFormat = encoder.value == kJpegEncoder ? "jpeg" : encoder.value == kTiffEncoder ? "tiff" : nullptr;
    if (!qtFormat && encoder.value != kBmpEncoder && encoder.value != kPngEncoder) {
        return Fail(error, QStringLiteral("There is no such encoder."));
    }
    CheckedSaveFile file(path);
    if (!file.Open(error)) return false;
    if (encoder.value == kBmpEncoder) {
        DeviceStream stream(file);
        // A bitmap stores its bottom row first, so rows start at the picture's last line and step
        // back one stride each.
        const BmpPicture bmp{.width = picture.width,
                             .height = picture.height,
                             .bitsPerPixel = picture.bitsPerPixel,
                             .xPelsPerMeter = DotsPerMetreOf(picture.dpiX),
                             .yPelsPerMeter = DotsPerMetreOf(picture.dpiY),
                             .palette = picture.palette,
                             .bottomRow = picture.Line(picture.height - 1),
                             .rowStep = -picture.stride};
        return CommitOrCancel(file, WriteBmp(stream, bmp), error);
    }
    if (encoder.value == kPngEncoder) return CommitOrCancel(file, WritePng(file, picture, error), error);
    // Quality is applied only to JPEG; TIFF is written with the default.
    const int jpegQuality = encoder.value == kJpegEncoder ? quality : kEncoderDefaultQuality;
    return CommitOrCancel(file, EncodeWithQt(file, picture, qtFormat, jpegQuality, error), error);
}
