// Several real programs attached to one shared palette, each a probe process.
#include "lib/palette/PaletteShare.h"

#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

class PaletteShareProcessesTest : public ::testing::Test {
protected:
    std::filesystem::path SavePath() const {
        return m_environment.DataHome() / "Quillon" / "Quillon_palette_memmap_file00000001.dat";
    }
    SharedPaletteBlock SavedBlock() const {
        const Bytes bytes = ReadFixtureFile(SavePath());
        SharedPaletteBlock block{};
        EXPECT_EQ(bytes.size(), sizeof block);
        std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof block));
        return block;
    }

    TempEnvironment m_environment;
};

TEST_F(PaletteShareProcessesTest, OneWritesAndTheOtherReadsTheSamePaletteAndCounter) {
    PaletteShareProbeProcess writer;
    PaletteShareProbeProcess reader;
    ASSERT_EQ(writer.Ask("connect"), "ok");
    ASSERT_EQ(reader.Ask("connect"), "ok");
    EXPECT_EQ(reader.Ask("read"), "ok 1000 255 255 255");
    EXPECT_EQ(writer.Ask("write 10 20 30"), "ok 1001");
    EXPECT_EQ(reader.Ask("read"), "ok 1001 10 20 30");
    EXPECT_EQ(reader.Ask("count"), "ok 2");
}

TEST_F(PaletteShareProcessesTest, TheLastToLeaveSaves) {
    PaletteShareProbeProcess first;
    PaletteShareProbeProcess second;
    ASSERT_EQ(first.Ask("connect"), "ok");
    ASSERT_EQ(second.Ask("connect"), "ok");
    ASSERT_EQ(first.Ask("write 1 2 3"), "ok 1001");
    EXPECT_EQ(first.Ask("disconnect"), "ok 0");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // Ending without a word disconnects on the way out.
    EXPECT_TRUE(second.Finish());
    const SharedPaletteBlock saved = SavedBlock();
    EXPECT_EQ(saved.changeCounter, 1001u);
    EXPECT_EQ(saved.savedCounter, 1001u);
    EXPECT_EQ(saved.palette.palPalEntry[255].peBlue, 3);
}

TEST_F(PaletteShareProcessesTest, AKilledProgramIsDroppedAndTheSurvivorSaves) {
    // The survivor may ask for the count first, or simply leave.
    for (const bool asksFirst : {true, false}) {
        SCOPED_TRACE(asksFirst);
        std::filesystem::remove(SavePath());
        PaletteShareProbeProcess survivor;
        PaletteShareProbeProcess victim;
        ASSERT_EQ(survivor.Ask("connect"), "ok");
        ASSERT_EQ(victim.Ask("connect"), "ok");
        ASSERT_EQ(victim.Ask("write 4 5 6"), "ok 1001");
        victim.Kill();
        if (asksFirst) {
            EXPECT_EQ(survivor.Ask("count"), "ok 1");
        }
        EXPECT_EQ(survivor.Ask("disconnect"), "ok 0");
        EXPECT_EQ(SavedBlock().palette.palPalEntry[0].peRed, 4);
    }
}

TEST_F(PaletteShareProcessesTest, ABlockWithNoLivingProgramStartsAfresh) {
    PaletteShareProbeProcess victim;
    ASSERT_EQ(victim.Ask("connect"), "ok");
    ASSERT_EQ(victim.Ask("write 4 5 6"), "ok 1001");
    victim.Kill();
    PaletteShareProbeProcess next;
    ASSERT_EQ(next.Ask("connect"), "ok");
    EXPECT_EQ(next.Ask("read"), "ok 1000 255 255 255");
    EXPECT_EQ(next.Ask("count"), "ok 1");
}

TEST_F(PaletteShareProcessesTest, AProgramKilledWhileHoldingTheLockDoesNotBlockTheNext) {
    PaletteShareProbeProcess holder;
    ASSERT_EQ(holder.Ask("connect"), "ok");
    ASSERT_EQ(holder.Ask("lock"), "locked");
    holder.Kill();
    // Within the deadline, or it would have failed.
    CPaletteShare share;
    EXPECT_EQ(share.Connect(1, 0), 0);
    EXPECT_EQ(share.GetClientCount(), 1u);
}

TEST_F(PaletteShareProcessesTest, AStoppedLockHolderMakesOthersFailInTimeNotHang) {
    CPaletteShare attached;
    ASSERT_EQ(attached.Connect(1, 0), 0);
    PaletteShareProbeProcess holder;
    ASSERT_EQ(holder.Ask("lock"), "locked");
    holder.Signal(SIGSTOP);

    using Clock = std::chrono::steady_clock;
    const auto Elapsed = [](Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    auto start = Clock::now();
    LOGPALETTE palette{};
    DWORD counter = 0;
    EXPECT_FALSE(attached.ReadPalette(&palette, &counter, nullptr));
    EXPECT_GE(Elapsed(start), 1900);
    // Told apart from having no clients, so that a holder does not take it for "alone".
    EXPECT_EQ(attached.GetClientCount(), std::nullopt);

    start = Clock::now();
    CPaletteShare late;
    EXPECT_EQ(late.Connect(1, 0), -1);
    // One deadline, with room for a slow machine; a hang would never get here.
    EXPECT_LT(Elapsed(start), 6000);

    holder.Kill();
    EXPECT_TRUE(attached.ReadPalette(&palette, &counter, nullptr));
}

// A pipe whose reading end nobody reads, as small as a pipe gets.
struct UnreadPipe {
    UnreadPipe() {
        if (pipe2(fds, O_CLOEXEC) == 0) fcntl(fds[1], F_SETPIPE_SZ, 4096);
    }
    ~UnreadPipe() {
        close(fds[0]);
        close(fds[1]);
    }
    int fds[2] = {-1, -1};
};

// Swaps two names at once, so that no program ever finds a name missing (and makes a new folder).
bool SwapNames(const std::filesystem::path& a, const std::filesystem::path& b) {
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

TEST_F(PaletteShareProcessesTest, ARefusedRuntimeFolderStallsNoProgramWhoseErrorsGoUnread) {
    UnreadPipe unread;
    ASSERT_GE(unread.fds[1], 0);
    PaletteShareProbeProcess first;
    PaletteShareProbeProcess second;
    PaletteShareProbeProcess unheard(unread.fds[1]);
    PaletteShareProbeProcess* const probes[] = {&first, &second, &unheard};
    for (PaletteShareProbeProcess* probe : probes) {
        ASSERT_EQ(probe->Ask("connect"), "ok");
        ASSERT_EQ(probe->Ask("tick"), "ticking");
    }
    // For a second the folder's name is a symbolic link to it, which every tick of every
    // program meets and refuses.
    const std::filesystem::path folder = m_environment.RuntimeDir() / "Quillon";
    const std::filesystem::path aside = m_environment.RuntimeDir() / "aside";
    std::filesystem::create_directory_symlink("aside", aside);
    ASSERT_TRUE(SwapNames(aside, folder));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(SwapNames(aside, folder));

    // Well within the lock's deadline: a program stuck with the lock would make them wait it out.
    constexpr int kPromptlyMs = 1500;
    const std::string written = first.Ask("write 1 2 3", kPromptlyMs);
    ASSERT_EQ(written.rfind("ok ", 0), 0u) << written;
    const std::string expected = written + " 1 2 3";
    EXPECT_EQ(second.Ask("read", kPromptlyMs), expected);
    EXPECT_EQ(unheard.Ask("read", kPromptlyMs), expected);
}

}  // namespace
