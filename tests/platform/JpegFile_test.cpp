// JPEG files decode line by line to exactly what Qt's reader gives for them, whatever their
// colour space, sampling, scan order and stated resolution.
#include "platform/codec/ImageCodec.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/LibjpegFile.h"
#include "tests/support/TempEnvironment.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An odd size, so that every sampling leaves partial blocks at the edges.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

struct JpegKind {
    const char* name;
    J_COLOR_SPACE input;  // what the lines hold
    J_COLOR_SPACE stored;
    bool fullChroma = false;  // 4:4:4, not libjpeg's 4:2:0
    bool progressive = false;
    UINT8 densityUnit = 1;  // 0 none, 1 per inch, 2 per centimetre
};

// A JPEG of fine texture.
Bytes Compress(const JpegKind& kind) {
    const auto set = [&](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, kind.stored);
        jpeg_set_quality(&info, 85, TRUE);
        if (kind.fullChroma) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        if (kind.progressive) jpeg_simple_progression(&info);
        info.density_unit = kind.densityUnit;
        info.X_density = 59;
        info.Y_density = 118;
    };
    const auto fill = [](int k, std::vector<JSAMPLE>& line) {
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<JSAMPLE>((i * 29 + k * 53 + i * k) % 256);
    };
    return LibjpegFile(kWidth, kHeight, kind.input, set, fill);
}

// Blue, green, red of Qt's decode, grey levels as three equal channels.
Bytes QtLines(const std::filesystem::path& path, int* dotsPerMetreX) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    *dotsPerMetreX = image.dotsPerMeterX();
    Bytes bgr;
    for (int k = 0; k < image.height(); ++k) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, k);
            bgr.insert(bgr.end(), {static_cast<std::uint8_t>(qBlue(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                                   static_cast<std::uint8_t>(qRed(pixel))});
        }
    }
    return bgr;
}

// Keeps every line it is given, or refuses the picture.
struct Lines : ColourLineSink {
    bool accept = true;
    int keptBytesPerPixel = 3;
    ImageFileInfo begun;
    Bytes bgr;

    int BytesKeptPerPixel() const override { return keptBytesPerPixel; }

    bool Begin(const ImageFileInfo& info) override {
        begun = info;
        return accept;
    }
    void Line(int k, const std::uint8_t* pixels) override {
        EXPECT_EQ(static_cast<std::size_t>(k) * 3 * begun.width, bgr.size());
        bgr.insert(bgr.end(), pixels, pixels + 3 * begun.width);
    }
};

class JpegFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CodecStartup(&m_token)); }
    void TearDown() override { CodecShutdown(m_token); }

    std::filesystem::path PathOf(const std::string& name) const { return m_environment.Root() / name; }

    TempEnvironment m_environment;
    CodecToken m_token = 0;
};

}  // namespace

TEST_F(JpegFile, LinesAreQtsPixelsForEveryKindOfJpeg) {
    const JpegKind kinds[] = {
        {"colour", JCS_RGB, JCS_YCbCr},
        {"full-chroma", JCS_RGB, JCS_YCbCr, true},
        {"progressive", JCS_RGB, JCS_YCbCr, false, true},
        {"stored-rgb", JCS_RGB, JCS_RGB},
        {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE},
        {"cmyk", JCS_CMYK, JCS_CMYK},
        {"ycck", JCS_CMYK, JCS_YCCK},
        {"per-centimetre", JCS_RGB, JCS_YCbCr, false, false, 2},
        {"no-resolution", JCS_RGB, JCS_YCbCr, false, false, 0},
    };
    for (const JpegKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto path = PathOf(std::string(kind.name) + ".jpg");
        WriteFixtureFile(path, Compress(kind));
        int qtDotsPerMetre = 0;
        const Bytes expected = QtLines(path, &qtDotsPerMetre);
        ASSERT_EQ(expected.size(), 3u * kWidth * kHeight);

        const auto whole = DecodeImageFile(path, DecodeAs::Rgb24);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->pixels, expected);
        EXPECT_EQ(whole->eightBitColour, kind.input != JCS_GRAYSCALE);
        EXPECT_EQ(DotsPerMetreOf(whole->info.dpiX), qtDotsPerMetre);

        Lines lines;
        const auto streamed = DecodeImageFile(path, lines);
        ASSERT_TRUE(streamed);
        EXPECT_EQ(lines.bgr, expected);
        EXPECT_TRUE(streamed->pixels.empty());
        EXPECT_EQ(streamed->bitsPerPixel, 24);
    }
}

// The bytes with their first frame header, baseline or progressive, changed by `change`, given
// its offset.
template <typename Change>
Bytes WithFrameChanged(Bytes jpeg, Change change) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            change(jpeg, i);
            break;
        }
    }
    return jpeg;
}

// The bytes stating a picture of `side` x `side` pixels.
Bytes WithSizeStated(const Bytes& jpeg, int side) {
    return WithFrameChanged(jpeg, [side](Bytes& bytes, std::size_t at) {
        for (const std::size_t i : {at + 5, at + 7}) {
            bytes[i] = static_cast<std::uint8_t>(side >> 8);
            bytes[i + 1] = static_cast<std::uint8_t>(side);
        }
    });
}

TEST_F(JpegFile, DamagedFilesDecodeAsFarAsTheyGoOrSayWhy) {
    const Bytes jpeg = Compress({"colour", JCS_RGB, JCS_YCbCr});
    const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    WriteFixtureFile(PathOf("cut.jpg"), cut);
    int dotsPerMetre = 0;
    const auto decoded = DecodeImageFile(PathOf("cut.jpg"), DecodeAs::Rgb24);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, QtLines(PathOf("cut.jpg"), &dotsPerMetre));

    // A lossless frame, which libjpeg does not decode.
    WriteFixtureFile(PathOf("lossless.jpg"),
                     WithFrameChanged(jpeg, [](Bytes& bytes, std::size_t at) { bytes[at + 1] = 0xC7; }));
    QString error;
    EXPECT_FALSE(DecodeImageFile(PathOf("lossless.jpg"), DecodeAs::Rgb24, &error));
    EXPECT_EQ(error, QStringLiteral("Unable to read image data"));
}

TEST_F(JpegFile, PicturesPastTheCapOrRefusedAreNeverDecoded) {
    const Bytes jpeg = Compress({"colour", JCS_RGB, JCS_YCbCr});
    WriteFixtureFile(PathOf("photo.jpg"), jpeg);
    Lines lines;
    lines.accept = false;
    EXPECT_FALSE(DecodeImageFile(PathOf("photo.jpg"), lines));
    EXPECT_EQ(lines.begun.width, kWidth);
    EXPECT_EQ(lines.begun.height, kHeight);
    EXPECT_TRUE(lines.bgr.empty());

    WriteFixtureFile(PathOf("huge.jpg"), WithSizeStated(jpeg, 60000));
    Lines huge;
    QString error;
    EXPECT_FALSE(DecodeImageFile(PathOf("huge.jpg"), huge, &error));
    EXPECT_EQ(error, QStringLiteral("The picture is too large to open: 60000 x 60000 pixels, where a picture may take "
                                    "at most 256 MB once decoded."));
    EXPECT_EQ(huge.begun.width, 0);
}

// A progressive file is gathered whole before its first line comes out: libjpeg's coefficients, 2
// bytes a pixel for each full-size component, count against the cap with what the caller keeps.
TEST_F(JpegFile, AProgressiveFileCountsTheDecodersWholePictureAgainstTheCap) {
    const QString progressiveTooLarge = QStringLiteral(
        "The picture is too large to open: %1 x %1 pixels in a progressive JPEG, where a picture may take at most 256 "
        "MB once decoded, counting the decoder's copy of the whole picture.");
    const auto stated = [&](const char* name, bool fullChroma, bool progressive, int side) {
        const auto path = PathOf(std::string(name) + ".jpg");
        WriteFixtureFile(path, WithSizeStated(Compress({name, JCS_RGB, JCS_YCbCr, fullChroma, progressive}), side));
        return path;
    };
    struct Case {
        const char* name;
        bool fullChroma;
        bool progressive;
        int kept;  // bytes a pixel
        bool refused;
    };
    // 7000 x 7000 pixels.
    const Case cases[] = {
        {"baseline", true, false, 3, false},                   // within 4 bytes a pixel, as before
        {"progressive", true, true, 3, true},                  // 6 + 3
        {"progressive-grey-kept", true, true, 1, true},        // 6 + 1
        {"progressive-420", false, true, 3, true},             // 3 + 3
        {"progressive-420-grey-kept", false, true, 1, false},  // 3 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines;
        lines.accept = false;
        lines.keptBytesPerPixel = c.kept;
        QString error;
        EXPECT_FALSE(DecodeImageFile(stated(c.name, c.fullChroma, c.progressive, 7000), lines, &error));
        EXPECT_EQ(error, c.refused ? progressiveTooLarge.arg(7000) : QString());
        EXPECT_EQ(lines.begun.width, c.refused ? 0 : 7000);
    }

    // Decoded whole, the picture keeps 3 bytes a pixel.
    QString error;
    EXPECT_FALSE(DecodeImageFile(stated("whole", true, true, 7000), DecodeAs::Rgb24, &error));
    EXPECT_EQ(error, progressiveTooLarge.arg(7000));

    // 3 + 1 bytes a pixel fill the cap, which leaves nothing for libjpeg's own line buffers: its
    // memory manager stops it before any line is decoded.
    Lines atTheCap;
    atTheCap.keptBytesPerPixel = 1;
    EXPECT_FALSE(DecodeImageFile(stated("at-the-cap", false, true, 8192), atTheCap, &error));
    EXPECT_EQ(error, progressiveTooLarge.arg(8192));
    EXPECT_EQ(atTheCap.begun.width, 8192);
    EXPECT_TRUE(atTheCap.bgr.empty());
}
