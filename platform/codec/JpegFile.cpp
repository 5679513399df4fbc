#include "platform/codec/JpegFile.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <memory>

// libjpeg reports errors through a longjmp: every function below that calls into it with a
// setjmp holds only plain data in its own frame, so no destructor is skipped.

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Warnings (data cut short, damaged) let the decode go on with what it has.
void OnJpegMessage(j_common_ptr /*info*/, int /*level*/) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Decompressor {
    jpeg_decompress_struct info{};
    JpegError error{};

    Decompressor() {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = OnJpegError;
        error.manager.emit_message = OnJpegMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

bool ReadHeader(Decompressor& d, std::FILE* file, bool* multipleScans) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    jpeg_stdio_src(&d.info, file);
    jpeg_read_header(&d.info, TRUE);
    *multipleScans = jpeg_has_multiple_scans(&d.info);
    return true;
}

// libjpeg gathers every scan of such a file before the first line comes out: it keeps the
// coefficients of every block of every component, each component's blocks padded to whole
// groups of its sampling factors.
std::uint64_t WholePictureBytes(const jpeg_decompress_struct& info, bool multipleScans) {
    if (!multipleScans) return 0;
    const auto roundUp = [](JDIMENSION n, int multiple) {
        return (std::uint64_t{n} + static_cast<std::uint64_t>(multiple) - 1) / static_cast<std::uint64_t>(multiple) *
               static_cast<std::uint64_t>(multiple);
    };
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

// The decoded lines as Qt asks for them: colours and grey levels as they are, CMYK as its four
// channels, to be turned into colours here.
bool Start(Decompressor& d, JSAMPARRAY* lines) {
    if (setjmp(d.error.jump)) return false;
    const J_COLOR_SPACE stored = d.info.jpeg_color_space;
    d.info.out_color_space = stored == JCS_CMYK || stored == JCS_YCCK ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&d.info);
    *lines = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                         d.info.output_width * static_cast<JDIMENSION>(d.info.output_components), 1);
    return true;
}

bool ReadLine(Decompressor& d, JSAMPARRAY lines) {
    if (setjmp(d.error.jump)) return false;
    return jpeg_read_scanlines(&d.info, lines, 1) == 1;
}

bool Finish(Decompressor& d) {
    if (setjmp(d.error.jump)) return false;
    jpeg_finish_decompress(&d.info);
    return true;
}

// A stated resolution as Qt's reader takes it; 0 when the file states none.
std::int64_t DotsPerMetre(int unit, unsigned density) {
    if (unit == 1) return static_cast<std::int64_t>(100.0 * density / 2.54);  // dots per inch
    if (unit == 2) return std::int64_t{density} * 100;                        // dots per centimetre
    return 0;
}

// CMYK as Adobe's files store it (inverted), to blue, green, red.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = static_cast<std::uint8_t>(k * cmyk[2] / 255);
        bgr[1] = static_cast<std::uint8_t>(k * cmyk[1] / 255);
        bgr[2] = static_cast<std::uint8_t>(k * cmyk[0] / 255);
    }
}

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

bool ReadJpegLines(const std::filesystem::path& path,
                   const std::function<std::optional<JpegMemoryLimit>(const JpegFrame&)>& begin,
                   const std::function<void(int k, const std::uint8_t* line)>& line, QString* error) {
    const QString damaged = QStringLiteral("Unable to read image data");
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return Fail(error, QStringLiteral("The file cannot be opened."));
    Decompressor d;
    bool multipleScans = false;
    if (!ReadHeader(d, file.get(), &multipleScans)) return Fail(error, damaged);
    const JpegFrame frame{.width = static_cast<int>(d.info.image_width),
                          .height = static_cast<int>(d.info.image_height),
                          .dotsPerMetreX = DotsPerMetre(d.info.density_unit, d.info.X_density),
                          .dotsPerMetreY = DotsPerMetre(d.info.density_unit, d.info.Y_density),
                          .grey = d.info.jpeg_color_space == JCS_GRAYSCALE,
                          .progressive = d.info.progressive_mode != FALSE,
                          .wholePictureBytes = WholePictureBytes(d.info, multipleScans)};
    const auto limit = begin(frame);
    if (!limit) return false;
    // Past the limit, libjpeg finds no backing store for the whole picture and stops before
    // decoding anything; 0 would mean no limit at all.
    d.info.mem->max_memory_to_use = static_cast<long>(std::clamp<std::size_t>(limit->bytes, 1, LONG_MAX));
    JSAMPARRAY lines = nullptr;
    if (!Start(d, &lines)) {
        return Fail(error, d.error.manager.msg_code == JERR_NO_BACKING_STORE ? limit->tooLarge : damaged);
    }
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    std::unique_ptr<std::uint8_t[]> bgr(cmyk ? new std::uint8_t[3 * std::size_t{d.info.output_width}] : nullptr);
    for (int k = 0; k < frame.height; ++k) {
        if (!ReadLine(d, lines)) return Fail(error, damaged);
        if (cmyk) CmykToBgr(lines[0], bgr.get(), d.info.output_width);
        line(k, cmyk ? bgr.get() : lines[0]);
    }
    if (!Finish(d)) return Fail(error, damaged);
    return true;
}
