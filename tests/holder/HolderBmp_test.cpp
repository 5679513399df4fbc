// BMP pictures through open file descriptors, and the holder's palette picture.
#include "holder/HolderBmp.h"
#include "holder/HolderDib8Bit.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/ImageHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

LOGPALETTE FourColours() {
    LOGPALETTE palette{kPaletteVersion, 4, {}};
    for (int i = 0; i < 4; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(60 * i), static_cast<BYTE>(7 + i), 9, 0};
    }
    palette.palPalEntry[0] = {0, 0, 0, 0};
    return palette;
}

void FillMarked(CDib& image) {
    const CSize size = image.GetSize();
    const int bytes = image.GetBitsPerPixel() / 8;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx * bytes; ++x) image.GetPixelAddress(0, y)[x] = static_cast<BYTE>((5 * y + x) % 4);
    }
}

class HolderBmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // A long path: nothing here may be cut at a fixed length.
        m_path = m_dir.path().toStdString() + "/" + std::string(200, 'p') + ".bin";
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    void Put(const std::string& bytes) {
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    off_t Position() const { return ::lseek(m_fd, 0, SEEK_CUR); }

    QTemporaryDir m_dir;
    std::string m_path;
    int m_fd = -1;
};

TEST_F(HolderBmpTest, BothDepthsRoundTripBehindOtherBytesAndLeaveTheDescriptorBehindThem) {
    const LOGPALETTE palette = FourColours();
    CDib8Bit indexed;
    ASSERT_EQ(indexed.CreateDib(5, 3, 3000, 3000, &palette), 0);
    FillMarked(indexed);
    CDib24Bit colour;
    ASSERT_EQ(colour.CreateDib(3, 4, 0, 0, nullptr), 0);
    FillMarked(colour);

    Put("lead");
    ASSERT_EQ(WriteBmp(indexed, m_fd), 0);
    const off_t between = Position();
    ASSERT_EQ(WriteBmp(colour, m_fd), 0);
    const off_t end = Position();
    EXPECT_EQ(end - between, 54 + 4 * 12);
    Put("tail");

    ASSERT_EQ(::lseek(m_fd, 4, SEEK_SET), 4);
    auto first = CreateDibFromBmp(m_fd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Position(), 4);
    ASSERT_EQ(ReadBmp(*first, m_fd), 0);
    EXPECT_EQ(Position(), between);
    EXPECT_EQ(ImagesEqual(first.get(), &indexed), 1);

    auto second = CreateDibFromBmp(m_fd);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(ReadBmp(*second, m_fd), 0);
    EXPECT_EQ(Position(), end);
    EXPECT_EQ(ImagesEqual(second.get(), &colour), 1);
}

TEST_F(HolderBmpTest, RefusesWhatIsNoBitmapOrCannotBeRead) {
    Put(std::string(60, 'x'));
    ASSERT_EQ(::lseek(m_fd, 0, SEEK_SET), 0);
    EXPECT_EQ(CreateDibFromBmp(m_fd), nullptr);
    CDib24Bit image;
    EXPECT_EQ(ReadBmp(image, m_fd), -1);
    EXPECT_EQ(ReadBmp(image, -1), -1);
    EXPECT_EQ(CreateDibFromBmp(-1), nullptr);

    CDib24Bit filled;
    ASSERT_EQ(filled.CreateDib(2, 2, 0, 0, nullptr), 0);
    const int readOnly = ::open(m_path.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EXPECT_EQ(WriteBmp(filled, readOnly), -1);
    ::close(readOnly);
}

TEST_F(HolderBmpTest, TruncatedPixelsAreRefused) {
    CDib24Bit colour;
    ASSERT_EQ(colour.CreateDib(3, 4, 0, 0, nullptr), 0);
    ASSERT_EQ(WriteBmp(colour, m_fd), 0);
    ASSERT_EQ(::ftruncate(m_fd, Position() - 1), 0);
    ASSERT_EQ(::lseek(m_fd, 0, SEEK_SET), 0);
    CDib24Bit image;
    EXPECT_EQ(ReadBmp(image, m_fd), -1);
}

TEST(HolderDib8Bit, MadeWithoutColoursHasNone) {
    CHolderDib8Bit image;
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(image.Palette()->palNumEntries, 0);
    const LOGPALETTE palette = FourColours();
    CHolderDib8Bit coloured;
    ASSERT_EQ(coloured.CreateDib(2, 2, 0, 0, &palette), 0);
    EXPECT_EQ(coloured.Palette()->palNumEntries, 4);
}

TEST(HolderDib8Bit, AttachedBitmapKeepsTheColoursUpToTheHighestIndexUsed) {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(i), 1, 2, PC_RESERVED};
    CDib8Bit source;
    ASSERT_EQ(source.CreateDib(4, 2, 0, 0, &palette), 0);
    *source.GetPixelAddress(1, 1) = 5;
    *source.GetPixelAddress(3, 0) = 2;
    GlobalBlock block = CDib::CopyPackedDib(source.GetPackedDib());
    ASSERT_FALSE(block.IsNull());

    CHolderDib8Bit attached;
    ASSERT_EQ(attached.AttachDib(block), 0);
    EXPECT_TRUE(block.IsNull());
    // Six entries (0 to 5), flags cleared; entry 0 is not black, so black follows.
    const LOGPALETTE* taken = attached.Palette();
    ASSERT_EQ(taken->palNumEntries, 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(taken->palPalEntry[i].peRed, i);
        EXPECT_EQ(taken->palPalEntry[i].peGreen, 1);
        EXPECT_EQ(taken->palPalEntry[i].peBlue, 2);
        EXPECT_EQ(taken->palPalEntry[i].peFlags, 0);
    }
    EXPECT_EQ(taken->palPalEntry[6].peRed, 0);
    EXPECT_EQ(*attached.GetPixelAddress(1, 1), 5);
}

}  // namespace
