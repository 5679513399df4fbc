// hue_ramp under a real window manager, whose title bars and borders the windows' own
// rectangles leave out: the main window and the three channel windows show whole.

#include "tests/gradient/HueRampProgram.h"

#include "gradient/HueRampSettings.h"
#include "lib/system/RegistryHelpers.h"

#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktopTest.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <optional>

namespace {

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Describe(const QRect& r) {
    return QStringLiteral("%1, %2, %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class HueRampOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        REQUIRE_VIRTUAL_DESKTOP();
    }
    void init() { m_env.emplace(); }
    void cleanup() { m_env.reset(); }

    void theMainWindowShowsWholeWithItsFrame_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("the first start's band along the bottom") << false;
        // Its own rectangle on the screen, its frame's lower border not.
        QTest::newRow("a stored place on the bottom edge") << true;
    }
    void theMainWindowShowsWholeWithItsFrame() {
        QFETCH(bool, stored);
        if (stored) {
            const QRect work = WorkArea();
            const std::pair<const wchar_t*, int> values[] = {
                {L"left", 100}, {L"top", work.bottom() + 1 - 300}, {L"width", 800}, {L"height", 300}};
            for (const auto& [name, value] : values) {
                RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, static_cast<DWORD>(value));
            }
        }
        Program program;
        QWidget* main = program.Frame()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QTRY_VERIFY2(WorkArea().contains(main->frameGeometry()), qPrintable(Describe(main->frameGeometry())));
        QVERIFY(main->frameGeometry().height() > main->height());  // framed by the window manager
        QCOMPARE(main->frameGeometry().bottom(), WorkArea().bottom());
    }

    void theChannelWindowsStandOneBelowTheOtherWithEveryTitle() {
        Program program;
        QWidget* dialogs[kChannelCount] = {program.Frame()->m_pRedDlg->GetWidget(),
                                           program.Frame()->m_pGreenDlg->GetWidget(),
                                           program.Frame()->m_pBlueDlg->GetWidget()};
        for (QWidget* dialog : dialogs) QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (int channel = 0; channel + 1 < kChannelCount; ++channel) {
            const QWidget* upper = dialogs[channel];
            const QWidget* lower = dialogs[channel + 1];
            // The lower window's frame, title bar and all, below the upper one's.
            QTRY_VERIFY2(upper->frameGeometry().bottom() < lower->frameGeometry().top(),
                         qPrintable(Describe(upper->frameGeometry()) + " over " + Describe(lower->frameGeometry())));
            QVERIFY(lower->frameGeometry().top() < lower->geometry().top());
            QCOMPARE(lower->frameGeometry().left(), upper->frameGeometry().left());
        }
        for (QWidget* dialog : dialogs) QVERIFY(WorkArea().contains(dialog->frameGeometry()));
    }

private:
    std::optional<TempEnvironment> m_env;
};

// The desktop's session bus library keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char* argv[]) { return RunOnVirtualDesktop<HueRampOnDesktopTest>(argc, argv); }

#include "HueRampOnDesktop_qtest.moc"
