// Picture files as other programs write them: later bitmap headers, run-length encoded
// bitmaps, indices past the palette, absurd resolutions, damaged JPEG headers.
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "platform/codec/BmpFormat.h"
#include "platform/codec/GifFile.h"
#include "platform/mfc/File.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/PngChunks.h"
#include "tests/support/TempEnvironment.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The 4 x 3 picture every bitmap below holds, bottom row first.
constexpr BYTE kPixels[3][4] = {{1, 1, 1, 2}, {3, 4, 5, 6}, {0, 7, 7, 7}};

// A bitmap of kPixels with an info header of `headerBytes`, 8 colours (colour i is
// (10 i, 20 + i, 250 - i)), 3780 pixels per metre unless given, and the rows as given
// (uncompressed when `rows` is empty).
Bytes Bitmap(DWORD headerBytes, DWORD compression, const Bytes& rows = {}, LONG perMetre = 3780, WORD bits = 8) {
    // The given rows are used as they are, so callers can pass encoded or deliberately short pixel
    // data.
    Bytes data = rows;
    if (data.empty()) {
        // Each row of kPixels is 4 bytes, already a multiple of 4, so no padding bytes are needed.
        for (const auto& row : kPixels) data.insert(data.end(), std::begin(row), std::end(row));
    }
    // The pixels follow the 14-byte file header, the info header and 8 colours of 4 bytes each: 14
    // + 40 + 32 = 86 for the classic header.
    const DWORD offBits = 14 + headerBytes + 4 * 8;
    Bytes bytes = {'B', 'M'};
    // The file size field is the pixel offset plus the pixel data as given, right even when the
    // data is short or encoded.
    AppendLittleEndian<DWORD>(bytes, offBits + static_cast<DWORD>(data.size()));
    AppendLittleEndian<DWORD>(bytes, 0);
    AppendLittleEndian<DWORD>(bytes, offBits);
    AppendLittleEndian<DWORD>(bytes, headerBytes);
    AppendLittleEndian<LONG>(bytes, 4);
    AppendLittleEndian<LONG>(bytes, 3);
    AppendLittleEndian<WORD>(bytes, 1);
    AppendLittleEndian<WORD>(bytes, bits);
    AppendLittleEndian<DWORD>(bytes, compression);
    AppendLittleEndian<DWORD>(bytes, static_cast<DWORD>(data.size()));
    AppendLittleEndian<LONG>(bytes, perMetre);
    AppendLittleEndian<LONG>(bytes, perMetre);
    // 8 colours used, then 0 important colours.
    AppendLittleEndian<DWORD>(bytes, 8);
    AppendLittleEndian<DWORD>(bytes, 0);
    // The fields above fill exactly 40 bytes, so this pads only the longer headers; for a 40-byte
    // header it changes nothing.
    bytes.resize(14 + headerBytes, 0x11);  // the later headers' masks, colour space and intent
    for (int i = 0; i < 8; ++i) {
        // Colours are stored blue, green, red, reserved, so colour 7 has red 70, which the first
        // load test checks.
        for (const int value : {250 - i, 20 + i, 10 * i, 0}) bytes.push_back(static_cast<BYTE>(value));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// kPixels run-length encoded: runs, a literal, ends of rows, a move and a run past the
// row's end (cut at the edge), and the end of the picture.
const Bytes kRle8 = {3, 1, 1, 2, 0, 0,           // 1 1 1 2, end of row
                     0, 4, 3, 4, 5, 6, 0, 0,     // four literal pixels (even: no padding), end of row
                     0, 2, 1, 0, 9, 7, 0, 1};    // move one right, nine 7s, end of the picture

// A 4-bit palette TIFF of 4 x 2 pixels, uncompressed, as scanners and old tools write them.
Bytes FourBitTiff() {
    Bytes bytes = {'I', 'I', 42, 0};
    // The colour map of 3 channels with 16 two-byte values sits at offset 8, the pixels follow at
    // 8 + 96 = 104, and the directory follows the 4 pixel bytes, at 108.
    const DWORD colorMap = 8;
    const DWORD pixels = colorMap + 3 * 16 * 2;
    const DWORD directory = pixels + 4;
    AppendLittleEndian<DWORD>(bytes, directory);
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 16; ++i) AppendLittleEndian<WORD>(bytes, static_cast<WORD>(i * 4096));
    // Two pixels per byte, so the indices run 0 to 7 over the 2 rows of 2 bytes each.
    for (const BYTE b : {0x01, 0x23, 0x45, 0x67}) bytes.push_back(b);
    const struct {
        WORD tag;
        WORD type;  // 3 short, 4 long
        DWORD count;
        DWORD value;
    } entries[] = {{256, 3, 1, 4},      {257, 3, 1, 2}, {258, 3, 1, 4}, {259, 3, 1, 1},      {262, 3, 1, 3},
                   {273, 4, 1, pixels}, {277, 3, 1, 1}, {278, 3, 1, 2}, {279, 4, 1, 4}, {320, 3, 48, colorMap}};
    AppendLittleEndian<WORD>(bytes, static_cast<WORD>(std::size(entries)));
    for (const auto& entry : entries) {
        AppendLittleEndian<WORD>(bytes, entry.tag);
        AppendLittleEndian<WORD>(bytes, entry.type);
        AppendLittleEndian<DWORD>(bytes, entry.count);
        AppendLittleEndian<DWORD>(bytes, entry.value);
    }
    // A next-directory offset of 0 ends the chain after this one directory.
    AppendLittleEndian<DWORD>(bytes, 0);
    return bytes;
}

// An 8-colour picture (pixel (x, y) = (x + 2y) % 8), written by our own encoders and then
// changed as other programs' files are.
IndexedPicture EightColours() {
    // Fields are width, height, palette, pixels; pixels are stored row by row, top row first, so
    // the tests flip y when comparing with bottom-up images.
    IndexedPicture picture{5, 4, {}, {}};
    for (int i = 0; i < 8; ++i) picture.palette.push_back({static_cast<std::uint8_t>(30 * i), 90, 200});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) picture.pixels.push_back(static_cast<std::uint8_t>((x + 2 * y) % 8));
    return picture;
}

class ImageFileKinds : public ::testing::Test {
protected:
    // Every fixture file lives under the temporary environment's root, which lives as long as the
    // test.
    std::filesystem::path PathOf(const std::string& name) const { return m_environment.Root() / name; }

    // A GIF of EightColours whose colour table was cut to 2 entries, and, when asked, with a
    // wider screen whose background index is 9.
    Bytes GifPastItsTable(bool backgroundPast) {
        EXPECT_TRUE(WriteGif(PathOf("eight.gif"), EightColours()));
        Bytes gif = ReadFixtureFile(PathOf("eight.gif"));
        // The low 3 bits of the screen's packed byte give the global table size as 2 to the power
        // of value + 1, so 0 means 2 entries.
        gif[10] = static_cast<BYTE>((gif[10] & ~0x07) | 0);  // a global table of 2 entries
        // The table starts at byte 13, after the 6-byte signature and the 7-byte screen
        // descriptor; this keeps the first 2 three-byte entries and removes the other 6.
        gif.erase(gif.begin() + 13 + 2 * 3, gif.begin() + 13 + 8 * 3);
        if (backgroundPast) {
            // Byte 6 is the low byte of the screen width.
            gif[6] = 7;   // the screen is 7 wide, the frame 5
            gif[11] = 9;  // background index
        }
        return gif;
    }

    // A PNG of EightColours whose palette was cut to 2 entries.
    Bytes PngPastItsPalette() {
        const IndexedPicture picture = EightColours();
        CDib8Bit image;
        LOGPALETTE palette{kPaletteVersion, 8, {}};
        for (int i = 0; i < 8; ++i) palette.palPalEntry[i] = {picture.palette[i].red, 90, 200, 0};
        EXPECT_EQ(image.CreateDib(5, 4, 0, 0, &palette), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) *image.GetPixelAddress(x, 3 - y) = picture.pixels[y * 5 + x];
        // Format 1 is PNG, as the save loops below pair it with .png.
        EXPECT_EQ(image.SaveImageFile(PathOf("eight.png"), 1), 0);
        Bytes png = ReadFixtureFile(PathOf("eight.png"));
        // The chunk offset points at its length field; its type follows, then the data from offset
        // 8.
        const std::size_t plte = FindChunk(png, "PLTE");
        // Only 6 data bytes, 2 colours, stay; the rest of the PLTE data is removed, so the CRC now
        // follows directly.
        png.erase(png.begin() + static_cast<std::ptrdiff_t>(plte + 8 + 6),
                  png.begin() + static_cast<std::ptrdiff_t>(plte + 8 + BigEndianAt(png, plte)));
        // The length is set to 6 and the CRC recomputed so the file is still a well-formed PNG.
        PutBigEndian(png, plte, 6);
        FixChunkCrc(png, plte);
        return png;
    }

    TempEnvironment m_environment;
};

}  // namespace

TEST_F(ImageFileKinds, LaterHeadersAndRunLengthEncodedBitmapsLoadAsEightBit) {
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"v3.bmp", Bitmap(40, BI_RGB)},
        {"v4.bmp", Bitmap(108, BI_RGB)},
        {"v5.bmp", Bitmap(124, BI_RGB)},
        {"rle8.bmp", Bitmap(40, kBmpRle8, kRle8)},
        {"rle8-v5.bmp", Bitmap(124, kBmpRle8, kRle8)},
        // No end-of-picture mark, as many writers leave it: the rest stays index 0.
        {"rle8-unended.bmp", Bitmap(40, kBmpRle8, Bytes(kRle8.begin(), kRle8.end() - 8))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFixtureFile(PathOf(c.name), c.bytes);
        CDib8Bit image;
        ASSERT_EQ(image.LoadImageFile(PathOf(c.name)), 0) << LastImageFileError().toStdString();
        EXPECT_EQ(image.GetXPelsPerMeter(), 3780);
        LOGPALETTE palette;
        ASSERT_EQ(image.GetPalette(&palette), 0);
        EXPECT_EQ(palette.palPalEntry[7].peRed, 70);
        // The unended file drops the last 8 codes, the whole third row's move, run and end mark,
        // so its top row, y 2, stays 0 throughout.
        const bool cut = std::string(c.name) == "rle8-unended.bmp";
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Otherwise the move leaves x 0 of row 2 at 0, and the nine 7s are cut at the
                // width of 4 to the three 7s of kPixels.
                const BYTE expected = cut && y == 2 ? 0 : kPixels[y][x];
                EXPECT_EQ(*image.GetPixelAddress(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(ImageFileKinds, TheImageClassesOwnReaderStillTakesOnlyTheClassicBitmap) {
    for (const auto& [name, bytes] : {std::pair{"v5.bmp", Bitmap(124, BI_RGB)},
                                      std::pair{"rle8.bmp", Bitmap(40, kBmpRle8, kRle8)}}) {
        WriteFixtureFile(PathOf(name), bytes);
        CFile file;
        ASSERT_TRUE(file.Open(PathOf(name), CFile::modeRead));
        CDib8Bit image;
        // ReadBmp returns -1 for a later header or run-length data, while LoadImageFile accepts
        // both in the test above.
        EXPECT_EQ(image.ReadBmp(&file), -1) << name;
    }
}

TEST_F(ImageFileKinds, RefusedFilesSayWhy) {
    Bytes rle8TopDown = Bitmap(40, kBmpRle8, kRle8);
    // The height field sits 8 bytes into the info header; this byte and the three 0xFF below make
    // it -3 in little-endian order, a top-down run-length bitmap.
    rle8TopDown[14 + 8] = 0xFD;  // height -3
    std::fill(rle8TopDown.begin() + 14 + 9, rle8TopDown.begin() + 14 + 12, 0xFF);
    // The literal announces 4 pixels but only two bytes follow.
    Bytes rle8Cut = Bitmap(40, kBmpRle8, {0, 4, 3, 4});  // a literal run cut short
    Bytes farOffset = Bitmap(40, BI_RGB);
    // The third byte of the pixel-offset field adds 65536, pointing far past the end of the file.
    farOffset[12] = 1;  // pixels at 65536 and more

    QImage photo(8, 8, QImage::Format_RGB888);
    photo.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "jpeg"));
    const Bytes jpeg(buffer.data().begin(), buffer.data().end());
    // The first 30 bytes end the file inside the JPEG headers.
    Bytes jpegCutInHeader(jpeg.begin(), jpeg.begin() + 30);
    Bytes jpegNoSize = jpeg;
    // Finds the first baseline frame marker and zeroes the height and width that follow its length
    // and precision bytes.
    for (std::size_t i = 2; i + 8 < jpegNoSize.size(); ++i) {
        if (jpegNoSize[i] == 0xFF && jpegNoSize[i + 1] == 0xC0) {
            std::fill(jpegNoSize.begin() + static_cast<std::ptrdiff_t>(i + 5),
                      jpegNoSize.begin() + static_cast<std::ptrdiff_t>(i + 9), 0);  // 0 x 0 pixels
            break;
        }
    }

    const struct {
        const char* name;
        Bytes bytes;
        // An empty reason is contained in any text, so those cases only require some message.
        const char* reason;  // a word of the reason given
    } cases[] = {
        {"rle4.bmp", Bitmap(40, 2, {0, 1}, 3780, 4), "4-bit"},
        {"bitfields.bmp", Bitmap(40, 3, {}, 3780, 8), "compressed (bit fields)"},
        {"rle8-topdown.bmp", rle8TopDown, "bottom-up"},
        {"rle8-cut.bmp", rle8Cut, "pixels"},
        {"24bit.bmp", Bitmap(40, BI_RGB, Bytes(36, 0), 3780, 24), "not an 8-bit one"},
        {"cut.bmp", Bitmap(40, BI_RGB, Bytes(11, 1)), "The file ends too soon"},
        {"cut24bit.bmp", Bitmap(40, BI_RGB, Bytes(35, 0), 3780, 24), "The file ends too soon"},
        {"far.bmp", farOffset, "The file ends too soon"},
        {"four.tif", FourBitTiff(), "colours"},
        {"photo.jpg", jpeg, "no palette"},
        // Damaged JPEG headers: what the reader decides is never taken on its word.
        {"only-start.jpg", {0xFF, 0xD8}, ""},
        {"garbage.jpg", {0xFF, 0xD8, 0x00, 0x13, 0x37, 0xFF, 0xC0, 0x00, 0x03}, ""},
        {"cut-header.jpg", jpegCutInHeader, ""},
        {"no-size.jpg", jpegNoSize, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFixtureFile(PathOf(c.name), c.bytes);
        CDib8Bit image;
        // Each refusal returns -1, leaves the image empty and sets a message.
        EXPECT_EQ(image.LoadImageFile(PathOf(c.name)), -1);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_FALSE(LastImageFileError().isEmpty());
        EXPECT_TRUE(LastImageFileError().contains(QString::fromUtf8(c.reason))) << LastImageFileError().toStdString();
    }
}

TEST_F(ImageFileKinds, AbsurdResolutionsLoadWithTheDefault) {
    Bytes png = PngPastItsPalette();
    const std::size_t phys = FindChunk(png, "pHYs");
    // pHYs data starts 8 bytes into the chunk, with the X and Y pixels per unit as big-endian
    // 4-byte values.
    PutBigEndian(png, phys + 8, 0x7FFFFFFF);
    PutBigEndian(png, phys + 12, 0x7FFFFFFF);
    FixChunkCrc(png, phys);

    for (const auto& [name, bytes] :
         {std::pair{"huge.bmp", Bitmap(40, BI_RGB, {}, 0x7FFFFFFF)}, std::pair{"huge.png", png},
          std::pair{"negative.bmp", Bitmap(40, BI_RGB, {}, -5)}}) {
        SCOPED_TRACE(name);
        WriteFixtureFile(PathOf(name), bytes);
        CDib8Bit image;
        ASSERT_EQ(image.LoadImageFile(PathOf(name)), 0) << LastImageFileError().toStdString();
        // Resolutions at the 32-bit maximum or below zero are not kept; the image gets 5906.
        EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
        EXPECT_EQ(image.GetYPelsPerMeter(), 5906);
    }

    // Colour pictures too, as photographs open.
    QImage colour(4, 3, QImage::Format_RGB888);
    colour.fill(qRgb(10, 200, 30));
    colour.setDotsPerMeterX(3780);
    colour.setDotsPerMeterY(3780);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(colour.save(&buffer, "png"));
    Bytes rgbPng(buffer.data().begin(), buffer.data().end());
    const std::size_t rgbPhys = FindChunk(rgbPng, "pHYs");
    PutBigEndian(rgbPng, rgbPhys + 8, 0x7FFFFFFF);
    PutBigEndian(rgbPng, rgbPhys + 12, 0x7FFFFFFF);
    FixChunkCrc(rgbPng, rgbPhys);
    // A hand-built 24-bit bitmap: only these header bytes are set, so compression and the other
    // fields stay 0.
    Bytes rgbBmp(14 + 40, 0);
    rgbBmp[0] = 'B';
    rgbBmp[1] = 'M';
    rgbBmp[10] = 14 + 40;
    rgbBmp[14] = 40;
    // Width at offset 18 and height at 22 of the file, planes at 26, bit count at 28.
    rgbBmp[18] = 4;  // 4 x 3, 24 bits
    rgbBmp[22] = 3;
    rgbBmp[26] = 1;
    rgbBmp[28] = 24;
    // Writing FF FF FF 7F big-endian leaves the bytes that a little-endian reader takes as
    // 0x7FFFFFFF.
    for (const std::size_t field : {38u, 42u}) PutBigEndian(rgbBmp, field, 0xFFFFFF7F);  // 2147483647 per metre
    // 36 pixel bytes, 3 rows of 12, already 4-byte aligned.
    rgbBmp.resize(rgbBmp.size() + 3 * 12, 0x40);
    for (const auto& [name, bytes] : {std::pair{"huge-rgb.png", rgbPng}, std::pair{"huge-24.bmp", rgbBmp}}) {
        SCOPED_TRACE(name);
        WriteFixtureFile(PathOf(name), bytes);
        CDib24Bit image;
        ASSERT_EQ(image.LoadImageFile(PathOf(name)), 0);
        // The pixels load at their size; only the resolution is replaced.
        EXPECT_EQ(image.GetSize(), (CSize{4, 3}));
        EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
        EXPECT_EQ(image.GetYPelsPerMeter(), 5906);
    }
}

TEST_F(ImageFileKinds, ATiffIsDecodedOnlyWithinTheCapEvenToFindItsKind) {
    // A grey TIFF that claims 60000 x 60000 pixels and holds 16 bytes.
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const struct {
        WORD tag, type;
        DWORD value;
    } entries[] = {{256, 3, 60000}, {257, 3, 60000}, {258, 3, 8},     {259, 3, 1}, {262, 3, 1},
                   {273, 4, 8 + 2 + 9 * 12 + 4}, {277, 3, 1}, {278, 3, 60000}, {279, 4, 16}};
    AppendLittleEndian<WORD>(tiff, static_cast<WORD>(std::size(entries)));
    for (const auto& entry : entries) {
        AppendLittleEndian<WORD>(tiff, entry.tag);
        AppendLittleEndian<WORD>(tiff, entry.type);
        AppendLittleEndian<DWORD>(tiff, 1);
        AppendLittleEndian<DWORD>(tiff, entry.value);
    }
    AppendLittleEndian<DWORD>(tiff, 0);
    // Only 16 data bytes follow, far less than the claimed 60000 x 60000 at one byte each, about
    // 3.6 billion bytes.
    tiff.resize(tiff.size() + 16, 0x80);
    WriteFixtureFile(PathOf("huge.tif"), tiff);

    // The session object is kept for the scope of the test, around the probe and the load.
    GdiplusOnDemand session;
    QString error;
    // The probe reports the size against the 256 MB cap in its message and returns false.
    EXPECT_FALSE(ProbeImageFile(PathOf("huge.tif"), &error));
    EXPECT_EQ(error, QStringLiteral("The picture is too large to open: 60000 x 60000 pixels, where a picture may take "
                                   "at most 256 MB once decoded."));
    CDib8Bit indexed;
    CDib24Bit colour;
    // Loading by depth fails the same way and leaves both images empty.
    EXPECT_EQ(LoadImageFileByDepth(PathOf("huge.tif"), &indexed, &colour), -1);
    EXPECT_TRUE(indexed.IsEmpty() && colour.IsEmpty());
}

TEST_F(ImageFileKinds, IndicesPastThePaletteAreKeptThroughEveryFormat) {
    WriteFixtureFile(PathOf("past.gif"), GifPastItsTable(false));
    WriteFixtureFile(PathOf("background-past.gif"), GifPastItsTable(true));
    WriteFixtureFile(PathOf("past.png"), PngPastItsPalette());
    Bytes bmp = Bitmap(40, BI_RGB);
    // Byte 32 of the info header is the colours-used count; only 3 colours are declared while
    // pixels reach index 7.
    bmp[14 + 32] = 3;  // 3 colours, pixels up to 7
    WriteFixtureFile(PathOf("past.bmp"), bmp);

    const IndexedPicture eight = EightColours();
    const struct {
        const char* name;
        int colours;  // the palette grows to the highest index used, with black
        std::function<BYTE(int x, int y)> pixel;
    } cases[] = {
        {"past.gif", 8, [&](int x, int y) { return eight.pixels[(3 - y) * 5 + x]; }},
        {"background-past.gif", 10,
         [&](int x, int y) { return x < 5 ? eight.pixels[(3 - y) * 5 + x] : BYTE{9}; }},
        {"past.png", 8, [&](int x, int y) { return eight.pixels[(3 - y) * 5 + x]; }},
        {"past.bmp", 8, [](int x, int y) { return kPixels[y][x]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDib8Bit image;
        ASSERT_EQ(image.LoadImageFile(PathOf(c.name)), 0) << LastImageFileError().toStdString();
        LOGPALETTE palette;
        ASSERT_EQ(image.GetPalette(&palette), 0);
        ASSERT_GE(palette.palNumEntries, c.colours);
        // The last entry the palette grew to must have red and blue 0, so entries past the file's
        // table are filled with black.
        EXPECT_EQ(palette.palPalEntry[c.colours - 1].peRed + palette.palPalEntry[c.colours - 1].peBlue, 0);
        const CSize size = image.GetSize();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) ASSERT_EQ(*image.GetPixelAddress(x, y), c.pixel(x, y)) << x << y;

        // Every format writes it back as it is.
        for (const auto& [format, extension] : {std::pair{0, ".bmp"}, std::pair{1, ".png"}, std::pair{2, ".gif"}}) {
            const auto copy = PathOf(std::string("copy") + extension);
            ASSERT_EQ(image.SaveImageFile(copy, format), 0) << extension;
            CDib8Bit back;
            ASSERT_EQ(back.LoadImageFile(copy), 0) << extension;
            ASSERT_EQ(back.GetSize(), size);
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) ASSERT_EQ(*back.GetPixelAddress(x, y), c.pixel(x, y)) << extension;
        }
    }
}

TEST_F(ImageFileKinds, APaletteShorterThanItsIndicesIsPaddedWhenSaving) {
    CDib8Bit image;
    // Three entries only, while a pixel is set below to index 200.
    const LOGPALETTE three{kPaletteVersion, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 0, 0}}};
    ASSERT_EQ(image.CreateDib(3, 2, 0, 0, &three), 0);
    *image.GetPixelAddress(2, 1) = 200;
    for (const auto& [format, name] :
         {std::pair{0, "short.bmp"}, std::pair{1, "short.png"}, std::pair{2, "short.gif"}}) {
        ASSERT_EQ(image.SaveImageFile(PathOf(name), format), 0) << name;
        CDib8Bit back;
        ASSERT_EQ(back.LoadImageFile(PathOf(name)), 0) << name;
        EXPECT_EQ(*back.GetPixelAddress(2, 1), 200) << name;
        LOGPALETTE palette;
        ASSERT_EQ(back.GetPalette(&palette), 0);
        // Saving pads the palette to cover index 200, and the first entry keeps its red.
        EXPECT_GE(palette.palNumEntries, 201) << name;
        EXPECT_EQ(palette.palPalEntry[0].peRed, 255) << name;
    }
}
