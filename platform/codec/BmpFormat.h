#pragma once
// 8- and 24-bit Windows bitmaps: the project's one reader and writer of the BMP bytes.
// Every header value is checked against the stream before the caller allocates anything
// for the picture.

#include "platform/codec/ByteStream.h"
#include "platform/codec/IndexedPicture.h"
#include "platform/win/WinTypes.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

inline constexpr int kBmpFileHeaderBytes = 14;
inline constexpr int kBmpInfoHeaderBytes = 40;
// The later info headers (version 4 and 5) begin with the 40-byte one.
inline constexpr int kBmpV4HeaderBytes = 108;
inline constexpr int kBmpV5HeaderBytes = 124;
inline constexpr int kBmpMaxSide = 65535;
// biCompression of run-length encoded 8-bit rows.
inline constexpr DWORD kBmpRle8 = 1;

struct BmpHeaders {
    std::int64_t start = 0;  // where the bitmap begins in the stream
    bool hasFileHeader = false;
    DWORD offBits = 0;  // pixels' offset from start; 0 when they follow the colour table
    BITMAPINFOHEADER info{};
};

// Reads the 14-byte file header when the bitmap starts with "BM" (otherwise it starts
// with its info header), then the 40-byte info header. Nothing is checked except that
// the bytes arrived.
std::optional<BmpHeaders> ReadBmpHeaders(ByteStream& stream);

// Where the parts of a checked bitmap lie in the stream.
struct BmpLayout {
    int width = 0;
    int height = 0;        // rows, always positive
    bool topDown = false;  // the file stores its top row first
    int bitsPerPixel = 0;
    int colorCount = 0;  // colour table entries (8 bit), 0 for 24 bit
    bool rle8 = false;   // the rows are run-length encoded
    std::int64_t stride = 0;
    std::int64_t pixelBytes = 0;  // the rows as read: stride x height
    std::int64_t dataBytes = 0;   // what the file stores of them
    std::int64_t tableOffset = 0;
    std::int64_t pixelOffset = 0;
};

// Which bitmaps a reader takes. Classic: uncompressed, with the 40-byte info header.
// Loader: also the later headers (108 and 124 bytes) and run-length encoded 8-bit rows,
// as the tools of today write palette bitmaps.
enum class BmpKinds { Classic, Loader };

// Accepts an 8- or 24-bit bitmap of the kinds given, 1 to 65535 pixels each way with at
// most 256 colours, whose colour table and pixel data lie wholly inside a stream of the
// given length; otherwise nullopt and the reason in *error.
std::optional<BmpLayout> CheckBmpLayout(const BmpHeaders& headers, std::int64_t streamLength, QString* error,
                                        BmpKinds kinds = BmpKinds::Classic);

// Whether the pixels of a bitmap of any depth begin inside a stream of the given length and,
// when its rows are stored uncompressed, reach its last row; otherwise false and the reason
// in *error. Readers that take other depths than this file's own (Qt's) check this first.
bool BmpPixelsWithin(const BmpHeaders& headers, std::int64_t streamLength, QString* error);

// The colour table of an 8-bit bitmap, colorCount entries.
std::optional<std::vector<PaletteColor>> ReadBmpColorTable(ByteStream& stream, const BmpLayout& layout);
// All pixelBytes of the rows, in the file's order; run-length encoded rows are decoded,
// every run cut at the picture's edge, and pixels the runs skip hold index 0.
bool ReadBmpPixels(ByteStream& stream, const BmpLayout& layout, BYTE* destination);

// Decodes run-length encoded 8-bit rows (bottom row first) into pixels of the layout's
// stride and height. False when a command is cut short.
bool DecodeBmpRle8(std::span<const BYTE> data, const BmpLayout& layout, BYTE* destination);

struct BmpPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 8 or 24
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    std::span<const PaletteColor> palette;  // 8 bit: 1 to 256 entries
    const BYTE* bottomRow = nullptr;        // the picture's bottom row
    std::ptrdiff_t rowStep = 0;             // from one row to the one above it
};

// Writes file header, info header, colour table and padded rows, bottom row first.
// Refuses (false) an empty picture and an 8-bit one without colours: a table of
// 0 entries would read back as 256.
bool WriteBmp(ByteStream& stream, const BmpPicture& picture);
