/*
 * Tests the image codec across file formats. It covers sessions opened and closed through tokens,
 * EXIF orientation reported but not applied, exact 8-bit round trips through each encoder, GIF
 * frames placed on their screen, and refusal of damaged PNG, GIF and BMP files. FixturePicture
 * gives a 7 × 5 picture of 17 colours. Encoded runs the encoder for one MIME type.
 * WriteGifWithFrame writes a one-frame GIF through giflib. FindChunk and FixChunkCrc locate PNG
 * chunks and reseal them after a change. The ImageCodec fixture opens a session in SetUp and
 * closes it in TearDown, so encoders and decoders answer inside each TEST_F.
 */
#include "platform/codec/ImageCodec.h"
#include "platform/win/WinTypes.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <QBuffer>
#include <QImage>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pixels are stored line after line, so line k starts at k * kWidth in a pixel vector.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// 17 colours (a GIF pads its table to 32), index (3x + 5k) % 17 at column x of line k.
IndexedPicture FixturePicture() {
    IndexedPicture picture{kWidth, kHeight, {}, {}};
    for (int i = 0; i < 17; ++i) {
        // Colour i is (20 + 10i, 5 + i, 250), so no two colours match and a swapped index shows
        // up. For example, colour 16 is (180, 21, 250).
        picture.palette.push_back({static_cast<std::uint8_t>(20 + 10 * i), static_cast<std::uint8_t>(5 + i), 250});
    }
    for (int k = 0; k < kHeight; ++k)
        for (int x = 0; x < kWidth; ++x) picture.pixels.push_back(static_cast<std::uint8_t>((3 * x + 5 * k) % 17));
    return picture;
}

std::uint32_t BigEndianAt(const Bytes& bytes, std::size_t at) {
    // PNG stores chunk lengths as four big-endian bytes.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where a PNG chunk of that type begins (its length field).
std::size_t FindChunk(const Bytes& png, const char* type) {
    // After the 8-byte signature, each chunk is a 4-byte length, a 4-byte type, its data and a
    // 4-byte CRC, so the next chunk starts 12 + length bytes on. The loop stops when fewer than 8
    // bytes are left for a length and a type.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + BigEndianAt(png, at)) {
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    }
    // The test is marked failed, but callers still go on with offset 0.
    ADD_FAILURE() << "no chunk " << type;
    return 0;
}

// Gives a changed chunk a right checksum again, so that the reader looks at its content.
void FixChunkCrc(Bytes& png, std::size_t at) {
    const std::uint32_t length = BigEndianAt(png, at);
    // This is the CRC-32 that PNG uses: reflected polynomial 0xEDB88320, a start of all ones and a
    // final inversion. It covers the type and data but not the length field.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    // The checksum goes into the four bytes after the data, at + 8 + length.
    PutBigEndian(png, at + 8 + length, ~crc);
}

// One frame of a GIF as a test lays it out on the screen.
struct GifFrame {
    // Left and top give the frame's offset on the 6 × 9 screen.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<PaletteColor> localTable;  // none when empty
};

// A global table of eight greys.
std::vector<PaletteColor> GlobalGreys() {
    std::vector<PaletteColor> greys;
    for (int i = 0; i < 8; ++i) {
        // The levels run 0, 32, …, 224.
        const auto level = static_cast<std::uint8_t>(32 * i);
        greys.push_back({level, level, level});
    }
    return greys;
}

ColorMapObject* MakeGifTable(const std::vector<PaletteColor>& colours) {
    std::vector<GifColorType> table;
    for (const PaletteColor& c : colours) table.push_back({c.red, c.green, c.blue});
    return GifMakeMapObject(static_cast<int>(table.size()), table.data());
}

// Writes a GIF of a 6 x 9 screen with the global greys and the one frame, whose pixel at
// (x, k) is (x + 2k) % 8; the lines of an interlaced frame go out in its four passes.
void WriteGifWithFrame(const std::filesystem::path& path, const GifFrame& frame) {
    int code = 0;
    // Passing false lets each case overwrite the file left by the one before.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
    ASSERT_NE(gif, nullptr) << code;
    ColorMapObject* global = MakeGifTable(GlobalGreys());
    ColorMapObject* local = frame.localTable.empty() ? nullptr : MakeGifTable(frame.localTable);
    // Colour resolution is 8 and the background index is 0; the frame test expects that 0 outside
    // the frame. The && skips the image descriptor if the screen descriptor fails.
    bool written = EGifPutScreenDesc(gif, 6, 9, 8, 0, global) == GIF_OK &&
                   EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local) ==
                       GIF_OK;
    std::vector<int> order;
    // These are GIF's four interlace passes. For height 9 the order is 0, 8 | 4 | 2, 6 | 1, 3, 5,
    // 7.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (frame.interlaced ? 4 : 1); ++pass) {
        for (int k = frame.interlaced ? starts[pass] : 0; k < frame.height; k += frame.interlaced ? steps[pass] : 1) {
            order.push_back(k);
        }
    }
    for (const int k : order) {
        std::vector<GifPixelType> line;
        // The values come from the frame line k, not from its place in the write order, so a
        // decoder that does not put interlaced lines back shows wrong pixels.
        for (int x = 0; x < frame.width; ++x) line.push_back(static_cast<GifPixelType>((x + 2 * k) % 8));
        // After the first failure, the && skips every later line.
        written = written && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
    }
    // Both tables are freed whether or not the writes succeeded.
    GifFreeMapObject(global);
    if (local) GifFreeMapObject(local);
    // The file is closed before the ASSERT can return early, so a failed write does not leave it
    // open.
    EXPECT_EQ(EGifCloseFile(gif, &code), GIF_OK);
    ASSERT_TRUE(written);
}

class ImageCodec : public ::testing::Test {
protected:
    // A failed startup stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(CodecStartup(&m_token)); }
    void TearDown() override { CodecShutdown(m_token); }

    std::filesystem::path PathOf(const std::string& name) const { return m_environment.Root() / name; }

    // The picture written by the encoder of that MIME type; empty when it failed.
    Bytes Encoded(const IndexedPicture& picture, const char* mimeType) {
        // The stride equals the width, so the lines are packed. 96 and 72 dpi are the sources of
        // the 3780 and 2835 dots per metre expected below (96 / 0.0254 = 3779.5, rounded to 3780).
        const PictureView view{.width = picture.width,
                               .height = picture.height,
                               .bitsPerPixel = 8,
                               .scan0 = picture.pixels.data(),
                               .stride = picture.width,
                               .palette = picture.palette,
                               .dpiX = 96,
                               .dpiY = 72};
        // The first encoder with a matching MIME type is used. A failed encode breaks out of the
        // loop and reaches the failure below.
        for (const ImageEncoderInfo& encoder : GetImageEncoders()) {
            if (std::string(encoder.mimeType) != mimeType) continue;
            const auto path = PathOf("encoded");
            if (!EncodeImageFile(path, encoder.clsid, view)) break;
            return ReadFixtureFile(path);
        }
        ADD_FAILURE() << "cannot encode " << mimeType;
        return {};
    }

    // The bytes decoded as an 8-bit palette picture, under the given file name.
    std::optional<DecodedImage> DecodeIndexed(const Bytes& bytes, const std::string& name) {
        // The caller picks the name, so its extension follows the format being tested.
        WriteFixtureFile(PathOf(name), bytes);
        return DecodeImageFile(PathOf(name), DecodeAs::Indexed8);
    }

    TempEnvironment m_environment;
    CodecToken m_token = 0;
};

}  // namespace

// No encoders are listed before any session. Two sessions are opened and one closed, and the
// encoders stay listed while the other is open. After both close, the count is back to 0.
TEST(ImageCodecSession, AnswersOnlyWhileASessionIsOpen) {
    EXPECT_TRUE(GetImageEncoders().empty());
    CodecToken first = 0;
    CodecToken second = 0;
    ASSERT_TRUE(CodecStartup(&first));
    ASSERT_TRUE(CodecStartup(&second));
    CodecShutdown(first);
    const auto encoders = GetImageEncoders();
    ASSERT_EQ(encoders.size(), 5u);
    EXPECT_STREQ(encoders[4].mimeType, "image/tiff");
    CodecShutdown(second);
    EXPECT_EQ(CodecSessionCount(), 0);
}

TEST_F(ImageCodec, ReportsTheExifOrientationWithoutTurningThePicture) {
    QImage picture(6, 4, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "jpeg"));
    // An EXIF block whose one entry says: turned clockwise (orientation 6).
    const unsigned char exif[] = {0xFF, 0xE1, 0, 34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, '*', 0, 0, 0, 8,
                                  0,    1,    1, 0x12, 0,   3,   0,   0,   0, 1, 0,   6,   0, 0,   0, 0, 0, 0};
    QByteArray bytes = buffer.data();
    // The EXIF segment is inserted after the two-byte start-of-image marker.
    bytes.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
    const auto path = m_environment.Root() / "turned.jpg";
    WriteFixtureFile(path, Bytes(bytes.begin(), bytes.end()));

    const auto info = ProbeImageFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageFileFormat::Jpeg);
    EXPECT_EQ(info->kind, PixelKind::Other);
    EXPECT_EQ(info->orientation, 6);
    // The decode keeps the stored 6 × 4 size, so the orientation is only reported and the picture
    // is not turned.
    const auto decoded = DecodeImageFile(path, DecodeAs::Rgb24);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->info.width, 6);
    EXPECT_EQ(decoded->info.height, 4);
    EXPECT_EQ(decoded->info.orientation, 6);
    EXPECT_GT(decoded->Line(0)[2], 200);  // red, stored blue, green, red
    // A JPEG is refused as an 8-bit palette picture.
    EXPECT_FALSE(DecodeImageFile(path, DecodeAs::Indexed8));
}

TEST_F(ImageCodec, EightBitPicturesComeBackExactly) {
    const struct {
        const char* mimeType;
        const char* name;
        std::size_t colours;  // GIF tables have a power of two, TIFF tables all 256
        std::int32_t xPerMetre;  // 96 and 72 dots per inch
        std::int32_t yPerMetre;
    } cases[] = {
        {"image/bmp", "a.bmp", 17, 3780, 2835},
        {"image/png", "a.png", 17, 3780, 2835},
        {"image/gif", "a.gif", 32, 0, 0},  // a GIF stores no resolution
        {"image/tiff", "a.tif", 256, 3780, 2835},
    };
    const IndexedPicture fixture = FixturePicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeIndexed(Encoded(fixture, c.mimeType), c.name);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->info.kind, PixelKind::Indexed8);
        EXPECT_EQ(decoded->info.width, kWidth);
        EXPECT_EQ(decoded->info.height, kHeight);
        EXPECT_EQ(DotsPerMetreOf(decoded->info.dpiX), c.xPerMetre);
        EXPECT_EQ(DotsPerMetreOf(decoded->info.dpiY), c.yPerMetre);
        ASSERT_EQ(decoded->palette.size(), c.colours);
        // Only the fixture's 17 colours are compared, since GIF and TIFF tables are padded past
        // them.
        EXPECT_TRUE(std::equal(fixture.palette.begin(), fixture.palette.end(), decoded->palette.begin()));
        std::vector<std::uint8_t> pixels;
        // Only kWidth bytes are taken from each line, so bytes past the width in a decoded line
        // are ignored.
        for (int k = 0; k < kHeight; ++k) pixels.insert(pixels.end(), decoded->Line(k), decoded->Line(k) + kWidth);
        EXPECT_EQ(pixels, fixture.pixels);
    }
}

TEST_F(ImageCodec, GifFramesLoadWithTheirOwnColoursInTheirPlace) {
    std::vector<PaletteColor> local;
    // Green 7 never occurs among the greys, so the decoded palette shows which table was used.
    for (int i = 0; i < 8; ++i) local.push_back({static_cast<std::uint8_t>(30 * i), 7, static_cast<std::uint8_t>(i)});
    const struct {
        const char* name;
        GifFrame frame;
    } cases[] = {
        {"local colour table", {0, 0, 6, 9, false, local}},
        {"frame away from the corner", {2, 3, 3, 5, false, {}}},
        {"interlaced frame with its own table", {1, 0, 4, 9, true, local}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteGifWithFrame(PathOf("frame.gif"), c.frame);
        const auto decoded = DecodeImageFile(PathOf("frame.gif"), DecodeAs::Indexed8);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->info.width, 6);
        ASSERT_EQ(decoded->info.height, 9);
        // The decoded palette is the frame's local table when it has one, otherwise the global
        // greys.
        EXPECT_EQ(decoded->palette, c.frame.localTable.empty() ? GlobalGreys() : c.frame.localTable);
        std::vector<std::uint8_t> expected;
        std::vector<std::uint8_t> read;
        for (int k = 0; k < 9; ++k) {
            for (int x = 0; x < 6; ++x) {
                const int fx = x - c.frame.left;
                const int fk = k - c.frame.top;
                const bool inFrame = fx >= 0 && fx < c.frame.width && fk >= 0 && fk < c.frame.height;
                // Outside the frame: the screen's background index, 0.
                expected.push_back(static_cast<std::uint8_t>(inFrame ? (fx + 2 * fk) % 8 : 0));
                read.push_back(decoded->Line(k)[x]);
            }
        }
        EXPECT_EQ(read, expected);
    }
}

TEST_F(ImageCodec, HostileFilesAreRefused) {
    const IndexedPicture fixture = FixturePicture();
    const Bytes png = Encoded(fixture, "image/png");
    const Bytes gif = Encoded(fixture, "image/gif");
    const Bytes bmp = Encoded(fixture, "image/bmp");
    const std::size_t ihdr = FindChunk(png, "IHDR");
    const std::size_t idat = FindChunk(png, "IDAT");
    const std::size_t plte = FindChunk(png, "PLTE");
    // The header and screen descriptor are 13 bytes and the table adds 96, so the frame starts at
    // 109. The ',' checks that it does.
    const std::size_t frame = 13 + 3 * 32;  // GIF image descriptor after the 32-entry table
    ASSERT_EQ(gif[frame], ',');

    struct Case {
        const char* name;
        const Bytes* base;
        std::function<void(Bytes&)> damage;
    };
    // The damage writes width and height into IHDR data and reseals its CRC, so the decoder
    // refuses the size and not a checksum.
    auto ihdrSize = [ihdr](std::uint32_t width, std::uint32_t height) {
        return [=](Bytes& b) {
            PutBigEndian(b, ihdr + 8, width);
            PutBigEndian(b, ihdr + 12, height);
            FixChunkCrc(b, ihdr);
        };
    };
    // "Cut after its header" keeps 33 bytes: an 8-byte signature plus the 25-byte IHDR chunk (12 +
    // 13). "Cut inside its pixels" keeps only the IDAT length, type and four data bytes. 60000 ×
    // 60000 is 3.6 billion pixels.
    const Case cases[] = {
        {"png cut after its header", &png, [](Bytes& b) { b.resize(33); }},
        {"png cut inside its pixels", &png, [idat](Bytes& b) { b.resize(idat + 12); }},
        {"png of width 0", &png, ihdrSize(0, 5)},
        {"png beyond 65535 pixels", &png, ihdrSize(100000, 100000)},
        {"png larger than any picture decoded", &png, ihdrSize(60000, 60000)},
        {"png palette of depth 16", &png,
         [ihdr](Bytes& b) {
             // IHDR data starts at ihdr + 8, so the bit depth byte is at ihdr + 16.
             b[ihdr + 16] = 16;
             FixChunkCrc(b, ihdr);
         }},
        {"png without palette", &png,
         [plte](Bytes& b) {
             // The whole PLTE chunk is removed: length, type, data and CRC.
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(plte),
                     b.begin() + static_cast<std::ptrdiff_t>(plte + 12 + BigEndianAt(b, plte)));
         }},
        {"png with damaged pixel data", &png,
         [idat](Bytes& b) {
             // The compressed data is scrambled and the CRC resealed, so the damage reaches the
             // decompressor and not the checksum check.
             for (std::size_t i = idat + 8; i < idat + 8 + BigEndianAt(b, idat); ++i) b[i] ^= 0x5A;
             FixChunkCrc(b, idat);
         }},
        {"png with a wrong checksum", &png, [ihdr](Bytes& b) { b[ihdr + 8 + 13] ^= 1; }},
        {"gif cut after its header", &gif, [](Bytes& b) { b.resize(13); }},
        {"gif cut inside its pixels", &gif, [frame](Bytes& b) { b.resize(frame + 14); }},
        {"gif screen of no pixels", &gif, [](Bytes& b) { b[6] = b[7] = b[8] = b[9] = 0; }},
        {"gif screen larger than any picture decoded", &gif, [](Bytes& b) { b[6] = b[7] = b[8] = b[9] = 0xFF; }},
        {"gif without colour table", &gif, [](Bytes& b) { b[10] &= 0x7F; }},
        {"gif with a code size above 8", &gif, [frame](Bytes& b) { b[frame + 10] = 12; }},
        {"bmp cut inside its pixels", &bmp, [](Bytes& b) { b.pop_back(); }},
        {"bmp with 300 colours", &bmp,
         [](Bytes& b) {
             // After the 14-byte file header, offset 32 of the info header holds the colour count;
             // 0x2C + 256 = 300, stored little-endian.
             b[14 + 32] = 0x2C;
             b[14 + 33] = 1;
         }},
        {"gif with damaged pixel data", &gif,
         [frame](Bytes& b) {
             // Every byte from frame + 12 to just before the last two is set to 0xFF; the last two
             // bytes stay as written.
             for (std::size_t i = frame + 12; i + 2 < b.size(); ++i) b[i] = 0xFF;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = *c.base;
        c.damage(bytes);
        // The file name follows the base format, so each decode sees the extension of its own
        // format.
        EXPECT_FALSE(DecodeIndexed(bytes, c.base == &png ? "bad.png" : c.base == &gif ? "bad.gif" : "bad.bmp"));
    }

    // A top-down bitmap is read the right way up.
    Bytes topDown = bmp;
    // The height is at 14 + 8. A low byte of -5 with three 0xFF bytes above it reads as -5
    // little-endian, which marks the bitmap top-down.
    topDown[14 + 8] = static_cast<BYTE>(-kHeight);
    std::fill(topDown.begin() + 14 + 9, topDown.begin() + 14 + 12, 0xFF);
    const auto flipped = DecodeIndexed(topDown, "topdown.bmp");
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->Line(0)[3], fixture.pixels[(kHeight - 1) * kWidth + 3]);

    // A frame that reaches past the screen is cut at its edge.
    Bytes shifted = gif;
    // frame + 1 is the low byte of the frame's left position. At 5 on a 7-wide screen only two
    // columns fit, so frame column 1 lands on screen column 6.
    shifted[frame + 1] = 5;
    const auto cut = DecodeIndexed(shifted, "shifted.gif");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Line(0)[6], fixture.pixels[1]);
    EXPECT_EQ(cut->Line(0)[4], 0);  // the background
}

TEST_F(ImageCodec, BitmapsHoldAtMost256Colours) {
    const Bytes bmp = Encoded(FixturePicture(), "image/bmp");
    // The same bitmap with a colour table of `count` entries, all of them in the file.
    auto withTable = [&bmp](DWORD count) {
        Bytes bytes = bmp;
        // The table ends after the 14-byte file header, the 40-byte info header and 17 four-byte
        // entries.
        const std::size_t tableEnd = 14 + 40 + 4 * 17;
        // The table is filled out to count entries with 0x33 bytes. For 256 that adds 4 × 239 =
        // 956 bytes.
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(tableEnd), 4 * (count - 17), 0x33);
        // The count goes into both the colours-used and important-colours fields, copied in host
        // order, which is the file's little-endian order on this platform.
        for (const std::size_t at : {std::size_t{14 + 32}, std::size_t{14 + 36}}) std::memcpy(&bytes[at], &count, 4);
        // The pixel offset at bytes 10–13 becomes 14 + 40 + 1024 = 1078 for 256 colours.
        const DWORD offBits = 14 + 40 + 4 * count;
        std::memcpy(&bytes[10], &offBits, 4);
        return bytes;
    };
    const auto full = DecodeIndexed(withTable(256), "full.bmp");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->palette.size(), 256u);
    // Entry 255 is filler, and its 0x33 in every byte gives the same colour whatever the channel
    // order.
    EXPECT_EQ(full->palette[255], (PaletteColor{0x33, 0x33, 0x33}));
    EXPECT_EQ(full->Line(0)[1], FixturePicture().pixels[1]);
    // One entry over 256 is refused.
    EXPECT_FALSE(DecodeIndexed(withTable(257), "over.bmp"));
}
