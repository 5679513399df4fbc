/*
 * Reads and writes PNG files through libpng. Each libpng call that can fail sits in a small
 * function with its own setjmp. The error callback copies libpng's message into a PngMessage owned
 * by the public function and jumps back, so the wrapper returns false and the caller reports that
 * text. ReadPngIndexed reads the header, checks the type, size and palette, and only then reads
 * the rows. WritePng checks the view and sends libpng's output through WriteToDevice to a
 * QIODevice.
 */
#include "platform/codec/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

// libpng reports errors by longjmp: every function below that calls into it with a
// setjmp holds only plain data in its own frame, so no destructor is skipped.

namespace {

// The last error text from libpng, reached through the error pointer; a longer message is cut to
// 159 characters by snprintf.
struct PngMessage {
    char text[160] = "";
};

// The text is copied before the jump, so the caller still has it after the wrapper returns false.
void OnPngError(png_structp png, png_const_charp message) {
    auto* stored = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(stored->text, sizeof stored->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped and reading or writing goes on.
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Runs its action when it leaves scope, so the libpng structs are destroyed on every return path.
template <typename F>
struct AtExit {
    F action;
    ~AtExit() { action(); }
};
template <typename F>
AtExit(F) -> AtExit<F>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadHeader(png_structp png, png_infop info, std::FILE* file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Needed for interlaced files, so that png_read_image fills every row whole rather than pass
    // by pass.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    // Reads the chunks after the pixels as well, so damage found there also fails the read.
    png_read_end(png, nullptr);
    return true;
}

// A short write raises png_error, which jumps back to WriteAll's setjmp, and WritePng returns
// false with this text.
void WriteToDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) !=
        static_cast<qint64>(length)) {
        png_error(png, "the file cannot be written");
    }
}

void FlushDevice(png_structp /*png*/) {}

bool WriteAll(png_structp png, png_infop info, const PictureView& view, png_const_colorp colors, int colorCount) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Depth 8 in both cases: 8-bit palette indices, or 8 bits for each of red, green and blue.
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 view.bitsPerPixel == 8 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (view.bitsPerPixel == 8) png_set_PLTE(png, info, colors, colorCount);
    // Resolution is stored only when both axes have one; for example 96 dpi becomes 96 / 0.0254 +
    // 0.5, which is 3780 dots per metre.
    if (view.dpiX > 0 && view.dpiY > 0) {
        png_set_pHYs(png, info, static_cast<png_uint_32>(DotsPerMetreOf(view.dpiX)),
                     static_cast<png_uint_32>(DotsPerMetreOf(view.dpiY)), PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    // The view's 24-bit lines are blue, green, red, while PNG stores red first; libpng swaps them
    // as it writes.
    if (view.bitsPerPixel == 24) png_set_bgr(png);
    // Rows go through Line, so a negative stride, with lines bottom-up in memory, is written top
    // row first.
    for (int k = 0; k < view.height; ++k) png_write_row(png, view.Line(k));
    png_write_end(png, info);
    return true;
}

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

bool ReadPngIndexed(const std::filesystem::path& path, std::size_t maxPixelBytes, IndexedPicture& picture, double* dpiX,
                    double* dpiY, QString* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return Fail(error, QStringLiteral("The file cannot be opened."));
    PngMessage message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const AtExit cleanup{[&] { png_destroy_read_struct(&png, &info, nullptr); }};
    if (!info) return Fail(error, QStringLiteral("Out of memory."));
    // No width or height above 65535 is accepted, and no single chunk may take more than 8 MiB.
    png_set_user_limits(png, 65535, 65535);
    png_set_chunk_malloc_max(png, 8 << 20);

    if (!ReadHeader(png, info, file.get())) return Fail(error, QString::fromUtf8(message.text));
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Palette files of 1, 2 or 4 bits are refused too, since each pixel must be a whole byte.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        return Fail(error, QStringLiteral("The PNG file is not an 8-bit palette picture."));
    }
    // Both sides are at most 65535, so the product fits in 64 bits; at one byte a pixel, this is
    // the pixel buffer's size.
    if (static_cast<std::uint64_t>(width) * height > maxPixelBytes) {
        return Fail(error, QStringLiteral("The picture is too large."));
    }
    png_colorp colors = nullptr;
    int colorCount = 0;
    if (!png_get_PLTE(png, info, &colors, &colorCount) || colorCount < 1 || colorCount > 256) {
        return Fail(error, QStringLiteral("The PNG file has no usable palette."));
    }
    picture.palette.resize(static_cast<std::size_t>(colorCount));
    for (int i = 0; i < colorCount; ++i) picture.palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    // A pHYs chunk in unknown units gives no resolution; for example 3780 per metre reads as 3780
    // × 0.0254, about 96.01 dpi.
    const bool hasResolution =
        png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unit) != 0 && unit == PNG_RESOLUTION_METER;
    *dpiX = hasResolution ? DpiOfDotsPerMetre(xPerUnit) : 0;
    *dpiY = hasResolution ? DpiOfDotsPerMetre(yPerUnit) : 0;

    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    std::vector<png_bytep> rows(height);
    // Each row pointer lies width bytes past the last, top row first, in picture.pixels.
    for (png_uint_32 k = 0; k < height; ++k) rows[k] = picture.pixels.data() + static_cast<std::size_t>(k) * width;
    if (!ReadRows(png, info, rows.data())) return Fail(error, QString::fromUtf8(message.text));
    return true;
}

bool WritePng(QIODevice& device, const PictureView& view, QString* error) {
    if (view.width < 1 || view.height < 1 || (view.bitsPerPixel != 8 && view.bitsPerPixel != 24)) {
        return Fail(error, QStringLiteral("Only 8- and 24-bit pictures are written as PNG."));
    }
    if (view.bitsPerPixel == 8 && (view.palette.empty() || view.palette.size() > 256)) {
        return Fail(error, QStringLiteral("A PNG palette has 1 to 256 colours."));
    }
    // Zeroed, so any entry past the palette is black; a 24-bit view usually has no palette, and no
    // PLTE is written for it.
    png_color colors[256] = {};
    for (std::size_t i = 0; i < view.palette.size(); ++i) {
        colors[i] = {view.palette[i].red, view.palette[i].green, view.palette[i].blue};
    }
    PngMessage message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const AtExit cleanup{[&] { png_destroy_write_struct(&png, &info); }};
    if (!info) return Fail(error, QStringLiteral("Out of memory."));
    png_set_write_fn(png, &device, WriteToDevice, FlushDevice);
    if (!WriteAll(png, info, view, colors, static_cast<int>(view.palette.size()))) {
        return Fail(error, QString::fromUtf8(message.text));
    }
    return true;
}
