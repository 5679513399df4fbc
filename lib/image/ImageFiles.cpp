/*
 * Saves pictures through the codec layer: a format code picks a MIME type and its encoder, and the
 * image goes to the encoder as a row view with its palette and resolution. The outcome is kept as
 * a per-thread reason string. Helpers convert between dots per inch and pixels per metre, rounding
 * both ways. Each save or probe opens a codec session through GdiplusOnDemand for its own scope.
 */
#include "lib/image/ImageFiles.h"

#include "lib/image/Dib8Bit.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/PackedDib.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// There is one reason per thread, so loads and saves on other threads do not overwrite it.
thread_local QString t_lastError;

}  // namespace

QString LastImageFileError() { return t_lastError; }

void SetLastImageFileError(const QString& reason) { t_lastError = reason; }

QString WithImageFileReason(const QString& text) {
    return t_lastError.isEmpty() ? text : text + QStringLiteral("\n\n") + t_lastError;
}

const char* MimeTypeOfFormat(int format) {
    static constexpr const char* kMimeTypes[] = {"image/bmp", "image/png", "image/gif", "image/jpeg", "image/tiff"};
    return format >= 0 && format < 5 ? kMimeTypes[format] : nullptr;
}

int LookupEncoderClsid(std::string_view mimeType, CLSID* out) {
    const std::vector<ImageEncoderInfo> encoders = GetImageEncoders();
    // An empty encoder list and a missing type both give -1 and leave *out untouched.
    if (encoders.empty()) return -1;
    for (const ImageEncoderInfo& encoder : encoders) {
        if (mimeType == encoder.mimeType) {
            *out = encoder.clsid;
            return 0;
        }
    }
    return -1;
}

std::optional<LONG> PelsPerMeterFromDpi(double dpi) {
    // Values at or above this bound are refused; the product is formed in 64 bits and divided by
    // 100 before it is narrowed to LONG.
    constexpr double kMaxDpi = (std::numeric_limits<LONG>::max() - 50.0) / 3937.0;
    if (!std::isfinite(dpi) || dpi < 0 || dpi >= kMaxDpi) return std::nullopt;
    const auto whole = static_cast<std::int64_t>(std::floor(dpi + 0.5));
    return static_cast<LONG>((whole * 3937 + 50) / 100);
}

LONG LoadedPelsPerMeter(double dpi) { return PelsPerMeterFromDpi(dpi).value_or(0); }

int DpiFromPelsPerMeter(LONG pelsPerMeter) {
    // Adding 1968, about half of 3937, rounds to the nearest value: 3780 gives 379968 / 3937 = 96,
    // and 5906 gives 150.
    return static_cast<int>((static_cast<std::int64_t>(pelsPerMeter) * 100 + 1968) / 3937);
}

std::vector<PaletteColor> PaletteColorsOf(const CDib& image) {
    std::vector<PaletteColor> colors;
    LOGPALETTE palette;
    if (image.GetBitsPerPixel() != 8 || image.GetPalette(&palette) != 0) return colors;
    for (int i = 0; i < palette.palNumEntries; ++i) {
        const PALETTEENTRY& entry = palette.palPalEntry[i];
        colors.push_back({entry.peRed, entry.peGreen, entry.peBlue});
    }
    return colors;
}

int SaveDibImageFile(const CDib& image, const std::filesystem::path& path, int format, int quality,
                     bool withResolution) {
    const char* mimeType = MimeTypeOfFormat(format);
    // This is set first so that each early return below leaves this refusal; a finished encode
    // replaces it with its own reason or an empty one.
    SetLastImageFileError(QStringLiteral("There is no picture to save in that format."));
    if (!mimeType || image.IsEmpty()) return -1;
    GdiplusOnDemand session;
    CLSID encoder;
    if (!session.Ready() || LookupEncoderClsid(mimeType, &encoder) != 0) return -1;

    const std::vector<PaletteColor> colors = PaletteColorsOf(image);
    const CSize size = image.GetSize();
    PictureView view;
    view.width = size.cx;
    view.height = size.cy;
    view.bitsPerPixel = image.GetBitsPerPixel();
    // The view starts at row cy - 1 and steps back by one row's bytes per line, so the encoder
    // reads the rows in reverse of their storage order.
    view.scan0 = image.GetPixelAddress(0, size.cy - 1);
    view.stride = -static_cast<std::ptrdiff_t>(image.GetRowBytes());
    view.palette = colors;
    if (withResolution) {
        view.dpiX = DpiFromPelsPerMeter(image.GetXPelsPerMeter());
        view.dpiY = DpiFromPelsPerMeter(image.GetYPelsPerMeter());
    }
    QString reason;
    const bool saved = EncodeImageFile(path, encoder, view, &reason, quality);
    SetLastImageFileError(saved ? QString() : reason);
    return saved ? 0 : -1;
}

int ReadExifOrientation(const ImageFileInfo& info, int* orientation) {
    *orientation = info.orientation.value_or(1);
    return info.orientation ? 0 : -1;
}

int ProbeImageBitDepth(const std::filesystem::path& path) {
    GdiplusOnDemand session;
    if (!session.Ready()) return 0;
    const auto info = ProbeImageFile(path);
    if (!info) return 0;
    // Every kind other than Indexed8 counts as 24.
    return info->kind == PixelKind::Indexed8 ? 8 : 24;
}

bool SavePaletteStripGif(const std::filesystem::path& path, const LOGPALETTE* palette) {
    const int count = palette->palNumEntries;
    CDib8Bit strip;
    // Example: 256 entries give a 256 x 51 strip, and each pixel holds its own column index.
    if (strip.CreateDib(count, count / 5, kDefaultPelsPerMeter, kDefaultPelsPerMeter, palette) != 0) return false;
    for (int y = 0; y < count / 5; ++y) {
        for (int x = 0; x < count; ++x) *strip.GetPixelAddress(x, y) = static_cast<BYTE>(x);
    }
    // Format code 2 is GIF in MimeTypeOfFormat.
    return strip.SaveImageFile(path, 2) >= 0;
}
