#include "platform/codec/ExifOrientation.h"

#include <QBuffer>

#include <cstdint>
#include <iterator>

namespace {

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTiffMagic = 42;
constexpr int kEntryBytes = 12;

// Exactly `count` bytes at `offset` of the data; nothing when they reach past its end.
std::optional<QByteArray> ReadAt(QIODevice& data, qint64 offset, qint64 count) {
    if (offset < 0 || count < 0 || offset > data.size() - count || !data.seek(offset)) return std::nullopt;
    QByteArray bytes = data.read(count);
    if (bytes.size() != count) return std::nullopt;
    return bytes;
}

// The size of one value of a TIFF field type, and of the number a value begins with (a
// fraction begins with its numerator); 0 for a type that does not exist.
struct FieldType {
    int valueBytes;
    int numberBytes;
};
FieldType FieldTypeOf(std::uint32_t type) {
    static constexpr FieldType kTypes[] = {
        {1, 1}, {1, 1}, {2, 2}, {4, 4}, {8, 4}, {1, 1},  // BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE
        {1, 1}, {2, 2}, {4, 4}, {8, 4}, {4, 4}, {8, 8},  // UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE
    };
    return type >= 1 && type <= std::size(kTypes) ? kTypes[type - 1] : FieldType{0, 0};
}

class TiffReader {
public:
    explicit TiffReader(QIODevice& data) : m_data(data) {}

    std::optional<int> Orientation() {
        const auto header = ReadAt(m_data, 0, 8);
        if (!header) return std::nullopt;
        if (header->startsWith("MM")) {
            m_bigEndian = true;
        } else if (!header->startsWith("II")) {
            return std::nullopt;
        }
        if (Number(header->constData() + 2, 2) != kTiffMagic) return std::nullopt;
        const qint64 directory = Number(header->constData() + 4, 4);
        const auto countBytes = ReadAt(m_data, directory, 2);
        if (!countBytes) return std::nullopt;
        const auto entries = ReadAt(m_data, directory + 2, qint64{kEntryBytes} * Number(countBytes->constData(), 2));
        if (!entries) return std::nullopt;
        for (qsizetype at = 0; at < entries->size(); at += kEntryBytes) {
            const char* entry = entries->constData() + at;
            if (Number(entry, 2) == kOrientationTag) return FirstByteOfValue(entry);
        }
        return std::nullopt;
    }

private:
    std::uint32_t Number(const char* bytes, int count) const {
        std::uint32_t number = 0;
        for (int i = 0; i < count; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes[m_bigEndian ? i : count - 1 - i]);
            number = number << 8 | byte;
        }
        return number;
    }

    // The low byte of the number the value begins with: its first byte once in little-endian order.
    std::optional<int> FirstByteOfValue(const char* entry) {
        const FieldType type = FieldTypeOf(Number(entry + 2, 2));
        const std::uint32_t count = Number(entry + 4, 4);
        if (type.valueBytes == 0 || count == 0) return std::nullopt;
        // A value of up to four bytes lies in the entry itself, a longer one where the entry points.
        QByteArray outside;
        const char* value = entry + 8;
        if (std::uint64_t{count} * static_cast<std::uint64_t>(type.valueBytes) > 4) {
            const auto read = ReadAt(m_data, Number(entry + 8, 4), type.numberBytes);
            if (!read) return std::nullopt;
            outside = *read;
            value = outside.constData();
        }
        return static_cast<std::uint8_t>(value[m_bigEndian ? type.numberBytes - 1 : 0]);
    }

    QIODevice& m_data;
    bool m_bigEndian = false;
};

}  // namespace

std::optional<int> TiffOrientation(QIODevice& file) { return TiffReader(file).Orientation(); }

std::optional<int> JpegExifOrientation(QIODevice& file) {
    static const QByteArray kExifHeader("Exif\0\0", 6);
    // The segments behind the start-of-image marker, up to the image data.
    for (qint64 at = 2;;) {
        const auto head = ReadAt(file, at, 4);
        if (!head) return std::nullopt;
        const auto* marker = reinterpret_cast<const std::uint8_t*>(head->constData());
        if (marker[0] != 0xFF) return std::nullopt;
        if (marker[1] == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker[1] == 0xDA || marker[1] == 0xD9) return std::nullopt;  // image data, or the end
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD7)) {  // markers without a segment
            at += 2;
            continue;
        }
        const int length = marker[2] << 8 | marker[3];
        if (length < 2) return std::nullopt;
        if (marker[1] == 0xE1) {
            const auto segment = ReadAt(file, at + 4, length - 2);
            if (!segment) return std::nullopt;
            if (segment->startsWith(kExifHeader)) {
                QBuffer tiff;
                tiff.setData(segment->mid(kExifHeader.size()));
                tiff.open(QIODevice::ReadOnly);
                return TiffOrientation(tiff);
            }
        }
        at += 2 + length;
    }
}
