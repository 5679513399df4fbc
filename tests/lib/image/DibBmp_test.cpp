/*
 * Writes and reads BMP files through CFile at both depths and checks the header fields, colour
 * count, pixel layout and resolution that come back. MakeBmp lays a file out from BmpFields,
 * working out each -1 field from the rest, so a test can spoil exactly one field. The DibBmp
 * fixture writes those bytes to a temporary file and reopens it at a chosen offset.
 * CreateDibFromBmp picks the image class from the header without moving the file, and ReadBmp then
 * reads from that same position. Malformed headers must be refused before any image exists.
 */
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "platform/mfc/File.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// A bitmap file as a test wants it, right or wrong; -1 fields are worked out.
struct BmpFields {
    // False leaves out the 14-byte file header, so the info header comes first.
    bool fileHeader = true;
    // -1 means 54 + 4 bytes per table entry; the value is written only with the file header.
    std::int64_t offBits = -1;
    DWORD biSize = 40;
    LONG width = 3;
    LONG height = 2;
    WORD planes = 1;
    WORD bitCount = 8;
    DWORD compression = 0;
    DWORD clrUsed = 4;
    // -1 works the count out: clrUsed for 8 bits, or 256 when that is 0, and no table for other
    // depths.
    int tableEntries = -1;
    // -1 means stride x rows; a smaller value makes the header claim more pixels than the file
    // holds.
    std::int64_t pixelBytes = -1;
};

Bytes MakeBmp(const BmpFields& fields) {
    const int entries = fields.tableEntries >= 0 ? fields.tableEntries
                        : fields.bitCount == 8   ? (fields.clrUsed == 0 ? 256 : static_cast<int>(fields.clrUsed))
                                                 : 0;
    // Rows pad to 4 bytes: 3 pixels at 8 bits is 3 bytes, so 4; at 24 bits it is 9 bytes, so 12.
    const std::int64_t stride = (static_cast<std::int64_t>(fields.width) * fields.bitCount / 8 + 3) & ~3;
    // Worked in 64 bits so that taking the size of the most negative LONG height stays exact.
    const std::int64_t rows = std::abs(static_cast<std::int64_t>(fields.height));
    const std::int64_t pixels = fields.pixelBytes >= 0 ? fields.pixelBytes : stride * rows;
    const std::int64_t offBits = fields.offBits >= 0 ? fields.offBits : 54 + 4 * entries;
    Bytes bytes;
    if (fields.fileHeader) {
        bytes = {'B', 'M'};
        AppendLittleEndian<DWORD>(bytes, static_cast<DWORD>(offBits + pixels));
        AppendLittleEndian<DWORD>(bytes, 0);
        AppendLittleEndian<DWORD>(bytes, static_cast<DWORD>(offBits));
    }
    AppendLittleEndian<DWORD>(bytes, fields.biSize);
    AppendLittleEndian<LONG>(bytes, fields.width);
    AppendLittleEndian<LONG>(bytes, fields.height);
    AppendLittleEndian<WORD>(bytes, fields.planes);
    AppendLittleEndian<WORD>(bytes, fields.bitCount);
    AppendLittleEndian<DWORD>(bytes, fields.compression);
    AppendLittleEndian<DWORD>(bytes, static_cast<DWORD>(pixels));
    AppendLittleEndian<LONG>(bytes, 2835);
    AppendLittleEndian<LONG>(bytes, 3780);
    AppendLittleEndian<DWORD>(bytes, fields.clrUsed);
    AppendLittleEndian<DWORD>(bytes, fields.clrUsed);
    for (int i = 0; i < entries; ++i) {
        // Table entries are in blue, green, red, reserved order; entry 0 is blue 200, green 0, red
        // 10.
        const BYTE entry[4] = {static_cast<BYTE>(200 - i % 200), static_cast<BYTE>(i), static_cast<BYTE>(10 + i % 200),
                               0};
        bytes.insert(bytes.end(), entry, entry + 4);
    }
    // Pixel bytes cycle 0 to 6 across rows and padding alike, so byte 5, which is pixel (1, 1) of
    // a 3-wide 8-bit image, holds 5.
    for (std::int64_t i = 0; i < pixels; ++i) bytes.push_back(static_cast<BYTE>(i % 7));
    return bytes;
}

class DibBmp : public ::testing::Test {
protected:
    // Writes the bytes to a file and opens it for reading, positioned at `at`.
    CFile& OpenBytes(const Bytes& bytes, std::int64_t at = 0) {
        const auto path = m_environment.Root() / "in.bmp";
        WriteFixtureFile(path, bytes);
        // One CFile serves the whole test, so whatever it holds is closed before reopening.
        m_file.Close();
        EXPECT_TRUE(m_file.Open(path, CFile::modeRead));
        m_file.Seek(at, CFile::begin);
        return m_file;
    }
    CFile& CreateFile(const char* name) {
        m_file.Close();
        EXPECT_TRUE(m_file.Open(m_environment.Root() / name, CFile::modeWrite | CFile::modeCreate));
        return m_file;
    }
    Bytes Written(const char* name) {
        m_file.Close();
        return ReadFixtureFile(m_environment.Root() / name);
    }

    TempEnvironment m_environment;
    CFile m_file;
};

// Reads 4 bytes at a byte offset; in the file header, offset 2 is the file size and 10 the pixel
// offset.
DWORD DwordAt(const Bytes& bytes, std::size_t offset) {
    DWORD value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Unlike the helper in the 8-bit tests, levels step by 10 from darkest, so 16 entries run from 10
// to 160.
LOGPALETTE GreyPalette(int count, int darkest) {
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(count), {}};
    for (int i = 0; i < count; ++i) {
        const auto level = static_cast<BYTE>(darkest + 10 * i);
        palette.palPalEntry[i] = {level, level, level, PC_RESERVED};
    }
    return palette;
}

}  // namespace

TEST_F(DibBmp, EightBitRoundTripKeepsPixelsPaletteCountAndResolution) {
    CDib8Bit image;
    const LOGPALETTE palette = GreyPalette(16, 10);  // black gets appended: 17 entries
    ASSERT_EQ(image.CreateDib(5, 3, 2835, 3780, &palette), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) *image.GetPixelAddress(x, y) = static_cast<BYTE>(x + 5 * y);
    ASSERT_EQ(image.WriteBmp(&CreateFile("out.bmp")), 0);

    const Bytes bytes = Written("out.bmp");
    EXPECT_EQ(DwordAt(bytes, 10), 122u);  // 14 + 40 + 17 x 4
    // File size: offset 122 plus 3 rows of 8 bytes, since 5 pixels pad to 8.
    EXPECT_EQ(DwordAt(bytes, 2), 122u + 3 * 8);
    // biClrUsed, at byte 32 of the info header, records the 17 entries rather than 256.
    EXPECT_EQ(DwordAt(bytes, 14 + 32), 17u);
    EXPECT_EQ(bytes.size(), 122u + 24);

    CFile& in = OpenBytes(bytes);
    auto read = CreateDibFromBmp(&in);
    ASSERT_NE(dynamic_cast<CDib8Bit*>(read.get()), nullptr);
    ASSERT_EQ(read->ReadBmp(&in), 0);
    EXPECT_EQ(read->GetSize(), CSize(5, 3));
    EXPECT_EQ(read->GetXPelsPerMeter(), 2835);
    EXPECT_EQ(read->GetYPelsPerMeter(), 3780);
    LOGPALETTE back;
    ASSERT_EQ(read->GetPalette(&back), 0);
    ASSERT_EQ(back.palNumEntries, 17);
    for (int i = 0; i < 17; ++i) {
        // The 16 greys come back as 10, 20, ... 160, followed by the appended black.
        EXPECT_EQ(back.palPalEntry[i].peRed, i < 16 ? 10 + 10 * i : 0);
        EXPECT_EQ(back.palPalEntry[i].peFlags, 0);  // BMP colours do not animate
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(*read->GetPixelAddress(x, y), x + 5 * y);
}

TEST_F(DibBmp, TwentyFourBitRoundTrip) {
    CDib24Bit image;
    ASSERT_EQ(image.CreateDib(5, 3, 0, 0, nullptr), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE color[3] = {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(x * y)};
            image.SetPixelColor(x, y, color);
        }
    ASSERT_EQ(image.WriteBmp(&CreateFile("rgb.bmp")), 0);
    const Bytes bytes = Written("rgb.bmp");
    // A 24-bit file has no colour table, so pixels start straight after the 54 header bytes.
    EXPECT_EQ(DwordAt(bytes, 10), 54u);
    // 54 + 3 rows x 16 bytes (5 x 3 = 15, padded to 16) = 102.
    EXPECT_EQ(DwordAt(bytes, 2), 102u);

    CFile& in = OpenBytes(bytes);
    auto read = CreateDibFromBmp(&in);
    ASSERT_NE(dynamic_cast<CDib24Bit*>(read.get()), nullptr);
    ASSERT_EQ(read->ReadBmp(&in), 0);
    // The 16-byte comparison includes each row's padding byte.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(read->GetPixelAddress(0, y), image.GetPixelAddress(0, y), 16), 0);
    EXPECT_EQ(read->GetXPelsPerMeter(), 5906);
}

TEST_F(DibBmp, ReadsFromTheFilePositionWithOrWithoutAFileHeader) {
    for (const bool fileHeader : {true, false}) {
        SCOPED_TRACE(fileHeader);
        Bytes bytes(9, 0xEE);  // something else comes first in the file
        const Bytes bitmap = MakeBmp({.fileHeader = fileHeader});
        bytes.insert(bytes.end(), bitmap.begin(), bitmap.end());
        CFile& in = OpenBytes(bytes, 9);
        auto image = CreateDibFromBmp(&in);
        ASSERT_NE(image, nullptr);
        // Choosing the class must not move the file, so ReadBmp starts from offset 9 again.
        EXPECT_EQ(in.GetPosition(), 9);
        ASSERT_EQ(image->ReadBmp(&in), 0);
        EXPECT_EQ(image->GetMaxColorIndex(), 4);  // 4 colours and the black appended
        BYTE color[3];
        image->GetPixelColor(0, 0, color);
        // Pixel (0, 0) is byte 0, so it uses table entry 0, whose blue is 200.
        EXPECT_EQ(color[0], 200);
        EXPECT_EQ(*image->GetPixelAddress(1, 1), 5);  // row 1 starts after the 4-byte row 0
    }
}

TEST_F(DibBmp, ColourCountZeroMeansAFullTable) {
    for (const DWORD colours : {0u, 256u}) {
        SCOPED_TRACE(colours);
        CDib8Bit image;
        // A colour count of 0 makes MakeBmp write 256 entries, and both counts read back as a full
        // table.
        ASSERT_EQ(image.ReadBmp(&OpenBytes(MakeBmp({.clrUsed = colours}))), 0);
        EXPECT_EQ(image.GetMaxColorIndex(), 255);
    }
}

TEST_F(DibBmp, WriteRefusesWhatCannotReadBackTheSame) {
    CDib8Bit empty;
    EXPECT_EQ(empty.WriteBmp(&CreateFile("empty.bmp")), -1);
    CDib24Bit empty24;
    EXPECT_EQ(empty24.WriteBmp(&CreateFile("empty24.bmp")), -1);

    CDib8Bit noColours;
    const LOGPALETTE none{kPaletteVersion, 0, {}};
    ASSERT_EQ(noColours.CreateDib(2, 2, 0, 0, &none), 0);
    // A palette with no entries is refused even though the image exists.
    EXPECT_EQ(noColours.WriteBmp(&CreateFile("none.bmp")), -1);

    CDib8Bit image;
    ASSERT_EQ(image.CreateDib(2, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(image.WriteBmp(&OpenBytes(MakeBmp({}))), -1);  // opened for reading: the write throws
}

TEST_F(DibBmp, RefusesHostileHeadersBeforeCreatingAnything) {
    struct Case {
        const char* name;
        BmpFields fields;
        std::size_t cut = 0;  // bytes taken off the end
    };
    // Each case spoils one field or cuts bytes off the end, and both an 8-bit ReadBmp and
    // CreateDibFromBmp must refuse it. Traced: the 65535-square case claims a stride of 65536 x
    // 65535 rows, about 4.29 billion bytes, with 8 present. Cutting 30 bytes off the 78-byte
    // default file ends it inside the info header.
    const Case cases[] = {
        {"info header of 108 bytes", {.biSize = 108}},
        {"two planes", {.planes = 2}},
        {"run-length compressed", {.compression = 1}},
        {"4 bits a pixel", {.bitCount = 4}},
        {"zero width", {.width = 0}},
        {"negative width", {.width = -3}},
        {"zero height", {.height = 0}},
        {"top-down", {.height = -2}},
        {"most negative height", {.height = std::numeric_limits<LONG>::min(), .pixelBytes = 8}},
        {"more than 65535 rows", {.height = 70000, .pixelBytes = 8}},
        {"huge size, few bytes", {.width = 65535, .height = 65535, .pixelBytes = 8}},
        {"257 colours", {.clrUsed = 257, .tableEntries = 4}},
        {"257 colours, all in the file", {.clrUsed = 257}},
        {"four billion colours", {.clrUsed = 0xFFFFFFFF, .tableEntries = 4}},
        {"offset beyond the file", {.offBits = 100000}},
        {"offset at the last byte", {.offBits = 0xFFFFFFFF}},
        {"pixels cut short", {}, 1},
        {"colour table cut short", {.pixelBytes = 0}, 3},
        {"headers cut short", {}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = MakeBmp(c.fields);
        bytes.resize(bytes.size() - c.cut);
        CDib8Bit image;
        EXPECT_EQ(image.ReadBmp(&OpenBytes(bytes)), -1);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(CreateDibFromBmp(&OpenBytes(bytes)), nullptr);
    }

    CDib8Bit eight;
    // Each class refuses a file of the other depth.
    EXPECT_EQ(eight.ReadBmp(&OpenBytes(MakeBmp({.bitCount = 24}))), -1);
    CDib24Bit twentyFour;
    EXPECT_EQ(twentyFour.ReadBmp(&OpenBytes(MakeBmp({}))), -1);
    EXPECT_TRUE(eight.IsEmpty() && twentyFour.IsEmpty());
}

TEST(DibBmpResource, LoadsBitmapsFromTheProgramResources) {
    CDib8Bit image;
    // Resource 130 reads as a 3 x 2 8-bit bitmap; 131 loads only into the 24-bit class.
    ASSERT_EQ(image.LoadBitmapResource(130), 0);
    EXPECT_EQ(image.GetSize(), CSize(3, 2));
    LOGPALETTE palette;
    ASSERT_EQ(image.GetPalette(&palette), 0);
    ASSERT_EQ(palette.palNumEntries, 256);  // the file's 4 colours, then black
    EXPECT_EQ(palette.palPalEntry[2].peBlue, 255);
    EXPECT_EQ(palette.palPalEntry[3].peRed, 9);
    // Entry 200 lies in the fill after the file's colours and is black with no flags.
    EXPECT_EQ(palette.palPalEntry[200].peRed + palette.palPalEntry[200].peFlags, 0);
    EXPECT_EQ(*image.GetPixelAddress(2, 0), 2);
    EXPECT_EQ(*image.GetPixelAddress(0, 1), 3);

    CDib24Bit rgb;
    ASSERT_EQ(rgb.LoadBitmapResource(131), 0);
    EXPECT_EQ(rgb.GetPixelAddress(1, 0)[2], 6);

    CDib8Bit missing;
    EXPECT_EQ(missing.LoadBitmapResource(999), -1);
    CDib8Bit wrongDepth;
    EXPECT_EQ(wrongDepth.LoadBitmapResource(131), -1);
}
