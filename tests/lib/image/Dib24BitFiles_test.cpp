/*
 * Tests reading and writing 24-bit pictures through the image file functions. The cases cover EXIF
 * orientation turns, lossless round trips with resolution, and JPEG quality. They also cover
 * refusals of palette, missing, damaged and oversized files, and loading straight to grey or
 * palette indices. The PictureInput fixture writes its files into a temporary directory. It builds
 * JPEGs with Qt and inserts an EXIF block after the start marker when an orientation is wanted.
 * Colours are compared with a tolerance of 24 per channel because JPEG is lossy, and pixel bytes
 * are in blue, green, red order.
 */
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageFiles.h"
#include "lib/image/ImageHelpers.h"

#include "tests/lib/image/ImageFixtures.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/PngChunks.h"
#include "tests/support/TempEnvironment.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

class PictureInput : public ::testing::Test {
protected:
    // Every file the tests write lives under the fixture's temporary root.
    std::filesystem::path PathOf(const char* name) const { return m_environment.Root() / name; }

    // Writes the picture as a JPEG; with an orientation, behind an EXIF block that states it.
    void WriteJpeg(const char* name, const QImage& picture, int orientation = 0, int quality = 100) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "jpeg", quality));
        QByteArray bytes = buffer.data();
        // Orientation 0 leaves the JPEG as Qt wrote it, with no EXIF block.
        if (orientation != 0) {
            // APP1 "Exif", a big-endian TIFF header and one entry: tag 0x0112, SHORT, the number.
            const unsigned char exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, '*', 0, 0, 0, 8,
                                          0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<unsigned char>(orientation),
                                          0, 0, 0, 0, 0, 0};
            // Offset 2 is just after the two-byte start-of-image marker.
            bytes.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
        }
        WriteFixtureFile(PathOf(name), Bytes(bytes.begin(), bytes.end()));
    }

    TempEnvironment m_environment;
};

// Eight blocks of 40 x 40 pixels, four across and two down, in colours far apart: larger than
// the tiles a turn copies in.
constexpr int kBlock = 40;
const std::array<QRgb, 8> kBlockColors = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 255, 0),
                                          qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};

// One line more than the blocks, so that half a turn has a middle line of its own.
QImage BlockPicture() {
    // The picture is 160 x 81 pixels; the std::min gives row 80 the colours of the second row of
    // blocks.
    QImage picture(4 * kBlock, 2 * kBlock + 1, QImage::Format_RGB32);
    for (int k = 0; k < picture.height(); ++k) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, k, kBlockColors[std::min(k / kBlock, 1) * 4 + x / kBlock]);
    }
    return picture;
}

// Each channel of the blue, green, red pixel may be off by up to 24.
bool CloseTo(const BYTE* pixel, QRgb color) {
    return std::abs(pixel[0] - qBlue(color)) <= 24 && std::abs(pixel[1] - qGreen(color)) <= 24 &&
           std::abs(pixel[2] - qRed(color)) <= 24;
}

TEST_F(PictureInput, TurnsWhatTheExifOrientationSaysIsTurnedAndLeavesTheRest) {
    const QImage picture = BlockPicture();
    const int w = picture.width();
    const int h = picture.height();
    // Orientation 9 lies past the values a file may state and is tried as well.
    for (int orientation = 1; orientation <= 9; ++orientation) {
        SCOPED_TRACE(orientation);
        WriteJpeg("turned.jpg", picture, orientation);
        CDib24Bit image;
        ASSERT_EQ(image.LoadImageFile(PathOf("turned.jpg")), 0);
        // Only 3, 6 and 8 change the result, and 6 and 8 swap width and height. Every other value,
        // mirrors included, leaves the picture as decoded.
        const bool quarter = orientation == 6 || orientation == 8;
        ASSERT_EQ(image.GetSize(), (CSize{quarter ? h : w, quarter ? w : h}));
        const int newHeight = image.GetSize().cy;
        for (int block = 0; block < 8; ++block) {
            // The block's centre as decoded (x, k from the top), and where the turn takes it.
            const int x = (block % 4) * kBlock + kBlock / 2;
            const int k = (block / 4) * kBlock + kBlock / 2;
            int toX = x, toK = k;
            if (orientation == 3) {
                toX = w - 1 - x;
                toK = h - 1 - k;
            } else if (orientation == 6) {  // clockwise: the top line becomes the right-hand column
                toX = h - 1 - k;
                toK = x;
            } else if (orientation == 8) {  // counter-clockwise: the top line becomes the left-hand column
                toX = k;
                toK = w - 1 - x;
            }
            // GetPixelAddress counts rows from the bottom, so the row counted from the top is
            // turned round.
            EXPECT_TRUE(CloseTo(image.GetPixelAddress(toX, newHeight - 1 - toK), kBlockColors[block])) << block;
        }
    }
}

TEST_F(PictureInput, ExifOrientationIsReportedWheneverTheFileStatesOne) {
    WriteJpeg("none.jpg", BlockPicture());
    WriteJpeg("upright.jpg", BlockPicture(), 1);
    WriteJpeg("clockwise.jpg", BlockPicture(), 6);
    QImageWriter tiff(QString::fromStdString(PathOf("upside-down.tif").string()), "tiff");
    // The TIFF states its half turn through Qt's own transformation rather than through a JPEG
    // EXIF block.
    tiff.setTransformation(QImageIOHandler::TransformationRotate180);
    ASSERT_TRUE(tiff.write(BlockPicture()));
    // The probes run while a GDI+ session is held open.
    GdiplusOnDemand session;
    const struct {
        const char* name;
        int result;
        int orientation;
    } cases[] = {{"none.jpg", -1, 1}, {"upright.jpg", 0, 1}, {"clockwise.jpg", 0, 6}, {"upside-down.tif", 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = ProbeImageFile(PathOf(c.name));
        ASSERT_TRUE(info);
        int orientation = 0;
        EXPECT_EQ(ReadExifOrientation(*info, &orientation), c.result);
        EXPECT_EQ(orientation, c.orientation);
    }
}

TEST_F(PictureInput, LosslessFilesRoundTripWithTheirResolution) {
    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(7, 5, 5906, 2835, nullptr), 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const BYTE color[3] = {static_cast<BYTE>(30 * x), static_cast<BYTE>(50 * y), static_cast<BYTE>(x * y)};
            image.SetPixelColor(x, y, color);
        }
    // By their file names, formats 0, 1 and 4 are BMP, PNG and TIFF. Each must come back pixel for
    // pixel at 24 bits with both resolutions.
    for (const auto& [format, name] : {std::pair{0, "rgb.bmp"}, std::pair{1, "rgb.png"}, std::pair{4, "rgb.tif"}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(image.SaveImageFile(PathOf(name), format), 0);
        EXPECT_EQ(ProbeImageBitDepth(PathOf(name)), 24);
        CDib24Bit read;
        ASSERT_EQ(read.LoadImageFile(PathOf(name)), 0);
        EXPECT_TRUE(SamePixels(PixelModel::Of(image), read));
        EXPECT_EQ(read.GetXPelsPerMeter(), 5906);  // 150 dots per inch
        EXPECT_EQ(read.GetYPelsPerMeter(), 2835);  // 72
    }
}

TEST_F(PictureInput, JpegQualityIsTheCallersWhenGivenAsOneIntClampedTo0To100) {
    auto image = MakeImage(24, 96, 64, [](int x, int y, int c) { return (x * 37 + y * 91 + c * 53 + x * y) % 256; });
    ASSERT_EQ(image->SetXPelsPerMeter(3780), 3780);
    ASSERT_EQ(image->SetYPelsPerMeter(3780), 3780);
    // Saves as format 3, a JPEG, and returns the file's size, so qualities are compared by size.
    const auto sizeSaved = [&](const int* quality, int qualitySize) {
        const auto path = PathOf("q.jpg");
        EXPECT_EQ(image->SaveImageFile(path, 3, quality, qualitySize), 0);
        return std::filesystem::file_size(path);
    };
    const int q10 = 10, q95 = 95, q100 = 100, q0 = 0, above = 150, below = -5;
    // A lower quality gives a smaller file, 150 behaves as 100, and -5 behaves as 0.
    EXPECT_LT(sizeSaved(&q10, sizeof(int)), sizeSaved(&q95, sizeof(int)));
    EXPECT_EQ(sizeSaved(&above, sizeof(int)), sizeSaved(&q100, sizeof(int)));
    EXPECT_EQ(sizeSaved(&below, sizeof(int)), sizeSaved(&q0, sizeof(int)));
    // Without a quality, or with one of another size, the encoder's own.
    const auto byDefault = sizeSaved(nullptr, 0);
    // A quality of the wrong size is ignored, while 10 given as an int differs from the default.
    EXPECT_EQ(sizeSaved(&q10, 8), byDefault);
    EXPECT_NE(sizeSaved(&q10, sizeof(int)), byDefault);

    CDib24Bit read;
    ASSERT_EQ(read.LoadImageFile(PathOf("q.jpg")), 0);
    EXPECT_EQ(read.GetXPelsPerMeter(), 3780);  // 96 dots per inch
    // A 24-bit picture cannot be saved as format 2, a GIF, and no file is left behind.
    EXPECT_EQ(image->SaveImageFile(PathOf("x.gif"), 2, &q10, sizeof(int)), -1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.gif")));
}

TEST_F(PictureInput, RefusesPalettePicturesMissingFilesAndFilledImages) {
    CDib8Bit indexed;
    const LOGPALETTE palette = MakePalette({{10, 20, 30, 0}, {200, 100, 0, 0}});
    ASSERT_EQ(indexed.CreateDib(4, 3, 0, 0, &palette), 0);
    ASSERT_EQ(indexed.SaveImageFile(PathOf("indexed.gif"), 2), 0);
    WriteFixtureFile(PathOf("garbage.jpg"), "not a picture");
    WriteJpeg("photo.jpg", BlockPicture());

    // A 24-bit load refuses the 8-bit GIF as well as the missing and unreadable files.
    for (const char* name : {"indexed.gif", "missing.jpg", "garbage.jpg"}) {
        CDib24Bit image;
        EXPECT_EQ(image.LoadImageFile(PathOf(name)), -1) << name;
    }
    // Probing gives 8 or 24 for readable files and 0 where nothing can be read.
    EXPECT_EQ(ProbeImageBitDepth(PathOf("indexed.gif")), 8);
    EXPECT_EQ(ProbeImageBitDepth(PathOf("photo.jpg")), 24);
    EXPECT_EQ(ProbeImageBitDepth(PathOf("garbage.jpg")), 0);
    EXPECT_EQ(ProbeImageBitDepth(PathOf("missing.jpg")), 0);

    CDib24Bit image;
    ASSERT_EQ(image.LoadImageFile(PathOf("photo.jpg")), 0);
    EXPECT_EQ(image.LoadImageFile(PathOf("photo.jpg")), -1);  // an image is filled once
    // until its pixels are released
    EXPECT_EQ(image.FreeBits(), 0);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetSize(), (CSize{0, 0}));
    EXPECT_EQ(image.LoadImageFile(PathOf("photo.jpg")), 0);
}

TEST_F(PictureInput, APhotographAboveQtsOwnLimitOpens) {
    // 8000 x 5000: 160 MB in Qt's 32-bit pixels, more than Qt lets itself allocate by default.
    QImage picture(8000, 5000, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    WriteJpeg("large.jpg", picture, 0, 50);
    // The Qt copy is released before loading, so the two are not held at once.
    picture = QImage();
    CDib24Bit image;
    ASSERT_EQ(image.LoadImageFile(PathOf("large.jpg")), 0);
    EXPECT_EQ(image.GetSize(), (CSize{8000, 5000}));
    // Reading the last column of the top row shows that the full width was decoded.
    EXPECT_TRUE(CloseTo(image.GetPixelAddress(7999, 0), qRgb(40, 120, 200)));
}

TEST_F(PictureInput, SizesBeyondWhatAnImageHoldsAreRefusedBeforeDecoding) {
    WriteJpeg("small.jpg", BlockPicture());
    Bytes small = ReadFixtureFile(PathOf("small.jpg"));
    std::size_t frame = 0;
    // Looks for the baseline start-of-frame marker. Its header holds the height and then the
    // width, each in two big-endian bytes from offset 5.
    for (std::size_t i = 0; i + 9 < small.size(); ++i) {
        if (small[i] == 0xFF && small[i + 1] == 0xC0) {
            frame = i;
            break;
        }
    }
    ASSERT_NE(frame, 0u);
    struct Claim {
        const char* name;
        int width, height, orientation;
    };
    // Past the cap; more rows than an image has; a turn that would give it too many rows.
    for (const Claim& claim : {Claim{"huge.jpg", 60000, 60000, 0}, Claim{"tall.jpg", 100, 65536, 0},
                               Claim{"turned.jpg", 65536, 100, 6}}) {
        SCOPED_TRACE(claim.name);
        Bytes bytes = small;
        bytes[frame + 5] = static_cast<std::uint8_t>(claim.height >> 8);
        bytes[frame + 6] = static_cast<std::uint8_t>(claim.height);
        bytes[frame + 7] = static_cast<std::uint8_t>(claim.width >> 8);
        bytes[frame + 8] = static_cast<std::uint8_t>(claim.width);
        // The turned claim gets the same EXIF block that WriteJpeg writes for orientation 6, so
        // only the turn gives it too many rows.
        if (claim.orientation != 0) {
            const unsigned char exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, '*', 0, 0, 0, 8,
                                          0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
            bytes.insert(bytes.begin() + 2, std::begin(exif), std::end(exif));
        }
        WriteFixtureFile(PathOf(claim.name), bytes);
        CDib24Bit image;
        // Each oversized claim is refused before decoding and leaves the image empty.
        EXPECT_EQ(image.LoadImageFile(PathOf(claim.name)), -1);
        EXPECT_TRUE(image.IsEmpty());
    }
    // The user is told it is the size, and the limit, not damage.
    CDib24Bit photo;
    photo.CreateDib(4, 4, 3780, 3780, nullptr);
    ASSERT_EQ(photo.SaveImageFile(PathOf("large.png"), 1), 0);
    Bytes png = ReadFixtureFile(PathOf("large.png"));
    // IHDR's data follows its length and type, so the width sits at +8 and the height at +12. The
    // CRC is recomputed so that only the size is wrong.
    const std::size_t header = FindChunk(png, "IHDR");
    PutBigEndian(png, header + 8, 12000);
    PutBigEndian(png, header + 12, 12000);
    FixChunkCrc(png, header);
    WriteFixtureFile(PathOf("large.png"), png);
    for (const char* name : {"huge.jpg", "large.png"}) {
        CDib24Bit image;
        EXPECT_EQ(image.LoadImageFile(PathOf(name)), -1);
        // For both files, the error text starts with the size message.
        EXPECT_TRUE(LastImageFileError().startsWith(QStringLiteral("The picture is too large to open: ")))
            << LastImageFileError().toStdString();
    }
    GdiplusOnDemand session;
    QString error;
    // DecodeImageFile reports the same refusal through its error string, giving the claimed size
    // and the 256 MB cap.
    EXPECT_FALSE(DecodeImageFile(PathOf("huge.jpg"), DecodeAs::Rgb24, &error));
    EXPECT_EQ(error, QStringLiteral("The picture is too large to open: 60000 x 60000 pixels, where a picture may take "
                                   "at most 256 MB once decoded."));
}

TEST_F(PictureInput, GreyIndicesMappedAsDecodedAreThoseOfTheUprightPicture) {
    // Fine texture, so that every pixel lands in a place of its own; more lines than a band of a
    // quarter turn, and not a whole number of bands.
    QImage texture(75, 83, QImage::Format_RGB32);
    for (int k = 0; k < texture.height(); ++k) {
        for (int x = 0; x < texture.width(); ++x) {
            texture.setPixel(x, k, qRgb((x * 7 + k * 3) % 256, x * k % 256, (x * 13) ^ (k * 5) % 256));
        }
    }
    std::vector<std::string> names;
    // JPEGs that are turned (3, 6, 8), mirrored (2, left as decoded) or not turned at all are
    // loaded both ways, along with a lossless PNG.
    for (const int orientation : {0, 1, 2, 3, 6, 8}) {
        names.push_back("turned" + std::to_string(orientation) + ".jpg");
        WriteJpeg(names.back().c_str(), texture, orientation);
    }
    names.push_back("colour.png");
    ASSERT_TRUE(texture.save(QString::fromStdString(PathOf("colour.png").string())));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CDib24Bit photo;
        ASSERT_EQ(photo.LoadImageFile(PathOf(name.c_str())), 0);
        const CSize size = photo.GetSize();
        CDib8Bit whole;
        ASSERT_EQ(whole.CreateDib(size.cx, size.cy, 5906, 5906, nullptr), 0);
        // The reference loads at 24 bits and then maps each pixel to a grey index from 1 to 254; a
        // return of 1 means the mapping was done.
        ASSERT_EQ(MapRgbToGrayIndex(&whole, &photo, 1, 254), 1);

        CDib8Bit grey;
        // Loading straight to indices returns 24, the file's bit depth, and must match the
        // reference, including any turn.
        ASSERT_EQ(LoadImageFileAsIndices(PathOf(name.c_str()), &grey, 1, 254, 5906), 24);
        EXPECT_EQ(ImagesEqual(&grey, &whole), 1);
        EXPECT_EQ(grey.GetXPelsPerMeter(), 5906);
    }
}

TEST_F(PictureInput, IndicesOfPalettePicturesAreTheirOwnAndRefusalsAreKept) {
    const auto indexed = MakeIndexed(9, 5, [](int x, int y) { return x * 5 + y; });
    const LOGPALETTE palette = MakePalette({{10, 20, 30, 0}, {200, 100, 0, 0}});
    ASSERT_EQ(indexed->SetPalette(&palette), 0);
    ASSERT_EQ(indexed->SaveImageFile(PathOf("indexed.gif"), 2), 0);
    CDib8Bit expected;
    ASSERT_EQ(expected.LoadImageFile(PathOf("indexed.gif")), 0);
    CDib8Bit loaded;
    // A palette picture loads as its own indices and returns 8, matching a plain 8-bit load.
    ASSERT_EQ(LoadImageFileAsIndices(PathOf("indexed.gif"), &loaded, 1, 255, 5906), 8);
    EXPECT_EQ(ImagesEqual(&loaded, &expected), 1);
    EXPECT_EQ(LoadImageFileAsIndices(PathOf("indexed.gif"), &loaded, 1, 255, 5906), -1);  // filled once

    WriteFixtureFile(PathOf("garbage.jpg"), "not a picture");
    for (const char* name : {"garbage.jpg", "missing.jpg"}) {
        CDib8Bit image;
        // Unreadable and missing files are refused.
        EXPECT_EQ(LoadImageFileAsIndices(PathOf(name), &image, 1, 255, 5906), -1) << name;
    }
}

TEST(MapRgbToGrayIndex, TakesTheMeanOfTheThreeBytesWithinTheLimits) {
    struct Case {
        std::array<BYTE, 3> color;  // blue, green, red
        BYTE lo, hi;
        BYTE index;
    };
    // The index is the sum of the three bytes divided by three, rounded down, then held within lo
    // and hi. (5, 0, 0) gives 1 and (6, 0, 0) gives 2. (10, 20, 31) gives 20, which is raised to
    // 30. When lo exceeds hi, hi wins.
    const Case cases[] = {
        {{255, 255, 255}, 1, 255, 255}, {{0, 0, 0}, 1, 255, 1},       {{3, 2, 1}, 1, 255, 2},
        {{5, 0, 0}, 1, 255, 1},         {{6, 0, 0}, 1, 255, 2},       {{0, 0, 0}, 0, 255, 0},
        {{255, 255, 255}, 1, 200, 200}, {{10, 20, 31}, 30, 255, 30}, {{90, 90, 90}, 100, 50, 50},
    };
    const int count = static_cast<int>(std::size(cases));
    // Column i of the source holds case i's colour, and each pass tests only column i in both
    // rows.
    auto source =
        MakeImage(24, count, 2, [&](int x, int, int c) { return cases[x].color[static_cast<std::size_t>(c)]; });
    for (int i = 0; i < count; ++i) {
        auto target = MakeIndexed(count, 2, [](int, int) { return 77; });
        ASSERT_EQ(MapRgbToGrayIndex(target.get(), static_cast<CDib24Bit*>(source.get()), cases[i].lo, cases[i].hi), 1);
        for (int y = 0; y < 2; ++y) EXPECT_EQ(*target->GetPixelAddress(i, y), cases[i].index) << i;
    }
    auto narrower = MakeIndexed(count - 1, 2, [](int, int) { return 0; });
    CDib8Bit empty;
    CDib24Bit emptySource;
    auto target = MakeIndexed(count, 2, [](int, int) { return 0; });
    // A target of another width, an empty target and an empty source each return 0.
    EXPECT_EQ(MapRgbToGrayIndex(narrower.get(), static_cast<CDib24Bit*>(source.get()), 1, 255), 0);
    EXPECT_EQ(MapRgbToGrayIndex(&empty, static_cast<CDib24Bit*>(source.get()), 1, 255), 0);
    EXPECT_EQ(MapRgbToGrayIndex(target.get(), &emptySource, 1, 255), 0);
}

TEST(RemapIndices, SendsEveryIndexThroughTheTableAndKeepsThePalette) {
    auto image = MakeIndexed(9, 4, [](int x, int y) { return x * 29 + y; });
    const LOGPALETTE palette = MakePalette({{1, 2, 3, 0}, {0, 0, 0, 0}});
    ASSERT_EQ(image->SetPalette(&palette), 0);
    const PixelModel before = PixelModel::Of(*image);
    BYTE identity[256];
    BYTE inverse[256];
    for (int i = 0; i < 256; ++i) {
        identity[i] = static_cast<BYTE>(i);
        inverse[i] = static_cast<BYTE>(255 - i);
    }
    // The identity table leaves every pixel as it was.
    EXPECT_EQ(image->RemapIndices(identity), 0);
    EXPECT_TRUE(SamePixels(before, *image));
    EXPECT_EQ(image->RemapIndices(inverse), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(*image->GetPixelAddress(x, y), 255 - *before.At(x, y));
    // The palette keeps its two entries, although the indices now reach past them.
    EXPECT_EQ(image->Palette()->palNumEntries, 2);
    CDib8Bit empty;
    // An image with no pixels is accepted and returns 0.
    EXPECT_EQ(empty.RemapIndices(inverse), 0);
}

}  // namespace
