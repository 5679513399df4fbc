#pragma once
// JPEG files through libjpeg, decoded line by line into blue, green, red, so that a reader
// never needs the whole picture at once. The pixels are those Qt's reader gives for the same
// file: the same library with the same settings, grey lines as three equal channels, CMYK
// turned into colours as Qt turns it.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

// What a JPEG file's header says of its picture.
struct JpegFrame {
    int width = 0;
    int height = 0;
    std::int64_t dotsPerMetreX = 0;  // 0: the file states none
    std::int64_t dotsPerMetreY = 0;
    bool grey = false;  // one channel of grey levels, not colours
    bool progressive = false;
    // What libjpeg holds of the whole picture while it decodes a file of more than one scan
    // (every progressive one): every block's coefficients. 0 for a file decoded line by line.
    std::uint64_t wholePictureBytes = 0;
};

// The most memory libjpeg may take for a picture, and the reason a file that needs more is
// refused with.
struct JpegMemoryLimit {
    std::size_t bytes = 0;
    QString tooLarge;
};

// Decodes the file. `begin` sees the frame before any line is decoded and either refuses it
// (no limit) or gives the limit of libjpeg's memory for it; `line` then receives line k from
// the top, width pixels of blue, green and red, valid during the call. A file cut short or with
// damaged data decodes as far as libjpeg gets, as Qt's reader does. False, with the reason, when
// the file cannot be decoded, when it needs more memory than the limit, or when `begin` refused
// the frame (the reason then is begin's to give).
bool ReadJpegLines(const std::filesystem::path& path,
                   const std::function<std::optional<JpegMemoryLimit>(const JpegFrame&)>& begin,
                   const std::function<void(int k, const std::uint8_t* line)>& line, QString* error);
