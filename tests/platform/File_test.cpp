/*
 * Tests CFile opening, reading, writing and seeking, with errors thrown as CFileException. It
 * covers line reads and writes in text mode, a failing buffered write, and refusal of pipes and
 * folders. It also checks that replace-on-close removes only leftover temporary files, writes
 * through a symbolic link and refuses a read-only file with its reason. Most tests work under
 * their own TempEnvironment root.
 */
#include "platform/mfc/File.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QString>

#include <vector>

TEST(File, WritesReadsAndSeeksLikeTheFrameworkFile) {
    TempEnvironment environment;
    const auto path = environment.Root() / "bytes.bin";
    CFile file;
    EXPECT_FALSE(file.Open(path, CFile::modeWrite));  // no modeCreate: the file must exist
    ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate));
    // A second Open on an already open CFile is refused.
    EXPECT_FALSE(file.Open(path, CFile::modeRead));  // already open
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetPosition(), 6);
    file.Close();

    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 6);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    EXPECT_EQ(file.Seek(1, CFile::current), 3);
    char buffer[8] = {};
    // At position 3 of 6 bytes a request for 8 returns 3.
    EXPECT_EQ(file.Read(buffer, 8), 3u);  // short only at the end
    EXPECT_STREQ(buffer, "def");
    // -6 from the end of 6 bytes is position 0; -1 from the beginning throws.
    EXPECT_EQ(file.Seek(-6, CFile::end), 0);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    EXPECT_THROW(file.Write("x", 1), CFileException);  // opened for reading
    file.Close();
    // Asking the position of a closed file throws.
    EXPECT_THROW(file.GetPosition(), CFileException);

    // Opening for writing without modeCreate keeps what is there.
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    file.Write("XY", 2);
    file.Close();
    const Bytes bytes = ReadFixtureFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "XYcdef");
}

TEST(File, ReadsAndWritesLinesOfText) {
    TempEnvironment environment;
    const auto path = environment.Root() / "lines.txt";
    // Lines end in "\r\n", "\n" or the end of the file, and an empty line sits between two "\n".
    WriteFixtureFile(path, "first\r\n\nwei\xc3\x9f\nlast without an end");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    std::vector<QString> lines;
    QString line;
    while (file.ReadString(line)) lines.push_back(line);
    file.Close();
    // The "\r" is dropped, the empty line is kept and UTF-8 is decoded.
    EXPECT_EQ(lines, (std::vector<QString>{"first", "", QString::fromUtf8("wei\xc3\x9f"), "last without an end"}));

    ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeText));
    file.WriteString(QString::fromUtf8("\xc3\xa9t\xc3\xa9\n"));
    file.WriteString(QStringLiteral("two"));
    file.Close();
    const Bytes bytes = ReadFixtureFile(path);
    // WriteString writes UTF-8 and "\n" as they stand, with no "\r" added.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\xc3\xa9t\xc3\xa9\ntwo");

    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    EXPECT_THROW(file.WriteString(QStringLiteral("x")), CFileException);  // opened for reading
    file.Close();
    EXPECT_THROW(file.ReadString(line), CFileException);  // closed
}

TEST(File, AFailedWriteOfBufferedTextThrowsAtTheLatestWhenClosing) {
    CFile file;
    // /dev/full opens but refuses every write. Buffering may hold the text until Close, so the
    // throw may come from either call.
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeWrite | CFile::typeText));
    EXPECT_THROW(
        {
            file.WriteString(QString(100000, QLatin1Char('x')));
            file.Close();
        },
        CFileException);
}

TEST(File, ReadingRefusesWhatIsNotARegularFileAtOnce) {
    TempEnvironment environment;
    const auto pipe = environment.Root() / "waves.hrpparms";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CFile file;
    // A named pipe is refused with a message naming it.
    EXPECT_FALSE(file.Open(pipe, CFile::modeRead));  // and does not wait for a writer
    EXPECT_EQ(file.OpenFailure(),
              QStringLiteral("waves.hrpparms is a named pipe, not a file: only regular files are opened."));
    EXPECT_FALSE(file.Open(environment.Root(), CFile::modeRead | CFile::typeText));
    EXPECT_TRUE(file.OpenFailure().endsWith(QStringLiteral("is a folder, not a file: only regular files are opened.")));
}

TEST(File, ASaveRemovesTheNewFilesThatKilledSavesLeftAndNothingElse) {
    TempEnvironment environment;
    const auto folder = environment.Root() / "saves";
    std::filesystem::create_directory(folder);
    // Leftovers are the base name, then eight hex digits and ".tmp". Each other name differs in
    // one point: seven or nine digits, a non-hex "g", a "tmpx" suffix, another base name, no
    // ".tmp" or a leading "x".
    const char* leftovers[] = {"waves.hrpparms.0123abcd.tmp", "waves.hrpparms.ffffffff.tmp"};
    const char* others[] = {"waves.hrpparms.0123abc.tmp",   "waves.hrpparms.0123abcde.tmp",
                            "waves.hrpparms.0123abcg.tmp",  "waves.hrpparms.0123abcd.tmpx",
                            "other.hrpparms.0123abcd.tmp",  "waves.hrpparms.0123abcd",
                            "xwaves.hrpparms.0123abcd.tmp"};
    for (const char* name : leftovers) WriteFixtureFile(folder / name, {'x'});
    for (const char* name : others) WriteFixtureFile(folder / name, {'x'});

    CFile file;
    ASSERT_TRUE(file.Open(folder / "waves.hrpparms", CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose));
    file.Write("new", 3);
    file.Close();
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    // The replaced file holds the new bytes.
    EXPECT_EQ(ReadFixtureFile(folder / "waves.hrpparms"), Bytes({'n', 'e', 'w'}));
}

TEST(File, AReplacingFileWritesTheFileALinkPointsToAndKeepsTheLink) {
    TempEnvironment environment;
    const auto target = environment.Root() / "kept" / "waves.hrpparms";
    const auto link = environment.Root() / "waves.hrpparms";
    WriteFixtureFile(target, "old");
    std::filesystem::create_symlink(target, link);
    CFile file;
    ASSERT_TRUE(file.Open(link, CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose));
    file.Write("new", 3);
    file.Close();
    // The link stays a link, and the file it points to receives the new bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFixtureFile(target), Bytes({'n', 'e', 'w'}));
}

TEST(File, AReplacingFileRefusesAReadOnlyFileWithItsReason) {
    TempEnvironment environment;
    const auto path = environment.Root() / "waves.hrpparms";
    // As an ordinary user, whom the mode bits stop; the child's own read-only file in its own folder.
    const int result = RunAsOrdinaryUser({environment.Root()}, [&] {
        WriteFixtureFile(path, "old");
        // Result codes: 0 means refused with the expected reason, 1 refused otherwise, 2 a throw
        // while writing, 3 the write succeeded, and 10 the chmod failed.
        if (chmod(path.c_str(), 0444) != 0) return 10;
        CFile file;
        if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose)) {
            return file.OpenFailure().contains(QStringLiteral("is not writable")) ? 0 : 1;
        }
        try {
            file.Write("new", 3);
            file.Close();
        } catch (const CFileException&) {
            return 2;
        }
        return 3;
    });
    EXPECT_EQ(result, 0);
    // The refused save leaves the old content unchanged.
    EXPECT_EQ(ReadFixtureFile(path), Bytes({'o', 'l', 'd'}));
}
