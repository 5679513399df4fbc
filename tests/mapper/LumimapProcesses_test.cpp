// Lumimap and Corvane Paint as the real programs, side by side.
#include "lib/palette/PaletteShare.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <optional>

namespace {

// Lumimap started with a picture joins the exchange as the paint program does: both, and
// this test's own client, hold the one shared block.
TEST(LumimapProcesses, StartedWithAPictureItSharesThePaletteWithCorvanePaint) {
    TempEnvironment environment;
    environment.Set("QT_QPA_PLATFORM", "offscreen");
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kCorvanePaintConstants.settingsKey, L"AlreadyRanOnceFlag", 1), 0);
    const std::filesystem::path photo = environment.Root() / "photo.jpg";
    QImage picture(32, 24, QImage::Format_RGB888);
    picture.fill(qRgb(90, 120, 150));
    ASSERT_TRUE(picture.save(QString::fromStdString(photo.string()), "jpeg"));

    CPaletteShare watcher;
    ASSERT_EQ(watcher.Connect(1, 0), 0);
    ChildProcess paint(QStringLiteral(CORVANE_PAINT), {});
    ChildProcess lumimap(QStringLiteral(LUMIMAP), {QString::fromStdString(photo.string())});
    std::optional<DWORD> clients;
    for (int attempt = 0; attempt < 400 && clients != DWORD{3}; ++attempt) {
        QThread::msleep(50);
        clients = watcher.GetClientCount();
    }
    EXPECT_EQ(clients, DWORD{3});
    EXPECT_TRUE(paint.IsRunning());
    EXPECT_TRUE(lumimap.IsRunning());
}

// Qt ends a program from inside its event loop when the X server goes away. Both programs then
// end at once with Qt's exit code, without tearing their windows down through a Qt already gone
// (which crashed, and under the sanitizers ended with their exit code, set apart here).
TEST(LumimapProcesses, LosingTheDisplayEndsEitherProgramWithoutACrash) {
    for (const char* program : {CORVANE_PAINT, LUMIMAP}) {
        SCOPED_TRACE(program);
        TempEnvironment environment;
        environment.Set("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS").toStdString() + ":exitcode=99");
        ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kCorvanePaintConstants.settingsKey, L"AlreadyRanOnceFlag", 1), 0);
        std::optional<ChildProcess> child;
        {
            VirtualDesktop desktop;
            if (!desktop.Start()) GTEST_SKIP() << desktop.Failure().toStdString();
            child.emplace(QString::fromUtf8(program), QStringList{});
            // A sanitized build starting on a busy machine can take many seconds to show its window.
            for (int attempt = 0; attempt < 1200 && VirtualDesktop::StackingOrder().isEmpty(); ++attempt) {
                QThread::msleep(50);
            }
            ASSERT_FALSE(VirtualDesktop::StackingOrder().isEmpty()) << "no window appeared";
        }
        EXPECT_EQ(child->WaitForExit(), 1);
    }
}

}  // namespace
