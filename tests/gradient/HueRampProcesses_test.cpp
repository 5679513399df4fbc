// hue_ramp as a real process beside a probe standing for another program on the exchange.
#include "tests/gradient/HueRampFixture.h"
#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktop.h"

#include "gradient/HueRampSettings.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/RegistryHelpers.h"
#include "platform/win/RegistryStore.h"

#include <gtest/gtest.h>

#include <QThread>

#include <signal.h>

#include <memory>
#include <string>

namespace {

// Time enough for a sanitized start on a busy machine; a second start that stays open never ends.
constexpr int kSecondStartMs = 30000;

// Entry 0 of a palette sampled from these: the left saw tooth's top, the sine's trough, the
// triangle's start.
const std::array<WaveformParameters, kChannelCount> kDistinct{
    WaveformParameters{kLeftSawTooth, 960, 0, 100}, {kSinusoid, 960, 0, 100}, {kTriangle, 960, 0, 100}};
const std::array<WaveformParameters, kChannelCount> kPlain{
    WaveformParameters{kRightSawTooth, 960, 0, 100}, {kRightSawTooth, 960, 0, 100}, {kRightSawTooth, 960, 0, 100}};

// A stored palette whose first entry no sampling of the waves above gives.
LOGPALETTE StoredPalette() {
    LOGPALETTE palette = GreyRampPalette();
    palette.palPalEntry[0] = {7, 7, 7, PC_RESERVED};
    return palette;
}

class HueRampProcessesTest : public ::testing::Test {
protected:
    HueRampProcessesTest() {
        m_environment.Set("QT_QPA_PLATFORM", "offscreen");
        std::filesystem::create_directories(KeptFile().parent_path());
    }

    std::filesystem::path KeptFile() const { return m_environment.DataHome() / "Quillon" / "def.hrpparms"; }

    static std::unique_ptr<ChildProcess> StartHueRamp(const QStringList& arguments = {}) {
        return std::make_unique<ChildProcess>(QStringLiteral(HUE_RAMP), arguments);
    }

    // The shared palette's first entry once it shows the colour (a sanitized start on a busy
    // machine can take many seconds); the last answer otherwise.
    static std::string AwaitFirstEntry(PaletteShareProbeProcess& probe, const std::string& colour) {
        std::string answer;
        for (int attempt = 0; attempt < 1200; ++attempt) {
            answer = probe.Ask("read");
            if (answer.size() > colour.size() && answer.compare(answer.size() - colour.size(), colour.size(), colour) == 0) {
                return colour;
            }
            QThread::msleep(50);
        }
        return answer;
    }

    TempEnvironment m_environment;
};

TEST_F(HueRampProcessesTest, ThePaletteSampledAtStartReachesAnotherProgram) {
    WriteFixtureFile(KeptFile(), ParameterFileBytes(kDistinct, StoredPalette()));
    PaletteShareProbeProcess other;
    ASSERT_EQ(other.Ask("connect"), "ok");
    std::unique_ptr<ChildProcess> hueRamp = StartHueRamp();
    EXPECT_EQ(AwaitFirstEntry(other, " 255 1 0"), " 255 1 0");
    ::kill(static_cast<pid_t>(hueRamp->ProcessId()), SIGTERM);
    EXPECT_EQ(hueRamp->WaitForExit(), 0);
}

TEST_F(HueRampProcessesTest, StartedWithAFileItKeepsThatFilesParametersAndShares) {
    WriteFixtureFile(KeptFile(), ParameterFileBytes(kPlain, StoredPalette()));
    const std::filesystem::path named = m_environment.Root() / "named.hrpparms";
    WriteFixtureFile(named, ParameterFileBytes(kDistinct, StoredPalette()));
    PaletteShareProbeProcess other;
    ASSERT_EQ(other.Ask("connect"), "ok");
    std::unique_ptr<ChildProcess> hueRamp = StartHueRamp({QString::fromStdString(named.string())});
    EXPECT_EQ(AwaitFirstEntry(other, " 255 1 0"), " 255 1 0");
    // Closed by its session: the parameters it kept are the named file's.
    ::kill(static_cast<pid_t>(hueRamp->ProcessId()), SIGTERM);
    ASSERT_EQ(hueRamp->WaitForExit(), 0);
    Bytes kept = ReadFixtureFile(KeptFile());
    Bytes expected = ParameterFileBytes(kDistinct, StoredPalette());
    ASSERT_EQ(kept.size(), expected.size());
    kept.resize(8 + 3 * 20);
    expected.resize(8 + 3 * 20);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(ReadFixtureFile(named), ParameterFileBytes(kDistinct, StoredPalette()));
}

TEST_F(HueRampProcessesTest, ASecondStartBringsTheFirstForwardAndEndsWithSuccessWithoutJoining) {
    PaletteShareProbeProcess other;
    ASSERT_EQ(other.Ask("connect"), "ok");
    std::unique_ptr<ChildProcess> first =
        std::make_unique<ChildProcess>(QStringLiteral(SINGLE_INSTANCE_PROBE), QStringList{"__HueRampMutex__"});
    ASSERT_EQ(first->ReadLine(), "first");
    std::unique_ptr<ChildProcess> hueRamp = StartHueRamp();
    // Counted while it runs: a start that joined the exchange would be a second client.
    EXPECT_EQ(hueRamp->WaitForExitChecking([&other] { EXPECT_EQ(other.Ask("count"), "ok 1"); }, kSecondStartMs), 0);
    EXPECT_EQ(first->ReadLine(), "raised");
    EXPECT_EQ(other.Ask("count"), "ok 1");
}

// Ended by its session while it warns at start that the kept parameters are damaged, it ends
// by itself as when its window is closed, and starts no palette holder any more.
TEST_F(HueRampProcessesTest, EndedDuringItsStartUpWarningItKeepsItsSettingsAndStartsNoHolder) {
    WriteFixtureFile(KeptFile(), Bytes{1, 2, 3});
    // A holder that only notes that it was started.
    const std::filesystem::path holder = m_environment.Root() / "bin" / "swatchPicker";
    WriteFixtureFile(holder, "#!/bin/sh\ntouch \"$0.started\"\n");
    std::filesystem::permissions(holder, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    ASSERT_EQ(RegistryStore(m_environment.MachineStore(), RegistryStore::Access::ReadWrite)
                  .Set(QStringLiteral("Software\\Quillon\\Swatch_Picker"), QStringLiteral("swatch_picker_exe_folder"),
                       QString::fromStdString(holder.parent_path().string())),
              ERROR_SUCCESS);
    m_environment.Set("DISPLAY", qEnvironmentVariable("DISPLAY").toStdString());
    VirtualDesktop desktop;
    if (!desktop.Start()) GTEST_SKIP() << desktop.Failure().toStdString();

    std::unique_ptr<ChildProcess> hueRamp = StartHueRamp();
    ASSERT_NE(VirtualDesktop::AwaitWindow(QStringLiteral("Hue Ramp")), 0UL) << "no warning came";
    ::kill(static_cast<pid_t>(hueRamp->ProcessId()), SIGTERM);
    EXPECT_EQ(hueRamp->WaitForExit(kSecondStartMs), 0);
    EXPECT_EQ(ReadFixtureFile(KeptFile()).size(), ParameterFileBytes(kPlain, StoredPalette()).size());
    DWORD left = 0;
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, L"left", &left), ERROR_SUCCESS);
    // A holder started detached would have noted it by now.
    QThread::msleep(500);
    EXPECT_FALSE(std::filesystem::exists(holder.string() + ".started"));
}

}  // namespace
