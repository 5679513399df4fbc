// The shared palette between real programs when its files are truncated, deleted, refused for
// a while or hold client ids at their end: no program dies, and they stay on one block.
#include "lib/palette/PaletteShare.h"

#include "platform/win/RuntimeFolder.h"
#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class PaletteShareHostileTest : public ::testing::Test {
protected:
    std::filesystem::path BlockFile() const { return GetRuntimeFolderPath() / PaletteShareMappingName(1); }
    std::filesystem::path LockFile() const { return GetRuntimeFolderPath() / PaletteShareMutexName(1); }

    TempEnvironment m_environment;
};

TEST_F(PaletteShareHostileTest, ABlockTruncatedToNothingKillsNoProgramAndTheyStayTogether) {
    PaletteShareProbeProcess first;
    PaletteShareProbeProcess second;
    ASSERT_EQ(first.Ask("connect"), "ok");
    ASSERT_EQ(second.Ask("connect"), "ok");
    ASSERT_EQ(first.Ask("write 1 2 3"), "ok 1001");
    std::filesystem::resize_file(BlockFile(), 0);

    // The first to look finds the block damaged and puts the palette it last saw in its
    // place; the other follows.
    EXPECT_EQ(first.Ask("read"), "ok 1001 1 2 3");
    EXPECT_EQ(second.Ask("read"), "ok 1001 1 2 3");
    EXPECT_EQ(std::filesystem::file_size(BlockFile()), sizeof(SharedPaletteBlock));
    EXPECT_EQ(first.Ask("write 7 8 9"), "ok 1002");
    EXPECT_EQ(second.Ask("read"), "ok 1002 7 8 9");
    EXPECT_EQ(second.Ask("count"), "ok 2");
    EXPECT_EQ(first.Ask("disconnect"), "ok 0");
    EXPECT_EQ(second.Ask("disconnect"), "ok 0");
}

TEST_F(PaletteShareHostileTest, DeletedLockAndBlockFilesDoNotSplitThePrograms) {
    PaletteShareProbeProcess first;
    PaletteShareProbeProcess second;
    ASSERT_EQ(first.Ask("connect"), "ok");
    ASSERT_EQ(second.Ask("connect"), "ok");
    ASSERT_EQ(first.Ask("write 1 2 3"), "ok 1001");
    std::filesystem::remove(BlockFile());
    std::filesystem::remove(LockFile());

    // The first to look after the deletion puts its block back under the name.
    EXPECT_EQ(second.Ask("read"), "ok 1001 1 2 3");
    PaletteShareProbeProcess late;
    ASSERT_EQ(late.Ask("connect"), "ok");
    EXPECT_EQ(late.Ask("read"), "ok 1001 1 2 3");
    EXPECT_EQ(first.Ask("write 4 5 6"), "ok 1002");
    EXPECT_EQ(second.Ask("read"), "ok 1002 4 5 6");
    EXPECT_EQ(late.Ask("read"), "ok 1002 4 5 6");
    EXPECT_EQ(late.Ask("count"), "ok 3");

    // A program started before anyone looked makes a block afresh: the others move to it.
    std::filesystem::remove(BlockFile());
    std::filesystem::remove(LockFile());
    PaletteShareProbeProcess newcomer;
    ASSERT_EQ(newcomer.Ask("connect"), "ok");
    EXPECT_EQ(first.Ask("write 10 11 12").substr(0, 2), "ok");
    for (PaletteShareProbeProcess* program : {&second, &late, &newcomer}) {
        const std::string answer = program->Ask("read");
        EXPECT_EQ(answer.substr(answer.size() - 8), "10 11 12") << answer;
    }
    EXPECT_EQ(newcomer.Ask("count"), "ok 4");
}

TEST_F(PaletteShareHostileTest, ABlockNameRefusedForAWhileLeavesNoProgramWithoutItsBlock) {
    PaletteShareProbeProcess first;
    PaletteShareProbeProcess second;
    ASSERT_EQ(first.Ask("connect"), "ok");
    ASSERT_EQ(second.Ask("connect"), "ok");
    ASSERT_EQ(first.Ask("write 1 2 3"), "ok 1001");
    // While a folder has the block's name, no program can follow the block there.
    const std::filesystem::path aside = BlockFile().string() + ".aside";
    std::filesystem::rename(BlockFile(), aside);
    std::filesystem::create_directory(BlockFile());
    EXPECT_EQ(second.Ask("read"), "fail");
    std::filesystem::remove(BlockFile());
    std::filesystem::rename(aside, BlockFile());

    // Once the name leads to the block again, both go on with it.
    EXPECT_EQ(second.Ask("read"), "ok 1001 1 2 3");
    EXPECT_EQ(first.Ask("write 4 5 6"), "ok 1002");
    EXPECT_EQ(second.Ask("read"), "ok 1002 4 5 6");
    EXPECT_EQ(second.Ask("count"), "ok 2");
}

TEST_F(PaletteShareHostileTest, ClientIdsWrapPastTheOnesInUse) {
    SharedPaletteBlock saved{};
    saved.magic = kPaletteShareMagic;
    saved.blockSize = sizeof saved;
    saved.version = 1;
    saved.changeCounter = 5000;
    saved.palette = {kPaletteVersion, kMaxPaletteEntries, {}};
    saved.nextClientId = 0xFFFFFFFF;
    const auto* bytes = reinterpret_cast<const BYTE*>(&saved);
    std::filesystem::create_directories(m_environment.DataHome() / "Quillon");
    WriteFixtureFile(m_environment.DataHome() / "Quillon" / (PaletteShareMappingName(1) + ".dat"),
                     Bytes(bytes, bytes + sizeof saved));

    PaletteShareProbeProcess programs[5];
    for (PaletteShareProbeProcess& program : programs) ASSERT_EQ(program.Ask("connect"), "ok");
    EXPECT_EQ(programs[4].Ask("count"), "ok 5");
    programs[1].Kill();
    PaletteShareProbeProcess again;
    EXPECT_EQ(again.Ask("connect"), "ok");
    EXPECT_EQ(again.Ask("count"), "ok 5");

    // Ids 1, 0xFFFFFFFF, 2, 3, 4, then 5: none twice, none 0.
    SharedPaletteBlock block{};
    const Bytes mapped = ReadFixtureFile(BlockFile());
    ASSERT_EQ(mapped.size(), sizeof block);
    std::memcpy(&block, mapped.data(), sizeof block);
    ASSERT_EQ(block.clientCount, 5u);
    const DWORD expected[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block.clients[i].clientId, expected[i]) << i;
}

}  // namespace
