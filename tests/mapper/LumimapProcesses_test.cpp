// Lumimap, Corvane Paint and the palette holder as the real programs.
#include "holder/HolderSettings.h"
#include "lib/palette/PaletteShare.h"
#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapConstants.h"
#include "paint/shell/ShellConstants.h"
#include "platform/codec/GifFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <optional>

#include <signal.h>

namespace {

// Time enough for a sanitized program on a busy machine to close.
constexpr int kEndMs = 30000;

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

// Ended by the session while a dialog is up, each program ends by itself as when its main
// window is closed: with success, and its window's place kept.
TEST(LumimapProcesses, EndedWhileADialogIsUpEachProgramEndsKeepingItsPlace) {
    struct Case {
        const char* program;
        bool firstRun;
        bool withPicture;
        // The main window that the keys open the dialog from; empty when the dialog comes by itself.
        QString window;
        QStringList keys;
        QString dialog;
        const wchar_t* settingsKey;
    };
    const Case cases[] = {
        {CORVANE_PAINT, true, false, {}, {}, QStringLiteral("Welcome to Corvane Paint"),
         kCorvanePaintConstants.settingsKey},
        {LUMIMAP, false, true, QStringLiteral("grey.gif - Lumimap"), {"alt+v", "Down", "Return"},
         QStringLiteral("Palette Index Mapping Filter"), kLumimapConstants.settingsKey},
        {SWATCH_PICKER, false, false, QStringLiteral("Swatch_Picker"), {"alt+m", "b"},
         QStringLiteral("About swatchPicker"), kHolderSettingsKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempEnvironment environment;
        environment.Set("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM").toStdString());
        environment.Set("DISPLAY", qEnvironmentVariable("DISPLAY").toStdString());
        if (!c.firstRun) {
            ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kCorvanePaintConstants.settingsKey, L"AlreadyRanOnceFlag", 1), 0);
        }
        QStringList arguments;
        if (c.withPicture) {
            // Opened as it is, so that closing it asks nothing.
            IndexedPicture grey{32, 24, {}, std::vector<std::uint8_t>(32 * 24, 128)};
            for (int i = 0; i < 256; ++i) {
                const auto level = static_cast<std::uint8_t>(i);
                grey.palette.push_back({level, level, level});
            }
            const std::filesystem::path path = environment.Root() / "grey.gif";
            ASSERT_TRUE(WriteGif(path, grey));
            arguments << QString::fromStdString(path.string());
        }
        VirtualDesktop desktop;
        if (!desktop.Start()) GTEST_SKIP() << desktop.Failure().toStdString();

        ChildProcess child(QString::fromUtf8(c.program), arguments);
        if (!c.window.isEmpty()) {
            const unsigned long window = VirtualDesktop::AwaitWindow(c.window);
            ASSERT_NE(window, 0UL) << "no main window appeared";
            VirtualDesktop::PressKeys(window, c.keys);
        }
        ASSERT_NE(VirtualDesktop::AwaitWindow(c.dialog), 0UL) << "no dialog appeared";
        ::kill(static_cast<pid_t>(child.ProcessId()), SIGTERM);
        EXPECT_EQ(child.WaitForExit(kEndMs), 0);
        DWORD left = 0;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, c.settingsKey, L"left", &left), ERROR_SUCCESS);
    }
}

}  // namespace
