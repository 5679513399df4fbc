/*
 * Checks the archive and file wrappers against the bytes they leave on disk. A storing archive
 * with a 64-byte buffer writes numbers, a 5000-byte block and 40 small numbers, and the file must
 * hold them in little-endian order. A loading archive with a 16-byte buffer must read them back,
 * come up short on a plain read past the end, throw endOfFile on a number past the end, and refuse
 * writes. The second test checks that a file opened with modeReplaceOnClose takes the path only on
 * Close, keeps the old file's permissions and leaves no extra entry in the folder.
 */
#include "platform/mfc/Archive.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(Archive, NumbersAreLittleEndianAcrossBufferRefills) {
    TempEnvironment environment;
    const auto path = environment.Root() / "values.bin";
    Bytes block(5000);
    // BYTE wraps, so the block repeats 0 to 255 and any misplaced run of bytes shows up in the
    // comparison.
    std::iota(block.begin(), block.end(), BYTE{0});
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate));
        // A 64-byte buffer, far smaller than the 5000-byte block, so both the large write and the
        // 40 four-byte writes need many flushes.
        CArchive archive(&file, CArchive::store, 64);
        EXPECT_TRUE(archive.IsStoring());
        archive << BYTE{0xAB} << WORD{0x1234} << DWORD{0xAAFF1234} << LONG{-2};
        archive.Write(block.data(), static_cast<UINT>(block.size()));  // more than the buffer holds
        for (DWORD i = 0; i < 40; ++i) archive << i;                    // many small writes
        archive.Close();
    }
    const Bytes bytes = ReadFixtureFile(path);
    // 11 bytes is 1 + 2 + 4 + 4 for the four numbers, and 160 is 40 DWORDs of 4 bytes each.
    ASSERT_EQ(bytes.size(), 11u + 5000u + 160u);
    // Low byte first: 0x1234 is 34 12, 0xAAFF1234 is 34 12 FF AA, and LONG -2 is FE FF FF FF.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11),
              (Bytes{0xAB, 0x34, 0x12, 0x34, 0x12, 0xFF, 0xAA, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(bytes.begin() + 11, bytes.begin() + 5011), block);

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    // A 16-byte load buffer, so the 5000-byte read and the number reads all cross refills.
    CArchive archive(&file, CArchive::load, 16);
    EXPECT_TRUE(archive.IsLoading());
    BYTE b = 0;
    WORD w = 0;
    DWORD d = 0;
    LONG l = 0;
    archive >> b >> w >> d >> l;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0xAAFF1234u);
    EXPECT_EQ(l, -2);
    Bytes back(5000);
    EXPECT_EQ(archive.Read(back.data(), 5000), 5000u);
    EXPECT_EQ(back, block);
    // Only 39 of the 40 numbers are read, which leaves the last 4 bytes for the end-of-file checks
    // below.
    for (DWORD i = 0; i < 39; ++i) {
        archive >> d;
        ASSERT_EQ(d, i);
    }
    // Two bytes left: a four-byte number runs past the end; a plain read comes up short.
    EXPECT_EQ(archive.Read(back.data(), 2), 2u);
    // Asking for 10 bytes with 2 left returns 2 and does not throw; only the number read below
    // throws.
    EXPECT_EQ(archive.Read(back.data(), 10), 2u);
    try {
        archive >> d;
        FAIL() << "read past the end";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_THROW(archive.Write("x", 1), CArchiveException);  // a loading archive
}

TEST(File, AReplacingFileTakesThePathOnlyWhenClosed) {
    TempEnvironment environment;
    const auto path = environment.Root() / "params.bin";
    WriteFixtureFile(path, "old contents");
    // Permissions are set to owner read and write plus group read, so the check at the end can
    // show that the replacing file inherits them.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // Counts every entry in the folder, so a temporary file left beside the real one would change
    // the count.
    const auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(environment.Root()), std::filesystem::directory_iterator());
    };
    const auto before = count();
    {
        // Dropped without Close, as after an exception: the old file stays, nothing is left beside it.
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose));
        file.Write("half", 4);
    }
    EXPECT_EQ(ReadFixtureFile(path), Bytes({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
    EXPECT_EQ(count(), before);

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose));
    file.Write("new", 3);
    // Before Close the path still holds the 12 bytes of "old contents", not the 3 bytes just
    // written.
    EXPECT_EQ(ReadFixtureFile(path).size(), 12u);
    file.Close();
    EXPECT_EQ(ReadFixtureFile(path), Bytes({'n', 'e', 'w'}));
    EXPECT_EQ(count(), before);
    // The new file has the old one's permissions.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // A folder that does not exist takes nothing.
    EXPECT_FALSE(file.Open(environment.Root() / "none" / "x.bin",
                           CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose));
}
