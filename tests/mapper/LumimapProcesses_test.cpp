// Lumimap and Corvane Paint as the real programs, side by side.
#include "lib/palette/PaletteShare.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"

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

}  // namespace
