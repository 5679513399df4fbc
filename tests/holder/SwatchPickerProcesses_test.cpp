// The real palette holder as a process beside probes standing for other programs.
#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>
#include <memory>

namespace {

// Time enough for a sanitized start on a busy machine; a second start that stays open never ends.
constexpr int kSecondStartMs = 30000;

class SwatchPickerProcessesTest : public ::testing::Test {
protected:
    SwatchPickerProcessesTest() { m_environment.Set("QT_QPA_PLATFORM", "offscreen"); }

    static std::unique_ptr<ChildProcess> StartHolder(const QStringList& arguments = {}) {
        return std::make_unique<ChildProcess>(QStringLiteral(SWATCH_PICKER), arguments);
    }
    // A start of the single-instance name of the holder, as a probe.
    static std::unique_ptr<ChildProcess> StartProbe() {
        return std::make_unique<ChildProcess>(QStringLiteral(SINGLE_INSTANCE_PROBE), QStringList{"swatchPicker"});
    }
    // Waits until the holder listens for later starts (without taking its lock, which would
    // turn the holder into a later start), then asks it to come forward as one.
    bool HolderAnswers() const {
        const std::filesystem::path socket = m_environment.RuntimeDir() / "Quillon" / "swatchPicker.socket";
        for (int attempt = 0; attempt < 400 && !std::filesystem::exists(socket); ++attempt) QThread::msleep(50);
        return StartProbe()->ReadLine() == "second asked";
    }

    TempEnvironment m_environment;
};

TEST_F(SwatchPickerProcessesTest, ASecondStartAsksTheFirstToComeForwardAndEnds) {
    std::unique_ptr<ChildProcess> first = StartProbe();
    ASSERT_EQ(first->ReadLine(), "first");
    std::unique_ptr<ChildProcess> holder = StartHolder({"remote"});
    EXPECT_EQ(holder->WaitForExit(), 0);
    EXPECT_EQ(first->ReadLine(), "raised");
}

// A second start without "remote" beside a real holder in normal mode, which would stay open
// even without a partner: the second ends at once, without ever joining the exchange.
TEST_F(SwatchPickerProcessesTest, ASecondNormalStartBesideARunningHolderEndsWithoutJoining) {
    PaletteShareProbeProcess paint;
    ASSERT_EQ(paint.Ask("connect"), "ok");
    std::unique_ptr<ChildProcess> first = StartHolder();
    ASSERT_TRUE(HolderAnswers());
    ASSERT_EQ(paint.Ask("count"), "ok 2");
    std::unique_ptr<ChildProcess> second = StartHolder();
    // Counted while it runs, and after: a start that joined would be a third client.
    EXPECT_EQ(second->WaitForExitChecking([&paint] { EXPECT_EQ(paint.Ask("count"), "ok 2"); }, kSecondStartMs), 0);
    EXPECT_EQ(paint.Ask("count"), "ok 2");
    EXPECT_TRUE(first->IsRunning());
}

TEST_F(SwatchPickerProcessesTest, TheInstanceLockIsFreeAgainAfterAKill) {
    std::unique_ptr<ChildProcess> holder = StartHolder();
    ASSERT_TRUE(HolderAnswers());
    EXPECT_TRUE(holder->IsRunning());
    holder->Kill();
    EXPECT_EQ(StartProbe()->ReadLine(), "first");
}

TEST_F(SwatchPickerProcessesTest, InRemoteModeItEndsWhenTheLastOtherProgramLeaves) {
    PaletteShareProbeProcess paint;
    ASSERT_EQ(paint.Ask("connect"), "ok");
    std::unique_ptr<ChildProcess> holder = StartHolder({"REMOTE"});
    ASSERT_TRUE(HolderAnswers());
    ASSERT_EQ(paint.Ask("count"), "ok 2");
    EXPECT_TRUE(holder->IsRunning());
    ASSERT_EQ(paint.Ask("disconnect"), "ok 0");
    EXPECT_EQ(holder->WaitForExit(), 0);
}

}  // namespace
