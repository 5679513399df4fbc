// BMP pictures through open file descriptors, and the holder's palette picture.
#include "holder/HolderBmp.h"
#include "holder/HolderDib24Bit.h"
#include "holder/HolderDib8Bit.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/ImageHelpers.h"
#include "lib/image/PackedDib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Four colours with entry 0 black, so the holder appends no black entry and the palette keeps
// exactly four.
LOGPALETTE FourColours() {
    LOGPALETTE palette{kPaletteVersion, 4, {}};
    for (int i = 0; i < 4; ++i) {
        // The entries carry reds of 60, 120 and 180 and small greens; entry 0 is overwritten
        // below.
        palette.palPalEntry[i] = {static_cast<BYTE>(60 * i), static_cast<BYTE>(7 + i), 9, 0};
    }
    palette.palPalEntry[0] = {0, 0, 0, 0};
    return palette;
}

// Writes (5y + x) mod 4 into every byte of every row, with x counting bytes from the row's start,
// so rows differ and 8-bit pixels stay within the four-colour palette.
void FillMarked(CDib& image) {
    const CSize size = image.GetSize();
    const int bytes = image.GetBitsPerPixel() / 8;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx * bytes; ++x) image.GetPixelAddress(0, y)[x] = static_cast<BYTE>((5 * y + x) % 4);
    }
}

// Each test gets a fresh file in a temporary folder, opened for reading and writing and closed in
// TearDown.
class HolderBmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // A long path: nothing here may be cut at a fixed length.
        m_path = m_dir.path().toStdString() + "/" + std::string(200, 'p') + ".bin";
        // Truncated, and created with owner-only permissions; if opening fails m_fd stays
        // negative, so TearDown closes nothing.
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    void Put(const std::string& bytes) {
        // Fails the test unless every byte is written in one call.
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The descriptor's current offset, used to see where reads and writes leave it.
    off_t Position() const { return ::lseek(m_fd, 0, SEEK_CUR); }

    QTemporaryDir m_dir;
    std::string m_path;
    int m_fd = -1;
};

TEST_F(HolderBmpTest, BothDepthsRoundTripBehindOtherBytesAndLeaveTheDescriptorBehindThem) {
    const LOGPALETTE palette = FourColours();
    CHolderDib8Bit indexed;
    ASSERT_EQ(indexed.CreateDib(5, 3, 3000, 3000, &palette), 0);
    FillMarked(indexed);
    CHolderDib24Bit colour;
    ASSERT_EQ(colour.CreateDib(3, 4, 0, 0, nullptr), 0);
    FillMarked(colour);

    // Four bytes before the pictures and four after show that writing and reading start at the
    // current offset and stop at the end of the picture.
    Put("lead");
    ASSERT_EQ(indexed.WriteBmp(m_fd), 0);
    const off_t between = Position();
    ASSERT_EQ(colour.WriteBmp(m_fd), 0);
    const off_t end = Position();
    // The 3 by 4 colour picture takes a 54-byte header plus four rows of 9 pixel bytes, each
    // padded to 12.
    EXPECT_EQ(end - between, 54 + 4 * 12);
    Put("tail");

    // Back to just past the leading bytes, where the first picture begins.
    ASSERT_EQ(::lseek(m_fd, 4, SEEK_SET), 4);
    // The factory makes the holder's own pictures.
    auto first = CreateDibFromBmp(m_fd);
    auto* firstIndexed = dynamic_cast<CHolderDib8Bit*>(first.get());
    ASSERT_NE(firstIndexed, nullptr);
    // Choosing the picture's type leaves the offset where it was, so ReadBmp reads the header
    // again.
    EXPECT_EQ(Position(), 4);
    ASSERT_EQ(firstIndexed->ReadBmp(m_fd), 0);
    // Reading stops exactly where the second picture begins.
    EXPECT_EQ(Position(), between);
    EXPECT_EQ(ImagesEqual(first.get(), &indexed), 1);

    auto second = CreateDibFromBmp(m_fd);
    auto* secondColour = dynamic_cast<CHolderDib24Bit*>(second.get());
    ASSERT_NE(secondColour, nullptr);
    ASSERT_EQ(secondColour->ReadBmp(m_fd), 0);
    // The colour picture ends where the tail starts, and the tail is not read.
    EXPECT_EQ(Position(), end);
    EXPECT_EQ(ImagesEqual(second.get(), &colour), 1);
}

TEST_F(HolderBmpTest, RefusesWhatIsNoBitmapOrCannotBeRead) {
    // Sixty bytes of letters make no bitmap header, so neither the factory nor ReadBmp accepts
    // them.
    Put(std::string(60, 'x'));
    ASSERT_EQ(::lseek(m_fd, 0, SEEK_SET), 0);
    EXPECT_EQ(CreateDibFromBmp(m_fd), nullptr);
    CDib24Bit image;
    EXPECT_EQ(ReadBmp(image, m_fd), -1);
    // A descriptor of -1 is refused by ReadBmp and by the factory alike.
    EXPECT_EQ(ReadBmp(image, -1), -1);
    EXPECT_EQ(CreateDibFromBmp(-1), nullptr);

    CDib24Bit filled;
    ASSERT_EQ(filled.CreateDib(2, 2, 0, 0, nullptr), 0);
    const int readOnly = ::open(m_path.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    // Writing to a descriptor opened read-only fails with -1.
    EXPECT_EQ(WriteBmp(filled, readOnly), -1);
    ::close(readOnly);
}

TEST_F(HolderBmpTest, TruncatedPixelsAreRefused) {
    CDib24Bit colour;
    ASSERT_EQ(colour.CreateDib(3, 4, 0, 0, nullptr), 0);
    ASSERT_EQ(WriteBmp(colour, m_fd), 0);
    // Cutting off the last pixel byte leaves the header whole but the pixels short, and ReadBmp
    // refuses the result.
    ASSERT_EQ(::ftruncate(m_fd, Position() - 1), 0);
    ASSERT_EQ(::lseek(m_fd, 0, SEEK_SET), 0);
    CDib24Bit image;
    EXPECT_EQ(ReadBmp(image, m_fd), -1);
}

TEST(HolderDib8Bit, MadeWithoutColoursHasNone) {
    CHolderDib8Bit image;
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, nullptr), 0);
    // Giving no palette means no entries, not a default table.
    EXPECT_EQ(image.Palette()->palNumEntries, 0);
    const LOGPALETTE palette = FourColours();
    CHolderDib8Bit coloured;
    ASSERT_EQ(coloured.CreateDib(2, 2, 0, 0, &palette), 0);
    // Four entries and none appended, since entry 0 of FourColours is black.
    EXPECT_EQ(coloured.Palette()->palNumEntries, 4);
}

// `count` entries, none black unless asked: entry 7 is the darkest, (5, 5, 5) or black.
LOGPALETTE PaletteOf(int count, bool withBlack) {
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(count), {}};
    // Reds from 20 upward with green 30 and blue 40 are never black; the PC_RESERVED flags go
    // along with them.
    for (int i = 0; i < count; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(20 + i % 200), 30, 40, PC_RESERVED};
    // A palette of eight entries or fewer has no entry 7 to set.
    if (count > 7) palette.palPalEntry[7] = withBlack ? PALETTEENTRY{0, 0, 0, 0} : PALETTEENTRY{5, 5, 5, 0};
    return palette;
}

RGBQUAD TableEntry(const CDib8Bit& image, int index) {
    RGBQUAD entry;
    // The colour table follows the BITMAPINFOHEADER in the packed picture, four bytes per entry.
    std::memcpy(&entry, image.GetPackedDib().Lock() + sizeof(BITMAPINFOHEADER) + 4 * index, sizeof entry);
    return entry;
}

TEST(HolderDib8Bit, AppendsBlackOnlyBelow236EntriesWhereTheLibraryDoesBelow256) {
    struct Case {
        int count;
        bool withBlack;
        int libraryCount;
        int holderCount;
    };
    // The library appends black to any palette under 256 entries that lacks it, the holder only to
    // one under 236: at 236 the library has 237 and the holder stays at 236. A palette that
    // already holds black, or an empty one, is left as it is.
    const Case cases[] = {
        {0, false, 0, 0},       {16, false, 17, 17},    {200, false, 201, 201}, {235, false, 236, 236},
        {236, false, 237, 236}, {240, false, 241, 240}, {255, false, 256, 255}, {256, false, 256, 256},
        {240, true, 240, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.withBlack ? " with black" : " without black"));
        const LOGPALETTE palette = PaletteOf(c.count, c.withBlack);
        CDib8Bit library;
        CHolderDib8Bit holder;
        ASSERT_EQ(library.CreateDib(2, 2, 0, 0, nullptr), 0);
        ASSERT_EQ(holder.CreateDib(2, 2, 0, 0, nullptr), 0);
        ASSERT_EQ(library.SetPalette(&palette), 0);
        ASSERT_EQ(holder.SetPalette(&palette), 0);
        for (const auto& [image, expected] :
             {std::pair<const CDib8Bit*, int>{&library, c.libraryCount}, {&holder, c.holderCount}}) {
            EXPECT_EQ(image->Palette()->palNumEntries, expected);
            // An empty palette has no darkest entry or table to inspect.
            if (c.count == 0) continue;
            const bool appended = expected > c.count;
            // An appended black sits at index count; otherwise entry 7, the darkest of the entries
            // given, is found.
            EXPECT_EQ(image->GetDarkestIndex(), appended ? c.count : 7);
            if (expected < 256) {
                // The table holds the palette and white beyond it.
                const RGBQUAD beyond = TableEntry(*image, expected);
                // Table entries past the palette are white, summing to 3 * 255.
                EXPECT_EQ(beyond.rgbRed + beyond.rgbGreen + beyond.rgbBlue, 3 * 255);
            }
            const RGBQUAD last = TableEntry(*image, expected - 1);
            // The last palette entry is black exactly when black was appended.
            EXPECT_EQ(last.rgbRed == 0 && last.rgbGreen == 0 && last.rgbBlue == 0, appended);
        }
    }

    // Copies of a holder picture are holder pictures and keep its palette as it is.
    const LOGPALETTE palette = PaletteOf(240, false);
    CHolderDib8Bit holder;
    ASSERT_EQ(holder.CreateDib(3, 2, 0, 0, &palette), 0);
    // Clone and CreateCompatible both return holder pictures; at 240 entries the holder appends
    // nothing, so 240 remain.
    for (const std::unique_ptr<CDib>& copy : {holder.Clone(), holder.CreateCompatible(0, 0)}) {
        const auto* same = dynamic_cast<const CHolderDib8Bit*>(copy.get());
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->Palette()->palNumEntries, 240);
    }
}

TEST(HolderDib8Bit, FilesCarryNoResolutionOfTheirOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LOGPALETTE palette = FourColours();
    CDib8Bit library;
    CHolderDib8Bit holder;
    ASSERT_EQ(library.CreateDib(5, 3, 2835, 2835, &palette), 0);
    ASSERT_EQ(holder.CreateDib(5, 3, 2835, 2835, &palette), 0);
    FillMarked(library);
    FillMarked(holder);
    for (const auto& [format, extension] : {std::pair{0, ".bmp"}, std::pair{1, ".png"}}) {
        // The library keeps the 2835 pixels per metre it was made with, while the holder's files
        // carry kDefaultPelsPerMeter instead.
        for (const auto& [image, expected] :
             {std::pair<const CDib8Bit*, LONG>{&library, 2835}, {&holder, kDefaultPelsPerMeter}}) {
            SCOPED_TRACE(testing::Message() << extension << (image == &holder ? " holder" : " library"));
            const std::filesystem::path path = dir.path().toStdString() + "/picture" + extension;
            ASSERT_EQ(image->SaveImageFile(path, format), 0);
            CDib8Bit read;
            ASSERT_EQ(read.LoadImageFile(path), 0);
            EXPECT_EQ(read.GetXPelsPerMeter(), expected);
            EXPECT_EQ(read.GetYPelsPerMeter(), expected);
            // The last pixel of the last row survives the round trip in each format.
            EXPECT_EQ(*read.GetPixelAddress(4, 2), *image->GetPixelAddress(4, 2));
        }
    }
}

TEST(HolderDib8Bit, AttachedBitmapKeepsTheColoursUpToTheHighestIndexUsed) {
    // A full 256-entry palette of distinct reds, all flagged PC_RESERVED.
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(i), 1, 2, PC_RESERVED};
    CDib8Bit source;
    ASSERT_EQ(source.CreateDib(4, 2, 0, 0, &palette), 0);
    *source.GetPixelAddress(1, 1) = 5;
    *source.GetPixelAddress(3, 0) = 2;
    // A packed picture block to hand to AttachDib.
    GlobalBlock block = CDib::CopyPackedDib(source.GetPackedDib());
    ASSERT_FALSE(block.IsNull());

    CHolderDib8Bit attached;
    ASSERT_EQ(attached.AttachDib(block), 0);
    // AttachDib takes the block, leaving the caller's handle empty.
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
    // The appended entry at index 6 is the black one.
    EXPECT_EQ(taken->palPalEntry[6].peRed, 0);
    // Pixels keep their indices after the palette is cut down.
    EXPECT_EQ(*attached.GetPixelAddress(1, 1), 5);
}

}  // namespace
