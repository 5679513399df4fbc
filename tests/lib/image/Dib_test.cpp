/*
 * Tests the 8-bit and 24-bit image classes and the packed-bitmap block helpers they are built on.
 * It covers the layout and size of the blocks, refusal of depths and sizes that cannot be held,
 * and the values an image reports before it holds pixels. It also covers refusal of a second
 * create or attach, clamping of points, bounded copying of pixel bytes, and the triangle-grid and
 * geometry helpers. CopyPackedDib and CreateDibFromPackedDib are checked both for the copies they
 * make and for how they check a block's header against its size. Most cases build images through
 * MakeImage, so a failed create shows up as a null pointer that the test can compare or assert on.
 */
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/DibFactory.h"
#include "lib/image/DibGeometry.h"
#include "lib/image/PackedDib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the header out of the locked block rather than reading through a cast pointer, so the
// test never depends on the block's alignment.
BITMAPINFOHEADER HeaderOf(const GlobalBlock& block) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.Lock(), sizeof header);
    return header;
}

// Any depth other than 8 gets the 24-bit class, so callers pass only 8 or 24; a nonzero result
// from CreateDib turns into nullptr, which lets the refusal tests compare the result to nullptr.
std::unique_ptr<CDib> MakeImage(int bits, int width, int height) {
    std::unique_ptr<CDib> image;
    if (bits == 8) {
        image = std::make_unique<CDib8Bit>();
    } else {
        image = std::make_unique<CDib24Bit>();
    }
    // The two zeros are the X and Y pixels per metre, as the second-create test shows with 2000
    // and 3000.
    if (image->CreateDib(width, height, 0, 0, nullptr) != 0) return nullptr;
    return image;
}

}  // namespace

// The expected block sizes are 10 bytes more than the pixel offset plus stride times height. For
// example, 8-bit 3 x 2 gives 1064 + 4 * 2 + 10 = 1082, and 24-bit 1 x 1 gives 40 + 4 + 10 = 54.
TEST(PackedDib, LayoutTable) {
    struct Case {
        int bits, width, height;
        int stride;
        std::int64_t blockBytes;
    };
    // Strides round each row's bytes up to a multiple of 4: 8-bit width 5 needs 5 bytes and gets
    // 8, and 24-bit width 5 needs 15 and gets 16. The last case is the tallest height the block
    // helper accepts.
    const Case cases[] = {
        {8, 3, 2, 4, 1074 + 8},
        {8, 4, 1, 4, 1074 + 4},
        {8, 5, 3, 8, 1074 + 24},
        {24, 3, 2, 12, 50 + 24},
        {24, 5, 3, 16, 50 + 48},
        {24, 1, 1, 4, 54},
        {8, 1, kMaxRows, 4, 1074 + 4 * kMaxRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bit " << c.width << " x " << c.height);
        // The block is built directly here and then again through CreateDib below, so both paths
        // must agree on the layout.
        GlobalBlock block = AllocPackedDib(c.width, c.height, c.bits, 0, 39);
        ASSERT_TRUE(block);
        EXPECT_EQ(static_cast<std::int64_t>(block.Size()), c.blockBytes);
        const BITMAPINFOHEADER header = HeaderOf(block);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, c.bits);
        // biSizeImage holds only the padded pixel rows, without the header, the table or the extra
        // bytes.
        EXPECT_EQ(header.biSizeImage, static_cast<DWORD>(c.stride * c.height));
        EXPECT_EQ(header.biXPelsPerMeter, 5906);
        EXPECT_EQ(header.biYPelsPerMeter, 5906);
        EXPECT_EQ(header.biClrUsed, 0u);

        auto image = MakeImage(c.bits, c.width, c.height);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetRowBytes(), c.stride);
        const BYTE* base = image->GetPackedDib().Lock();
        // In an 8-bit image the pixels follow the 40-byte header and a 256-entry table of 4 bytes
        // each; a 24-bit image has no table, so its pixels start right after the header.
        const int pixelOffset = c.bits == 8 ? 1064 : 40;
        EXPECT_EQ(image->GetPixelAddress(0, 0), base + pixelOffset);
        // Row 0 sits at the start of the pixel bytes and each higher row lies one stride further
        // on, so rows are stored bottom-up.
        EXPECT_EQ(image->GetPixelAddress(0, c.height - 1), base + pixelOffset + (c.height - 1) * c.stride);
    }
}

// Depths of 16 and 32 are refused, as are widths or heights of zero or below and heights above
// kMaxRows. The last two cases are sizes whose rows times height cannot fit in 32 bits: 0x7FFFFFFF
// pixels at 3 bytes each, or 0x40000000-byte rows times 4.
TEST(PackedDib, RefusesWhatCannotBeHeld) {
    struct Case {
        int width, height, bits;
    };
    const Case cases[] = {
        {10, 10, 16}, {10, 10, 32}, {0, 10, 8},      {10, 0, 8},           {-1, 10, 8},
        {10, -5, 8},  {10, kMaxRows + 1, 24},         {0x7FFFFFFF, 2, 24}, {0x40000000, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bits);
        EXPECT_TRUE(AllocPackedDib(c.width, c.height, c.bits, 0, 0).IsNull());
        // Only 8 and 24 have image classes, so only those depths are also tried through CreateDib.
        if (c.bits == 8 || c.bits == 24) {
            EXPECT_EQ(MakeImage(c.bits, c.width, c.height), nullptr);
        }
    }
}

TEST(Dib, EmptyImageAnswersItsNoImageValues) {
    for (int bits : {8, 24}) {
        std::unique_ptr<CDib> image;
        if (bits == 8) {
            image = std::make_unique<CDib8Bit>();
        } else {
            image = std::make_unique<CDib24Bit>();
        }
        EXPECT_TRUE(image->IsEmpty());
        EXPECT_EQ(image->GetSize(), CSize(0, 0));
        // An empty image still reports a 4-byte row and the default resolution of 5906 per metre,
        // and Clone gives nothing back.
        EXPECT_EQ(image->GetRowBytes(), 4);
        EXPECT_EQ(image->GetXPelsPerMeter(), 5906);
        EXPECT_EQ(image->GetYPelsPerMeter(), 5906);
        EXPECT_EQ(image->Clone(), nullptr);
        BYTE out[4] = {};
        // A count of -1 asks for every pixel byte; with no pixels the copy yields 0.
        EXPECT_EQ(image->CopyBitsOut(out, 0, -1), 0);
        POINT point{5, 7};
        // With no image, the function returns false and writes -1, -1 over the point.
        EXPECT_FALSE(ClampPointToImage(image.get(), &point));
        EXPECT_EQ(point.x, -1);
        EXPECT_EQ(point.y, -1);
    }
}

TEST(Dib, SecondCreateOrAttachIsRefusedAndKeepsTheImage) {
    CDib8Bit image;
    // The first create succeeds and records the given resolution; the pixel at 1, 1 is then marked
    // so the test can tell whether a later call replaced the pixels.
    ASSERT_EQ(image.CreateDib(4, 3, 2000, 3000, nullptr), 0);
    *image.GetPixelAddress(1, 1) = 7;
    const BYTE* bits = image.GetPixelAddress(0, 0);
    // A second CreateDib returns -1 and leaves the image as it was.
    EXPECT_EQ(image.CreateDib(8, 8, 0, 0, nullptr), -1);
    GlobalBlock block = AllocPackedDib(2, 2, 8, 0, 0);
    EXPECT_EQ(image.AttachDib(block), -1);
    // A refused attach does not take the block, so the caller still owns it.
    EXPECT_FALSE(block.IsNull());
    EXPECT_EQ(image.GetSize(), CSize(4, 3));
    // The pixel address, size, marked pixel and resolution all stay as the first create left them.
    EXPECT_EQ(image.GetPixelAddress(0, 0), bits);
    EXPECT_EQ(*image.GetPixelAddress(1, 1), 7);
    EXPECT_EQ(image.GetXPelsPerMeter(), 2000);
    EXPECT_EQ(image.GetYPelsPerMeter(), 3000);
}

TEST(Dib, ClampPointToImage) {
    auto image = MakeImage(8, 10, 5);
    struct Case {
        POINT in, out;
    };
    // Each coordinate is clamped on its own into 0 to size - 1: 100, -100 becomes 9, 0 in the 10 x
    // 5 image, and the point 10, 5 just past the corner becomes 9, 4.
    const Case cases[] = {{{-3, -1}, {0, 0}}, {{10, 5}, {9, 4}}, {{4, 2}, {4, 2}}, {{100, -100}, {9, 0}}};
    for (const Case& c : cases) {
        POINT point = c.in;
        EXPECT_TRUE(ClampPointToImage(image.get(), &point));
        EXPECT_EQ(point.x, c.out.x);
        EXPECT_EQ(point.y, c.out.y);
    }
}

TEST(Dib, CopyBitsOutStaysInsideThePixels) {
    auto image = MakeImage(8, 3, 2);
    *image->GetPixelAddress(2, 1) = 9;
    BYTE out[16] = {};
    // The 3 x 2 image has 4-byte rows, so the whole copy is 8 bytes, and pixel 2, 1 lands at
    // offset 1 * 4 + 2 = 6.
    EXPECT_EQ(image->CopyBitsOut(out, 0, -1), 8);
    EXPECT_EQ(out[6], 9);
    // Copying from offset 6 with a count of 2 takes bytes 6 and 7, so the marked pixel becomes
    // out[0].
    EXPECT_EQ(image->CopyBitsOut(out, 6, 2), 2);
    EXPECT_EQ(out[0], 9);
    // Bytes 6 to 8 would run past the 8 pixel bytes, so the whole request is refused with 0 rather
    // than cut short; a negative start is refused the same way.
    EXPECT_EQ(image->CopyBitsOut(out, 6, 3), 0);
    EXPECT_EQ(image->CopyBitsOut(out, -1, 1), 0);
}

TEST(Dib, TriangleGridAndGeometry) {
    // One grid dimension can be 0 while the other is not, and an image with no pixels gives 0 x 0.
    EXPECT_EQ(MakeImage(8, 2, 20)->GetTriangleGridSize(), CSize(0, 2));
    EXPECT_EQ(MakeImage(8, 43, 14)->GetTriangleGridSize(), CSize(10, 2));
    EXPECT_EQ(CDib8Bit().GetTriangleGridSize(), CSize(0, 0));

    POINT anchor;
    const POINT odd{1, 2};
    TriangleCellAnchor(&anchor, &odd);
    EXPECT_EQ(anchor.x, 7);
    EXPECT_EQ(anchor.y, 14);
    const POINT even{1, 1};
    TriangleCellAnchor(&anchor, &even);
    // An even row of the same column gets an anchor y one lower, 13 against 14 for the odd row.
    EXPECT_EQ(anchor.y, 13);

    // The rectangle covers x from 2 up to 6 and y from 3 up to 8, each upper end excluded: 6, 7
    // lies on the right edge and fails, and 2, 2 lies before the top edge and fails.
    const POINT origin{2, 3};
    const SIZE size{4, 5};
    const POINT inside{5, 7}, right{6, 7}, below{2, 2};
    EXPECT_TRUE(PointInRectOfSize(&inside, &origin, &size));
    EXPECT_FALSE(PointInRectOfSize(&right, &origin, &size));
    EXPECT_FALSE(PointInRectOfSize(&below, &origin, &size));

    // The expected weight is 5 less the distance 2 between 10 and 12; at distance 10, which
    // exceeds 5, the weight is 0.
    EXPECT_EQ(TentWeight(10, 12, 5), 3);
    EXPECT_EQ(TentWeight(10, 20, 5), 0);
}

TEST(CopyPackedDib, FillsTheTableTo256WhiteEntries) {
    // An 8-bit block with a 16-entry table, laid out as foreign blocks are.
    const int stride = 4, height = 2;
    // The size is the header, 16 table entries of 4 bytes and two 4-byte rows, with no extra bytes
    // after the pixels.
    GlobalBlock block = GlobalBlock::Allocate(40 + 16 * 4 + stride * height);
    // In order: header size, width 3, height, planes, depth, compression, image bytes, X and Y
    // resolution 100 and 200, 16 colours used and 16 important.
    BITMAPINFOHEADER header{40, 3, height, 1, 8, BI_RGB, stride * height, 100, 200, 16, 16};
    std::memcpy(block.Lock(), &header, sizeof header);
    // Table entries are blue, green, red, reserved, so offset 2 of entry i is its red.
    for (int i = 0; i < 16; ++i) block.Lock()[40 + 4 * i + 2] = static_cast<BYTE>(i * 10);  // red
    // The pixels start after the 64-byte table; offset 4 is the first pixel of row 1.
    block.Lock()[40 + 64 + 4] = 15;  // pixel (0, 1)

    GlobalBlock copy = CDib::CopyPackedDib(block);
    ASSERT_TRUE(copy);
    const BITMAPINFOHEADER copied = HeaderOf(copy);
    // The copy always carries a full 256-entry table, so it stores both colour counts as 0 while
    // the resolution passes through unchanged.
    EXPECT_EQ(copied.biClrUsed, 0u);
    EXPECT_EQ(copied.biClrImportant, 0u);
    EXPECT_EQ(copied.biXPelsPerMeter, 100);
    const BYTE* table = copy.Lock() + 40;
    EXPECT_EQ(table[4 * 15 + 2], 150);
    // The 240 added entries are white with a reserved byte of 0.
    for (int i = 16; i < 256; ++i) {
        ASSERT_EQ(table[4 * i], 0xFF);
        ASSERT_EQ(table[4 * i + 1], 0xFF);
        ASSERT_EQ(table[4 * i + 2], 0xFF);
        ASSERT_EQ(table[4 * i + 3], 0);
    }
    // In the copy the pixel data moves to offset 1064, behind the full table.
    EXPECT_EQ(copy.Lock()[1064 + 4], 15);
}

// Each case spoils one header field, or cuts the block short, and both CopyPackedDib and
// CreateDibFromPackedDib must refuse it without taking the block.
TEST(CopyPackedDib, ChecksTheHeaderAgainstTheBlock) {
    auto valid = [] {
        GlobalBlock block = AllocPackedDib(5, 4, 8, 0, 0);
        return block;
    };
    struct Case {
        const char* name;
        void (*spoil)(BITMAPINFOHEADER&);
        // A nonzero size replaces the block with a shorter one that carries only the header bytes
        // that fit.
        std::size_t blockBytes;  // 0: keep the block's own size
    };
    const Case cases[] = {
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }, 0},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }, 0},
        {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 124; }, 0},
        {"top-down", [](BITMAPINFOHEADER& h) { h.biHeight = -4; }, 0},
        {"huge height", [](BITMAPINFOHEADER& h) { h.biHeight = 1 << 20; }, 0},
        {"width beyond block", [](BITMAPINFOHEADER& h) { h.biWidth = 5000; h.biSizeImage = 5000 * 4; }, 0},
        {"size image mismatch", [](BITMAPINFOHEADER& h) { h.biSizeImage = 1 << 30; }, 0},
        {"colour count", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }, 0},
        {"block too short", [](BITMAPINFOHEADER&) {}, 1064 + 10},
        {"shorter than a header", [](BITMAPINFOHEADER&) {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalBlock block = valid();
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.Lock());
        c.spoil(*header);
        if (c.blockBytes != 0) {
            GlobalBlock shorter = GlobalBlock::Allocate(c.blockBytes);
            // Only up to a header's worth of bytes is copied, so the 20-byte case keeps only half
            // a header and the 1074-byte case has a header but a zeroed table and too few pixel
            // bytes.
            std::memcpy(shorter.Lock(), block.Lock(), std::min(c.blockBytes, sizeof(BITMAPINFOHEADER)));
            block = std::move(shorter);
        }
        EXPECT_TRUE(CDib::CopyPackedDib(block).IsNull());
        EXPECT_EQ(CreateDibFromPackedDib(block), nullptr);
        // Refusal leaves the caller's block in place.
        EXPECT_FALSE(block.IsNull());
    }
    // An empty block is refused as well.
    EXPECT_TRUE(CDib::CopyPackedDib(GlobalBlock{}).IsNull());
}

// The factory picks the class from the block's bit count and takes the block: on success the
// caller's block becomes null.
TEST(CreateDibFromPackedDib, MakesTheKindOfTheBlock) {
    GlobalBlock eight = AllocPackedDib(3, 3, 8, 0, 0);
    auto image8 = CreateDibFromPackedDib(eight);
    ASSERT_NE(image8, nullptr);
    EXPECT_NE(dynamic_cast<CDib8Bit*>(image8.get()), nullptr);
    EXPECT_TRUE(eight.IsNull());

    GlobalBlock twentyFour = AllocPackedDib(3, 3, 24, 0, 0);
    auto image24 = CreateDibFromPackedDib(twentyFour);
    ASSERT_NE(image24, nullptr);
    EXPECT_NE(dynamic_cast<CDib24Bit*>(image24.get()), nullptr);
    EXPECT_TRUE(twentyFour.IsNull());
}

TEST(Dib, ReservedSlotsAnswerZeroAndLeaveThePixels) {
    for (const int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const std::unique_ptr<CDib> image = MakeImage(bits, 3, 2);
        ASSERT_TRUE(image);
        // Both rows of padded bytes are filled with 0x5A so that any write by the calls below
        // would show.
        std::memset(image->GetPixelAddress(0, 0), 0x5A, static_cast<std::size_t>(image->GetRowBytes()) * 2);
        // Both calls return 0 for any arguments here and leave the pixel bytes untouched.
        EXPECT_EQ(image->ReservedCopy(0, 0, 3, 2, 0, 0, 0), 0);
        EXPECT_EQ(image->ReservedFilteredCopy(0, 0, 3, 2, 0, 0, 3, 2, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(*image->GetPixelAddress(2, 1), 0x5A);
    }
}
