#include "platform/codec/ImageCodec.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class ImageCodec : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CodecStartup(&m_token)); }
    void TearDown() override { CodecShutdown(m_token); }

    TempEnvironment m_environment;
    CodecToken m_token = 0;
};

}  // namespace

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
    bytes.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
    const auto path = m_environment.Root() / "turned.jpg";
    WriteFixtureFile(path, Bytes(bytes.begin(), bytes.end()));

    const auto info = ProbeImageFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ImageFileFormat::Jpeg);
    EXPECT_EQ(info->kind, PixelKind::Other);
    EXPECT_EQ(info->orientation, 6);
    const auto decoded = DecodeImageFile(path, DecodeAs::Rgb24);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->info.width, 6);
    EXPECT_EQ(decoded->info.height, 4);
    EXPECT_EQ(decoded->info.orientation, 6);
    EXPECT_GT(decoded->Line(0)[2], 200);  // red, stored blue, green, red
    EXPECT_FALSE(DecodeImageFile(path, DecodeAs::Indexed8));
}
