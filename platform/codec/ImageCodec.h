#pragma once
// The image-file library: decodes picture files into their pixel format, palette, size,
// resolution and orientation, and encodes 8- and 24-bit pictures by MIME type.
// Like the library it stands for, it answers only while a session is open.

#include "platform/codec/IndexedPicture.h"
#include "platform/codec/PictureView.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

using CodecToken = std::uintptr_t;

// Opens a session; the token closes it again. Sessions may overlap.
bool CodecStartup(CodecToken* token);
void CodecShutdown(CodecToken token);
int CodecSessionCount();

// Names one encoder as a class id names a component: found by MIME type, handed back
// to EncodeImageFile, and otherwise opaque.
struct CLSID {
    std::uint32_t value = 0;
    friend bool operator==(const CLSID&, const CLSID&) = default;
};

struct ImageEncoderInfo {
    CLSID clsid;
    const char* mimeType;
};

// The encoders: BMP, PNG, GIF, JPEG and TIFF; none while no session is open.
std::vector<ImageEncoderInfo> GetImageEncoders();

enum class ImageFileFormat { Bmp, Png, Gif, Jpeg, Tiff, Other };

// How a file stores its pixels, decided from its header.
enum class PixelKind {
    Indexed8,      // one byte a pixel into a palette of up to 256 colours
    IndexedFewer,  // 1, 2 or 4 bits a pixel into a palette
    Other,         // grey levels, colours, or a layout only read as 24 bits
};

struct ImageFileInfo {
    ImageFileFormat format = ImageFileFormat::Other;
    PixelKind kind = PixelKind::Other;
    int width = 0;
    int height = 0;
    double dpiX = 0;  // 0: the file states none
    double dpiY = 0;
    // As the file's EXIF data numbers it: 1 upright, 3 upside down, 6 and 8 turned; none when
    // the file states none.
    std::optional<int> orientation;
};

// What the pixels are decoded to: palette indices (only from Indexed8 files), 24 bits, blue,
// green, red (from any file), or whichever of the two the file holds.
enum class DecodeAs { Indexed8, Rgb24, Stored };

struct DecodedImage {
    ImageFileInfo info;
    int bitsPerPixel = 0;
    std::vector<PaletteColor> palette;  // 8 bit
    std::vector<std::uint8_t> pixels;
    std::int64_t stride = 0;
    bool bottomUp = false;
    // The file's pixels are colours of eight bits a channel (24 or 32 bits a pixel, with or
    // without alpha), not palette indices, grey levels or deeper channels.
    bool eightBitColour = false;

    // Line k from the top.
    const std::uint8_t* Line(int k) const {
        const int row = bottomUp ? info.height - 1 - k : k;
        return pixels.data() + row * stride;
    }
};

// Decoded pictures are at most this large, whatever a header claims: counted in the
// decoder's own pixels and in ours, whichever take more; for a JPEG decoded line by line, in
// what libjpeg holds of the whole picture (a progressive file's coefficients) and what the
// caller keeps, together. A larger picture is refused before anything is decoded.
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;

// The file's format, pixel kind, size and orientation, from its header alone; for a format
// only Qt reads (TIFF and others, not JPEG) the kind is found only by decoding, and reads
// Other here.
std::optional<ImageFileInfo> ReadImageFileHeader(const std::filesystem::path& path, QString* error = nullptr);
// The header, with the kind of a format only Qt reads found by decoding the picture (within
// the cap).
std::optional<ImageFileInfo> ProbeImageFile(const std::filesystem::path& path, QString* error = nullptr);
// Decodes the file once. DecodeAs::Indexed8 refuses every file that is not Indexed8 before
// decoding anything (a format only Qt reads: after decoding it). The kind of a format only
// Qt reads is what it decoded to. An indexed picture's palette covers every index its pixels
// use: entries past the file's table are black.
std::optional<DecodedImage> DecodeImageFile(const std::filesystem::path& path, DecodeAs as, QString* error = nullptr);

// Receives a colour picture line by line as it is decoded.
class ColourLineSink {
public:
    virtual ~ColourLineSink() = default;
    // The bytes a pixel the sink keeps of the picture, counted against the cap with what the
    // decoder holds.
    virtual int BytesKeptPerPixel() const = 0;
    // Before the first line, with the picture's size, resolution and orientation; false refuses
    // the picture, and nothing more is decoded.
    virtual bool Begin(const ImageFileInfo& info) = 0;
    // Line k from the top: info.width pixels of blue, green and red, valid during the call.
    virtual void Line(int k, const std::uint8_t* pixels) = 0;
};

// Decodes the file once, as DecodeAs::Stored does, except that a colour picture comes back
// without pixels: its lines go to `colours` instead, a JPEG's as libjpeg decodes them, so that
// the picture is never held whole.
std::optional<DecodedImage> DecodeImageFile(const std::filesystem::path& path, ColourLineSink& colours,
                                            QString* error = nullptr);

// The encoder's own quality; JPEG takes 0 (smallest file) to 100 (best picture), and the
// other encoders have none.
inline constexpr int kEncoderDefaultQuality = -1;

// Encodes the picture with the encoder into the file, which is replaced only when the
// whole picture was written. GIF takes 8-bit pictures only. A quality other than the default
// outside 0 to 100 is taken as the nearest of the two.
bool EncodeImageFile(const std::filesystem::path& path, const CLSID& encoder, const PictureView& picture,
                     QString* error = nullptr, int quality = kEncoderDefaultQuality);
