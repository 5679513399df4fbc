/*
 * Tests the image file layer end to end. 8-bit and 24-bit images are saved through SaveImageFile
 * and read back through LoadImageFile or DecodeImageFile; the case names show format numbers 0 to
 * 4 as BMP, PNG, GIF, JPEG and TIFF. Fixture pixels also use index 16, one past the 16-colour
 * palette, so each reader's handling of an extra colour shows. Each TEST_F works under the root of
 * its own TempEnvironment through PathOf. Later tests check refusals, the texts from
 * LastImageFileError, when the codec library session is started, and that a failed save leaves the
 * old file as it was.
 */
#include "lib/image/ImageFiles.h"
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/GdiplusSession.h"
#include "platform/codec/GifFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/PngChunks.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Width and height differ, so a file that swaps them fails the size check.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// 16 colours whose darkest is not black, so the image holds 17.
LOGPALETTE FixturePalette() {
    // Entry i is (20 + 10i, 5 + i, 250 - i). Entry 0 is (20, 5, 250) and entry 15 is (170, 20,
    // 235), so no entry is black.
    LOGPALETTE palette{kPaletteVersion, 16, {}};
    for (int i = 0; i < 16; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(20 + 10 * i), static_cast<BYTE>(5 + i), static_cast<BYTE>(250 - i),
                                  0};
    }
    return palette;
}

// Indices run from 0 to 16, so some pixels use index 16. For example, (2, 2) gives (6 + 10) % 17 =
// 16, and (4, 3) gives 27 % 17 = 10.
BYTE FixtureIndex(int x, int y) { return static_cast<BYTE>((3 * x + 5 * y) % 17); }

void MakeFixture(CDib8Bit& image, int width = kWidth, int height = kHeight) {
    const LOGPALETTE palette = FixturePalette();
    // The two axes get different resolutions, 2835 and 3780 pixels per metre (72 and 96 dpi by the
    // table below), so a reader that swaps them is caught.
    ASSERT_EQ(image.CreateDib(width, height, 2835, 3780, &palette), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) *image.GetPixelAddress(x, y) = FixtureIndex(x, y);
}

class ImageFiles : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the files of each test lie under a root of
    // their own.
    std::filesystem::path PathOf(const char* name) const { return m_environment.Root() / name; }

    TempEnvironment m_environment;
};

}  // namespace

// Each row converts dpi to pixels per metre and back. 149.5 dpi rounds to the same 5906 as 150
// dpi, so the way back gives 150, and 0 maps to 0 both ways.
TEST(ImageFileResolution, ConvertsBetweenDotsPerInchAndPixelsPerMetre) {
    const struct {
        double dpi;
        LONG perMetre;
        int backToDpi;
    } table[] = {{150, 5906, 150}, {96, 3780, 96}, {72, 2835, 72}, {149.5, 5906, 150}, {0, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.dpi);
        EXPECT_EQ(PelsPerMeterFromDpi(row.dpi), row.perMetre);
        EXPECT_EQ(DpiFromPelsPerMeter(row.perMetre), row.backToDpi);
    }
    // Negative, NaN, infinite and over-large dpi values all yield 0.
    for (const double bad : {-1.0, std::nan(""), HUGE_VAL, 1e7}) EXPECT_FALSE(PelsPerMeterFromDpi(bad)) << bad;
    EXPECT_EQ(DpiFromPelsPerMeter(std::numeric_limits<LONG>::max()), 54546194);  // no overflow
}

TEST_F(ImageFiles, EightBitRoundTripsKeepPixelsPaletteAndResolution) {
    struct Case {
        int format;
        const char* name;
        int colours;     // what the file gives back
        LONG xPerMetre;  // GIF stores no resolution
        LONG yPerMetre;
    };
    // JPEG (format 3) is absent because a JPEG cannot load back as an 8-bit palette picture. GIF
    // pads the 17 colours to 32, and TIFF returns a full 256-entry palette.
    const Case cases[] = {
        {0, "a.bmp", 17, 2835, 3780},
        {1, "a.png", 17, 2835, 3780},
        {2, "a.gif", 32, 5906, 5906},  // padded to a power of two
        {4, "a.tif", 256, 2835, 3780},
    };
    CDib8Bit image;
    MakeFixture(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(image.SaveImageFile(PathOf(c.name), c.format), 0);
        CDib8Bit read;
        ASSERT_EQ(read.LoadImageFile(PathOf(c.name)), 0);
        EXPECT_EQ(read.GetSize(), CSize(kWidth, kHeight));
        EXPECT_EQ(read.GetXPelsPerMeter(), c.xPerMetre);
        EXPECT_EQ(read.GetYPelsPerMeter(), c.yPerMetre);
        LOGPALETTE palette;
        ASSERT_EQ(read.GetPalette(&palette), 0);
        EXPECT_EQ(palette.palNumEntries, c.colours);
        const LOGPALETTE written = FixturePalette();
        // Only the first 17 entries are checked, and only their red and blue: the 16 written plus
        // the black that backs index 16. Further entries in the GIF and TIFF palettes are not
        // examined.
        for (int i = 0; i < 17; ++i) {
            const PALETTEENTRY expected = i < 16 ? written.palPalEntry[i] : PALETTEENTRY{0, 0, 0, 0};
            EXPECT_EQ(palette.palPalEntry[i].peRed, expected.peRed) << i;
            EXPECT_EQ(palette.palPalEntry[i].peBlue, expected.peBlue) << i;
            EXPECT_EQ(palette.palPalEntry[i].peFlags, PC_RESERVED) << i;  // file colours animate
        }
        // Every pixel index must survive exactly, index 16 included.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) ASSERT_EQ(*read.GetPixelAddress(x, y), FixtureIndex(x, y)) << x << y;
    }
}

TEST_F(ImageFiles, GreyRampTiffAndSixteenColourGifLoadAsEightBit) {
    CDib8Bit grey;
    // A 256-entry grey ramp with entry i = (i, i, i); the resolution is left at 0.
    LOGPALETTE ramp{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<BYTE>(i);
        ramp.palPalEntry[i] = {level, level, level, 0};
    }
    ASSERT_EQ(grey.CreateDib(3, 2, 0, 0, &ramp), 0);
    *grey.GetPixelAddress(2, 1) = 200;
    ASSERT_EQ(grey.SaveImageFile(PathOf("grey.tif"), 4), 0);
    CDib8Bit greyBack;
    ASSERT_EQ(greyBack.LoadImageFile(PathOf("grey.tif")), 0);
    // Index 200 comes back, and the green byte of its colour is 200, as the ramp gives.
    EXPECT_EQ(*greyBack.GetPixelAddress(2, 1), 200);
    BYTE color[3];
    greyBack.GetPixelColor(2, 1, color);
    EXPECT_EQ(color[1], 200);

    // A two-pixel GIF whose second pixel is index 15, with 16 palette entries whose red runs from
    // 16 to 31. It is written straight with WriteGif rather than through a CDib.
    IndexedPicture sixteen{2, 1, {}, {3, 15}};
    for (int i = 0; i < 16; ++i) sixteen.palette.push_back({static_cast<std::uint8_t>(16 + i), 40, 40});
    ASSERT_TRUE(WriteGif(PathOf("sixteen.gif"), sixteen));
    CDib8Bit image;
    ASSERT_EQ(image.LoadImageFile(PathOf("sixteen.gif")), 0);
    LOGPALETTE palette;
    ASSERT_EQ(image.GetPalette(&palette), 0);
    // 16 colours already make a power of two, yet the loader still appends a black entry, as it
    // did for the fixture. The appended entry has flags 0, while entry 15 keeps PC_RESERVED.
    ASSERT_EQ(palette.palNumEntries, 17);
    EXPECT_EQ(palette.palPalEntry[15].peFlags, PC_RESERVED);
    EXPECT_EQ(palette.palPalEntry[16].peRed + palette.palPalEntry[16].peFlags, 0);  // the black appended
    EXPECT_EQ(*image.GetPixelAddress(1, 0), 15);
}

TEST_F(ImageFiles, LoadRefusesFilesThatAreNotEightBitPalettePictures) {
    CDib24Bit rgb;
    ASSERT_EQ(rgb.CreateDib(4, 4, 0, 0, nullptr), 0);
    ASSERT_EQ(rgb.SaveImageFile(PathOf("rgb.png"), 1), 0);
    CDib8Bit fixture;
    MakeFixture(fixture);
    ASSERT_EQ(fixture.SaveImageFile(PathOf("photo.jpg"), 3), 0);

    // A hand-built 2-by-1 BMP at 4 bits per pixel. It holds a file header (file size 122, pixel
    // offset 118), a 40-byte info header with 1 plane and 16 colours used, then 16 four-byte
    // palette entries and one 4-byte row.
    Bytes fourBitBmp = {'B', 'M'};
    for (const DWORD field : {14u + 40 + 64 + 4, 0u, 14u + 40 + 64, 40u, 2u, 1u}) {
        AppendLittleEndian<DWORD>(fourBitBmp, field);
    }
    AppendLittleEndian<WORD>(fourBitBmp, 1);
    AppendLittleEndian<WORD>(fourBitBmp, 4);
    for (const DWORD field : {0u, 4u, 0u, 0u, 16u, 0u}) AppendLittleEndian<DWORD>(fourBitBmp, field);
    fourBitBmp.resize(fourBitBmp.size() + 64 + 4);
    WriteFixtureFile(PathOf("four.bmp"), fourBitBmp);
    // A 4-bit palette PNG needs no more than its header to be refused.
    Bytes fourBitPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The 33 bytes hold the 8-byte signature, the chunk length and type, the 13 IHDR data bytes
    // and 4 more. Width and height are 2, bit depth is 4, and colour type 3 marks a palette image.
    fourBitPng.resize(33);
    PutBigEndian(fourBitPng, 16, 2);
    PutBigEndian(fourBitPng, 20, 2);
    fourBitPng[24] = 4;
    fourBitPng[25] = 3;
    WriteFixtureFile(PathOf("four.png"), fourBitPng);

    // A 24-bit PNG, a JPEG, the 4-bit BMP and PNG, and a missing file must each fail and leave the
    // image empty.
    for (const char* name : {"rgb.png", "photo.jpg", "four.bmp", "four.png", "missing.gif"}) {
        SCOPED_TRACE(name);
        CDib8Bit image;
        EXPECT_EQ(image.LoadImageFile(PathOf(name)), -1);
        EXPECT_TRUE(image.IsEmpty());
    }
    // The GIF itself is valid, so the following load fails only because the fixture already holds
    // pixels.
    ASSERT_EQ(fixture.SaveImageFile(PathOf("ok.gif"), 2), 0);
    EXPECT_EQ(fixture.LoadImageFile(PathOf("ok.gif")), -1);  // an image is filled once
}

TEST_F(ImageFiles, SaveRefusesUnknownFormatsAndPicturesItCannotWrite) {
    CDib8Bit image;
    MakeFixture(image);
    CDib24Bit rgb;
    ASSERT_EQ(rgb.CreateDib(2, 2, 0, 0, nullptr), 0);
    CDib8Bit noColours;
    const LOGPALETTE none{kPaletteVersion, 0, {}};
    ASSERT_EQ(noColours.CreateDib(2, 2, 0, 0, &none), 0);
    CDib8Bit empty;

    // Formats outside 0 to 4 are refused. A 24-bit image also cannot be written as GIF (2), and an
    // image with no palette entries or no pixels cannot be written in any format. None of these
    // attempts may leave a file behind.
    for (const int format : {-1, 5}) EXPECT_EQ(image.SaveImageFile(PathOf("x"), format), -1) << format;
    for (const int format : {-1, 2, 5}) EXPECT_EQ(rgb.SaveImageFile(PathOf("x"), format), -1) << format;
    for (const int format : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(noColours.SaveImageFile(PathOf("x"), format), -1) << format;
        EXPECT_EQ(empty.SaveImageFile(PathOf("x"), format), -1) << format;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("x")));
}

TEST_F(ImageFiles, TwentyFourBitPngRoundTrip) {
    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(5, 3, 3780, 3780, nullptr), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE color[3] = {static_cast<BYTE>(40 * x), static_cast<BYTE>(90 * y), static_cast<BYTE>(x + y)};
            image.SetPixelColor(x, y, color);
        }
    ASSERT_EQ(image.SaveImageFile(PathOf("rgb.png"), 1), 0);

    GdiplusOnDemand session;
    const auto decoded = DecodeImageFile(PathOf("rgb.png"), DecodeAs::Rgb24);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->info.kind, PixelKind::Other);
    EXPECT_EQ(PelsPerMeterFromDpi(decoded->info.dpiX), 3780);
    // Decoded line k equals image row 2 - k over 15 bytes (5 pixels of 3 bytes), so the decoded
    // lines come in the reverse order of the image's y. The 3780 resolution survives as 96 dpi.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(std::memcmp(decoded->Line(k), image.GetPixelAddress(0, 2 - k), 15), 0) << k;
}

TEST_F(ImageFiles, PaletteStripHoldsEveryIndexInEveryRow) {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
    // Entry i has red i and blue 255 - i, so every entry is distinct.
    ASSERT_TRUE(SavePaletteStripGif(PathOf("strip.gif"), &palette));
    CDib8Bit strip;
    ASSERT_EQ(strip.LoadImageFile(PathOf("strip.gif")), 0);
    ASSERT_EQ(strip.GetSize(), CSize(256, 51));
    EXPECT_EQ(strip.GetXPelsPerMeter(), 5906);
    // Every one of the 51 rows holds indices 0 to 255 from left to right.
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(*strip.GetPixelAddress(x, y), x) << x << "," << y;
    BYTE color[3];
    // GetPixelColor gives blue, green, red, so byte 2 is the red of entry 200, which is 200.
    strip.GetPixelColor(200, 0, color);
    EXPECT_EQ(color[2], 200);

    palette.palNumEntries = 4;  // a strip of no rows
    // When the strip would have no rows, nothing is written.
    EXPECT_FALSE(SavePaletteStripGif(PathOf("short.gif"), &palette));
    EXPECT_FALSE(std::filesystem::exists(PathOf("short.gif")));
}

TEST_F(ImageFiles, OperationsStartTheLibraryOnlyWhenTheProgramHasNot) {
    CDib8Bit image;
    MakeFixture(image);
    GdiplusSession& program = GdiplusSession::Program();
    ASSERT_FALSE(program.running);
    EXPECT_FALSE(ProbeImageFile(PathOf("none")));  // the library answers only in a session
    CLSID encoder;
    // Without a session, the encoder lookup fails too. SaveImageFile still succeeds on its own,
    // and afterwards the program session is still off and no session is counted.
    EXPECT_EQ(LookupEncoderClsid("image/png", &encoder), -1);
    ASSERT_EQ(image.SaveImageFile(PathOf("a.png"), 1), 0);
    EXPECT_FALSE(program.running);
    EXPECT_EQ(CodecSessionCount(), 0);

    ASSERT_TRUE(program.Startup());
    EXPECT_EQ(LookupEncoderClsid("image/png", &encoder), 0);
    EXPECT_EQ(LookupEncoderClsid("image/PNG", &encoder), -1);  // MIME types match exactly
    // While the program session runs, a load uses it: the token stays the same and only one
    // session is counted.
    const CodecToken token = program.token;
    CDib8Bit read;
    ASSERT_EQ(read.LoadImageFile(PathOf("a.png")), 0);
    EXPECT_TRUE(program.running);
    EXPECT_EQ(program.token, token);
    EXPECT_EQ(CodecSessionCount(), 1);
    program.Shutdown();
    // After Shutdown no session remains.
    EXPECT_EQ(CodecSessionCount(), 0);
}

TEST_F(ImageFiles, AFailedSaveKeepsTheOldFile) {
    // Pixels that do not compress, so that every format writes well past 4096 bytes.
    CDib8Bit large;
    // 300 by 200 pixels are filled from a linear congruential sequence. The top 8 bits of each
    // value are taken modulo 17, giving indices 0 to 16 in no compressible order.
    MakeFixture(large, 300, 200);
    std::uint32_t seed = 1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            seed = seed * 1664525 + 1013904223;
            *large.GetPixelAddress(x, y) = static_cast<BYTE>((seed >> 24) % 17);
        }
    // Outputs that fit the save file's own buffer fail only when it is flushed.
    CDib8Bit small;
    MakeFixture(small, 16, 16);
    CDib8Bit bitmap;
    MakeFixture(bitmap, 60, 60);
    LOGPALETTE strip{kPaletteVersion, 256, {}};

    // Each row pairs a save with a file size limit. The large image gets 4096 bytes in every
    // format. Outputs small enough to stay in the save file's buffer until it is flushed get 100
    // bytes; these include a 60 by 60 BMP and a palette strip.
    const struct {
        const char* name;
        rlim_t limit;
        std::function<int(const std::filesystem::path&)> save;
    } table[] = {
        {"large BMP", 4096, [&](const auto& path) { return large.SaveImageFile(path, 0); }},
        {"large PNG", 4096, [&](const auto& path) { return large.SaveImageFile(path, 1); }},
        {"large GIF", 4096, [&](const auto& path) { return large.SaveImageFile(path, 2); }},
        {"large JPEG", 4096, [&](const auto& path) { return large.SaveImageFile(path, 3); }},
        {"large TIFF", 4096, [&](const auto& path) { return large.SaveImageFile(path, 4); }},
        {"small BMP", 100, [&](const auto& path) { return small.SaveImageFile(path, 0); }},
        {"small PNG", 100, [&](const auto& path) { return small.SaveImageFile(path, 1); }},
        {"small GIF", 100, [&](const auto& path) { return small.SaveImageFile(path, 2); }},
        {"small JPEG", 100, [&](const auto& path) { return small.SaveImageFile(path, 3); }},
        {"small TIFF", 100, [&](const auto& path) { return small.SaveImageFile(path, 4); }},
        {"60 x 60 BMP", 100, [&](const auto& path) { return bitmap.SaveImageFile(path, 0); }},
        {"palette strip", 100, [&](const auto& path) { return SavePaletteStripGif(path, &strip) ? 0 : -1; }},
    };
    const Bytes old = {'o', 'l', 'd'};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // A three-byte file sits at the target before each save, so the check below can show that
        // a failed save left it alone.
        WriteFixtureFile(PathOf("picture"), old);
        int result = 0;
        {
            // The limit lives in this block only, so it is lifted before the checks below read and
            // list files.
            FileSizeLimit limit(row.limit);
            result = row.save(PathOf("picture"));
        }
        EXPECT_EQ(result, -1);
        // The write's own cause, not the encoder's "Unknown error".
        EXPECT_TRUE(LastImageFileError().startsWith(QStringLiteral("File too large")))
            << LastImageFileError().toStdString();
        // The target must still hold exactly the old three bytes.
        EXPECT_EQ(ReadFixtureFile(PathOf("picture")), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_environment.Root()),
                                std::filesystem::directory_iterator()),
                  6);  // the environment's five folders and the picture: no temporary file left
    }
}

TEST_F(ImageFiles, ASaveIntoAFolderThatCannotBeWrittenSaysSo) {
    // Not a folder at all, so that it cannot be written even by root.
    WriteFixtureFile(PathOf("notes"), {'n'});
    CDib8Bit image;
    MakeFixture(image);
    for (const int format : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(format);
        // For every format the save fails, and the error names the parent path with the system's
        // "Not a directory" text.
        EXPECT_EQ(image.SaveImageFile(PathOf("notes") / "picture", format), -1);
        EXPECT_EQ(LastImageFileError(), QStringLiteral("The folder %1 cannot be written: Not a directory.")
                                            .arg(QString::fromStdString(PathOf("notes").string())));
    }
}

TEST_F(ImageFiles, ReadersRefuseWhatIsNotARegularFileAtOnce) {
    // Opening a named pipe would wait for a writer that never comes.
    for (const char* name : {"pipe.gif", "pipe.bmp", "pipe.png", "pipe.jpg", "pipe.tif"}) {
        // There is one pipe per extension, plus a folder named like a PNG, so the refusal does not
        // depend on the file's extension.
        ASSERT_EQ(mkfifo(PathOf(name).c_str(), 0600), 0);
    }
    std::filesystem::create_directory(PathOf("folder.png"));
    const struct {
        const char* name;
        const char* kind;
    } table[] = {{"pipe.gif", "a named pipe"}, {"pipe.bmp", "a named pipe"}, {"pipe.png", "a named pipe"},
                 {"pipe.jpg", "a named pipe"}, {"pipe.tif", "a named pipe"}, {"folder.png", "a folder"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The message quotes the name as the table gives it, not the full path that was opened.
        const QString refusal =
            QStringLiteral("%1 is %2, not a file: only regular files are opened.").arg(row.name, row.kind);
        // The 8-bit and the 24-bit loaders refuse with the same text.
        CDib8Bit indexed;
        EXPECT_EQ(indexed.LoadImageFile(PathOf(row.name)), -1);
        EXPECT_EQ(LastImageFileError(), refusal);
        CDib24Bit color;
        EXPECT_EQ(color.LoadImageFile(PathOf(row.name)), -1);
        EXPECT_EQ(LastImageFileError(), refusal);
    }
}

TEST_F(ImageFiles, AColourBitmapThatEndsTooSoonIsRefused) {
    // Qt's reader would take it, the missing rows black.
    CDib24Bit color;
    // The pixels alone take 60 rows of 180 bytes, 10800 bytes, so cutting the file at 5000 bytes
    // leaves it short well before the last row.
    ASSERT_EQ(color.CreateDib(60, 60, 3780, 3780, nullptr), 0);
    ASSERT_EQ(color.SaveImageFile(PathOf("color.bmp"), 0), 0);
    const Bytes bytes = ReadFixtureFile(PathOf("color.bmp"));
    WriteFixtureFile(PathOf("cut.bmp"), Bytes(bytes.begin(), bytes.begin() + 5000));
    CDib24Bit cut;
    EXPECT_EQ(cut.LoadImageFile(PathOf("cut.bmp")), -1);
    EXPECT_EQ(LastImageFileError(),
              QStringLiteral("The file ends too soon: the bitmap's pixels stop before its last row."));
}
