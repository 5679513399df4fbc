// Palettes out of real picture files that the test writes.
#include "holder/HolderDib24Bit.h"
#include "holder/HolderDib8Bit.h"
#include "holder/HolderImageFiles.h"
#include "holder/PaletteFile.h"

#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "platform/codec/GifFile.h"
#include "tests/support/FixtureFiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

namespace {

// Entry i = (i, 255 - i, 3 i): each entry tells where it came from.
PALETTEENTRY Marked(int i) {
    // Red is i, so the entries stay distinct. The blue byte wraps: i = 100 gives (100, 155, 44),
    // since 300 - 256 = 44.
    return {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(3 * i), PC_RESERVED};
}

// Flags are compared too, so a read palette must mark every entry, padding included, with
// PC_RESERVED.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

class PaletteFileTest : public ::testing::Test {
protected:
    std::filesystem::path Path(const char* name) const { return std::filesystem::path(m_dir.path().toStdString()) / name; }

    // A colour picture whose bottom row holds the marked colours and whose other rows are white.
    std::filesystem::path ColourPicture(const char* name, int width, int height, QImage::Format format) const {
        QImage image(width, height, format);
        image.fill(Qt::white);
        for (int x = 0; x < width; ++x) {
            // x % 256 repeats the marks on pictures wider than 256, so the row starts with at most
            // 256 distinct marked colours.
            const PALETTEENTRY c = Marked(x % 256);
            // The marked row is last in QImage's top-down order; a bottom-up image holds it as row
            // 0.
            image.setPixel(x, height - 1, qRgba(c.peRed, c.peGreen, c.peBlue, 255));
        }
        const std::filesystem::path path = Path(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    std::filesystem::path Gif(const char* name, int colours) const {
        // 8 x 4 pixels, all index 1, with a palette of exactly as many entries as colours asks
        // for.
        IndexedPicture picture{8, 4, {}, std::vector<std::uint8_t>(32, 1)};
        for (int i = 0; i < colours; ++i) {
            const PALETTEENTRY c = Marked(i);
            picture.palette.push_back({c.peRed, c.peGreen, c.peBlue});
        }
        const std::filesystem::path path = Path(name);
        EXPECT_TRUE(WriteGif(path, picture));
        return path;
    }

    // A 4-bit BMP of 2 x 1 pixels with a 16-colour table, written byte by byte.
    std::filesystem::path FourBitBmp() const {
        std::vector<unsigned char> bytes = {'B', 'M', 122, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0,   // file header
                                            40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 0,    // info header
                                            0, 0, 0, 0, 4, 0, 0, 0, 0x12, 0x17, 0, 0, 0x12, 0x17, 0, 0,
                                            16, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), {static_cast<unsigned char>(i * 16), 0, 0, 0});
        bytes.insert(bytes.end(), {0x12, 0, 0, 0});
        const std::filesystem::path path = Path("four.bmp");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The first `keep` bytes of a file.
    std::filesystem::path CutShort(const std::filesystem::path& from, const char* name, std::size_t keep) const {
        // keep must not exceed the file's length, because the iterator is advanced without a
        // bound.
        const Bytes bytes = ReadFixtureFile(from);
        WriteFixtureFile(Path(name), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
        return Path(name);
    }

    std::filesystem::path Pipe(const char* name) const {
        // A named pipe gives a path that exists but is not a regular file.
        EXPECT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
        return Path(name);
    }

    QTemporaryDir m_dir;
};

TEST_F(PaletteFileTest, PalettesOfPictureFiles) {
    LOGPALETTE strip{kPaletteVersion, kMaxPaletteEntries, {}};
    for (int i = 0; i < kMaxPaletteEntries; ++i) strip.palPalEntry[i] = Marked(i);
    ASSERT_TRUE(SavePaletteStripGif(Path("strip.gif"), &strip));
    QImage mono(10, 2, QImage::Format_Mono);
    mono.fill(0);
    ASSERT_TRUE(mono.save(QString::fromStdString(Path("one.bmp").string())));

    struct Case {
        const char* what;
        std::filesystem::path file;
        int colours;  // read from the file; -1 when refused
    };
    // The entries come from the bottom row's pixels, read from the left, with at most 256 of them:
    // 300 wide gives 256 and 100 wide gives 100. Colour pictures are taken only when at least five
    // times as wide as high: 300 x 60 and 320 x 60 pass, while 299 x 60 does not.
    const Case cases[] = {
        {"strip GIF", Path("strip.gif"), 256},
        {"16-colour GIF", Gif("sixteen.gif", 16), 16},
        {"24-bit 300 x 60", ColourPicture("wide.png", 300, 60, QImage::Format_RGB888), 256},
        {"24-bit 100 x 20", ColourPicture("short.bmp", 100, 20, QImage::Format_RGB888), 100},
        {"24-bit 320 x 60, ratio 5.33", ColourPicture("ratio.png", 320, 60, QImage::Format_RGB888), 256},
        {"32-bit 50 x 10", ColourPicture("alpha.png", 50, 10, QImage::Format_ARGB32), 50},
        {"24-bit 299 x 60, ratio 4.98", ColourPicture("narrow.png", 299, 60, QImage::Format_RGB888), -1},
        {"24-bit 60 x 300", ColourPicture("tall.png", 60, 300, QImage::Format_RGB888), -1},
        {"grey 100 x 20", ColourPicture("grey.png", 100, 20, QImage::Format_Grayscale8), -1},
        {"1-bit", Path("one.bmp"), -1},
        {"4-bit", FourBitBmp(), -1},
        {"missing", Path("missing.gif"), -1},
        {"24-bit 100 x 20 cut short", CutShort(Path("short.bmp"), "cut.bmp", 5000), -1},
        {"named pipe", Pipe("pipe.gif"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seven entries set before the call show that a refused read leaves the palette
        // untouched.
        LOGPALETTE palette{kPaletteVersion, 7, {}};
        const bool read = ReadPaletteFile(c.file, &palette);
        // When the outcome is wrong, the library's last error message is printed.
        ASSERT_EQ(read, c.colours >= 0) << LastImageFileError().toStdString();
        if (!read) {
            EXPECT_EQ(palette.palNumEntries, 7);
            continue;
        }
        EXPECT_EQ(palette.palVersion, kPaletteVersion);
        // A successful read always fills all kMaxPaletteEntries entries and pads past the file's
        // colours with black.
        ASSERT_EQ(palette.palNumEntries, kMaxPaletteEntries);
        for (int i = 0; i < kMaxPaletteEntries; ++i) {
            const PALETTEENTRY expected = i < c.colours ? Marked(i) : PALETTEENTRY{0, 0, 0, PC_RESERVED};
            ASSERT_TRUE(SameColour(palette.palPalEntry[i], expected)) << "entry " << i;
        }
    }
}

// The holder's pictures load by the holder's own rules, not the library's.
TEST_F(PaletteFileTest, EachHolderPictureTellsWhatItRefuses) {
    const std::filesystem::path colour = ColourPicture("colour.png", 10, 2, QImage::Format_RGB888);
    const std::filesystem::path indexed = Gif("indexed.gif", 4);
    const std::filesystem::path fourBit = FourBitBmp();
    // An 8-bit holder picture refuses anything that is not 8-bit indexed with kNotIndexed8, even
    // the 4-bit file, and refuses a missing file with -1.
    CHolderDib8Bit image8;
    EXPECT_EQ(image8.LoadImageFile(colour), kNotIndexed8);
    CHolderDib8Bit fourBit8;
    EXPECT_EQ(fourBit8.LoadImageFile(fourBit), kNotIndexed8);
    CHolderDib8Bit missing8;
    EXPECT_EQ(missing8.LoadImageFile(Path("missing.gif")), -1);
    // A 24-bit holder picture refuses indexed files with -1 rather than converting them.
    CHolderDib24Bit fourBit24;
    EXPECT_EQ(fourBit24.LoadImageFile(fourBit), -1);
    CHolderDib24Bit indexed24;
    EXPECT_EQ(indexed24.LoadImageFile(indexed), -1);

    // A picture is read upright, at the default resolution, into an empty image only.
    CHolderDib24Bit loaded;
    ASSERT_EQ(loaded.LoadImageFile(colour), 0);
    EXPECT_EQ(loaded.GetXPelsPerMeter(), 5906);
    // Row 0 is the bottom row with the marked colours, stored as blue, green, red.
    const BYTE* bottom = loaded.GetPixelAddress(3, 0);
    EXPECT_EQ(bottom[2], Marked(3).peRed);
    EXPECT_EQ(bottom[0], Marked(3).peBlue);
    // Row 1 is the white top row.
    EXPECT_EQ(*loaded.GetPixelAddress(3, 1), 255);
    // A second load into the image, which is no longer empty, fails.
    EXPECT_EQ(loaded.LoadImageFile(colour), -1);
    CHolderDib8Bit gif;
    ASSERT_EQ(gif.LoadImageFile(indexed), 0);
    EXPECT_EQ(*gif.GetPixelAddress(0, 0), 1);
    EXPECT_EQ(gif.LoadImageFile(indexed), -1);
}

// A palette picture that carries a resolution of its own loads at the holder's.
TEST_F(PaletteFileTest, AHolderPalettePictureKeepsItsOwnResolution) {
    const LOGPALETTE palette{kPaletteVersion, 2, {Marked(1), Marked(2)}};
    CDib8Bit written;
    // 2835 differs from the holder's 5906, so the resolution a load keeps is visible.
    ASSERT_EQ(written.CreateDib(4, 2, 2835, 2835, &palette), 0);
    const std::filesystem::path file = Path("resolution.bmp");
    ASSERT_EQ(written.SaveImageFile(file, 0), 0);
    CDib8Bit library;
    // The library's load keeps the file's own 2835.
    ASSERT_EQ(library.LoadImageFile(file), 0);
    ASSERT_EQ(library.GetXPelsPerMeter(), 2835);

    CHolderDib8Bit holder;
    ASSERT_EQ(holder.LoadImageFile(file), 0);
    // The holder's load replaces it with 5906 on both axes.
    EXPECT_EQ(holder.GetXPelsPerMeter(), 5906);
    EXPECT_EQ(holder.GetYPelsPerMeter(), 5906);
}

}  // namespace
