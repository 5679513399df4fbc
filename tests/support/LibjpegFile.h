#pragma once
// JPEG files written with libjpeg itself, which writes what Qt's writer cannot: CMYK, full colour
// resolution (4:4:4), progressive scans, resolution units.

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// A JPEG of width x height pixels of `input` colours: `set` changes libjpeg's defaults, and
// `fill(k, line)` gives line k, every component of every pixel.
template <typename Set, typename Fill>
std::vector<std::uint8_t> LibjpegFile(int width, int height, J_COLOR_SPACE input, Set set, Fill fill) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.in_color_space = input;
    info.input_components = input == JCS_GRAYSCALE ? 1 : input == JCS_CMYK ? 4 : 3;
    jpeg_set_defaults(&info);
    set(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> line(static_cast<std::size_t>(width) * static_cast<std::size_t>(info.input_components));
    for (int k = 0; k < height; ++k) {
        fill(k, line);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}
