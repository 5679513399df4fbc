// The EXIF orientation of JPEG and TIFF files, written byte by byte: both byte orders, the
// field types a writer may choose, and structures whose offsets and counts point past the data.
#include "platform/codec/ExifOrientation.h"

#include "tests/support/FixtureFiles.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>

namespace {

using Field = std::array<std::uint8_t, 4>;

// Writes the low `count` bytes of value in the chosen order: 0x0112 with count 2 gives 01 12
// big-endian and 12 01 little-endian.
void Append(Bytes& bytes, bool big, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * (big ? count - 1 - i : i))));
    }
}

// A TIFF structure whose first directory, at `directory`, lists `entries` entries of which the
// first is (tag, type, count, field); `behind` follows the directory.
Bytes Tiff(bool big, std::uint16_t tag, std::uint16_t type, std::uint32_t count, Field field, Bytes behind = {},
           std::uint32_t directory = 8, std::uint16_t entries = 1) {
    // "MM" marks big-endian and "II" little-endian; 42 follows in the same order.
    Bytes bytes = big ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    // The offset of the first directory from the start of the TIFF data; 8 puts it straight after
    // the header.
    Append(bytes, big, directory, 4);
    Append(bytes, big, entries, 2);
    Append(bytes, big, tag, 2);
    Append(bytes, big, type, 2);
    Append(bytes, big, count, 4);
    // The four field bytes are copied as given, not reordered: either the value itself or an
    // offset to it.
    bytes.insert(bytes.end(), field.begin(), field.end());
    Append(bytes, big, 0, 4);  // no next directory
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    return bytes;
}

Bytes Segment(std::uint8_t marker, const Bytes& body) {
    // The length field is big-endian and counts its own two bytes plus the body: a 6-byte body
    // gives 00 08.
    Bytes bytes = {0xFF, marker, static_cast<std::uint8_t>((body.size() + 2) >> 8),
                   static_cast<std::uint8_t>(body.size() + 2)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes Exif(const Bytes& tiff) {
    // The APP1 segment (0xE1) holds the "Exif" header and two zero bytes ahead of the TIFF data.
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, body);
}

// The start of a JPEG: its start marker, the segments, and the start of the image data.
Bytes Jpeg(const std::vector<Bytes>& segments) {
    Bytes bytes = {0xFF, 0xD8};
    for (const Bytes& segment : segments) bytes.insert(bytes.end(), segment.begin(), segment.end());
    // The start-of-scan segment (0xDA) begins the image data; EXIF data placed after it must not
    // be read.
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 63, 0});
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    return bytes;
}

// Wraps the bytes in a read-only QBuffer and hands it to the reader under test.
std::optional<int> OrientationOf(const Bytes& bytes, std::optional<int> (*reader)(QIODevice&)) {
    QBuffer file;
    file.setData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    file.open(QIODevice::ReadOnly);
    return reader(file);
}

constexpr std::uint16_t kOrientation = 0x0112;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

// A JPEG whose EXIF data holds one entry, the orientation unless another tag is given.
Bytes Stated(bool big, std::uint16_t type, std::uint32_t count, Field field, Bytes behind = {},
             std::uint32_t directory = 8, std::uint16_t entries = 1, std::uint16_t tag = kOrientation) {
    return Jpeg({Exif(Tiff(big, tag, type, count, field, std::move(behind), directory, entries))});
}

TEST(ExifOrientation, ReadsTheFirstByteOfTheValueWhereverTheFileStatesIt) {
    const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
    // An APP1 segment without the "Exif" header, which the reader must skip.
    const Bytes xmp = Segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0});
    const Bytes littleFive = Exif(Tiff(false, kOrientation, kShort, 1, {5, 0, 0, 0}));
    Bytes afterTheImageData = Jpeg({});
    const Bytes six = Exif(Tiff(true, kOrientation, kShort, 1, {0, 6, 0, 0}));
    // Puts an EXIF segment after the start of the image data, so that segment must be ignored.
    afterTheImageData.insert(afterTheImageData.end(), six.begin(), six.end());
    const struct {
        const char* what;
        Bytes jpeg;
        std::optional<int> orientation;
    } cases[] = {
        {"big-endian, turned clockwise", Stated(true, kShort, 1, {0, 6, 0, 0}), 6},
        {"little-endian, upside down", Stated(false, kShort, 1, {3, 0, 0, 0}), 3},
        {"upright, stated", Stated(true, kShort, 1, {0, 1, 0, 0}), 1},
        {"stated as a long", Stated(true, kLong, 1, {0, 0, 0, 8}), 8},
        {"only its low byte counts", Stated(true, kShort, 1, {1, 6, 0, 0}), 6},
        {"three shorts behind the directory", Stated(true, kShort, 3, {0, 0, 0, 26}, {0, 8, 0, 1, 0, 1}), 8},
        {"behind other segments and fill bytes", Jpeg({app0, xmp, {0xFF, 0xFF}, littleFive}), 5},
        {"no EXIF data", Jpeg({app0}), std::nullopt},
        {"another tag only", Stated(true, kShort, 1, {0, 6, 0, 0}, {}, 8, 1, 0x0110), std::nullopt},
        {"no such field type", Stated(true, 13, 1, {0, 6, 0, 0}), std::nullopt},
        {"no value", Stated(true, kShort, 0, {0, 6, 0, 0}), std::nullopt},
        {"value past the data", Stated(true, kShort, 3, {0, 0, 0xFF, 0xF0}), std::nullopt},
        {"value at the 32-bit end", Stated(true, kShort, 3, {0xFF, 0xFF, 0xFF, 0xFF}), std::nullopt},
        {"directory past the data", Stated(true, kShort, 1, {0, 6, 0, 0}, {}, 0xFFFFFFF0), std::nullopt},
        {"more entries than the data holds", Stated(true, kShort, 1, {0, 6, 0, 0}, {}, 8, 0xFFFF), std::nullopt},
        {"neither byte order", Jpeg({Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 0, 42, 0, 0, 0, 8})}),
         std::nullopt},
        {"segment past the end", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0}, std::nullopt},
        {"segment shorter than its length field", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0, 1, 0xFF, 0xD9}, std::nullopt},
        {"after the image data begins", afterTheImageData, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OrientationOf(c.jpeg, JpegExifOrientation), c.orientation);
    }
}

TEST(ExifOrientation, ReadsATiffsOwnFirstDirectory) {
    // The directory behind the pixels, as most writers put it.
    Bytes pixels(40, 0x5A);
    // Moves the directory to offset 48, 8 plus 40, behind the pixel bytes inserted at offset 8.
    Bytes tiff = Tiff(false, kOrientation, kShort, 1, {8, 0, 0, 0}, {}, 8 + 40);
    tiff.insert(tiff.begin() + 8, pixels.begin(), pixels.end());
    EXPECT_EQ(OrientationOf(tiff, TiffOrientation), 8);
    // Only tag 0x0100, not the orientation, so nothing is found.
    EXPECT_EQ(OrientationOf(Tiff(true, 0x0100, kShort, 1, {0, 4, 0, 0}), TiffOrientation), std::nullopt);
    EXPECT_EQ(OrientationOf(Bytes{'I', 'I', 42, 0}, TiffOrientation), std::nullopt);
    // The version 43 instead of 42 makes the header unrecognised.
    EXPECT_EQ(OrientationOf(Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, TiffOrientation), std::nullopt);
}

}  // namespace
