/*
 * Checks that WriteGif writes a three-colour indexed picture as a GIF with its global table padded
 * to four entries. It also checks that a picture whose pixel count does not match its size is
 * refused with an error message, leaving the earlier file as it was.
 */
#include "platform/codec/GifFile.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

TEST(GifFile, WritesAPictureWithAPaddedTableAndRefusesBadOnes) {
    TempEnvironment environment;
    IndexedPicture picture{3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 1, 2, 2, 1, 0}};
    const auto path = environment.Root() / "three.gif";
    ASSERT_TRUE(WriteGif(path, picture));
    const Bytes bytes = ReadFixtureFile(path);
    // A GIF header and screen descriptor take 13 bytes, and a four-entry table takes 4 × 3 = 12
    // more.
    ASSERT_GT(bytes.size(), 13u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    // The screen width is stored little-endian in bytes 6 and 7.
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 3);
    // Bit 7 is the global-table flag, and the low three bits n give 2^(n+1) entries, so n = 1
    // gives 4.
    EXPECT_EQ(bytes[10] & 0x87, 0x81);  // global table of 4 entries
    EXPECT_EQ(bytes[13 + 3 * 3], 0);    // the padding entry is black
    EXPECT_EQ(bytes.back(), 0x3B);

    QString error;
    IndexedPicture mismatched = picture;
    mismatched.pixels.pop_back();
    EXPECT_FALSE(WriteGif(path, mismatched, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFixtureFile(path), bytes);  // the old file is kept
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteGif(environment.Root() / "missing" / "x.gif", picture, &error));
}
