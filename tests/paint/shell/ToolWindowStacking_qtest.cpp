// The tool settings windows under a real window manager: they stay above the main window when
// the user clicks into it, and they go and come back with it when it is minimised.

#include "tests/paint/shell/PaintProgram.h"

#include "paint/shell/PaintMessages.h"
#include "paint/tools/Nova.h"
#include "platform/mfc/CommandIds.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktopTest.h"

#include <QTest>

#include <optional>

namespace {

QString Xdotool(const QStringList& arguments) { return VirtualDesktop::Run(QStringLiteral("xdotool"), arguments); }

bool MapState(WId window, const char* state) {
    return VirtualDesktop::Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QLatin1String(state));
}

// The program's main window and, above it, the Nova tool's settings window, both on the screen.
void ShowNovaWindow(const Program& program, QWidget** main, QWidget** tool) {
    CMainFrame* frame = program.Frame();
    *main = frame->GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(*main));
    frame->SendMessage(WM_COMMAND, ID_CONFIG_NOVA);
    *tool = frame->GetToolWindow(TOOL_NOVA)->GetWidget();
    QVERIFY(QTest::qWaitForWindowExposed(*tool));
}

}  // namespace

class ToolWindowStackingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        REQUIRE_VIRTUAL_DESKTOP();
    }
    void init() { m_env.emplace(); }
    void cleanup() { m_env.reset(); }

    void aToolWindowStaysAboveTheMainWindowAfterAClickIntoIt() {
        ScriptedMessageBoxes boxes;
        Program program;
        QWidget* main = nullptr;
        QWidget* tool = nullptr;
        ShowNovaWindow(program, &main, &tool);
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY(VirtualDesktop::StackingOrder().contains(tool->winId()));

        // A real click of the pointer, far from the tool window, into the picture.
        const QRect picture(main->mapToGlobal(QPoint(0, 0)), main->size());
        const QPoint click = picture.center() + QPoint(picture.width() / 4, 0);
        QVERIFY(!tool->frameGeometry().contains(click));
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(click.x()),
                 QString::number(click.y()), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY(main->isActiveWindow());
        QTest::qWait(200);
        const QList<unsigned long> stack = VirtualDesktop::StackingOrder();
        QVERIFY2(stack.indexOf(tool->winId()) > stack.indexOf(main->winId()),
                 "the tool window fell behind the main window");
        // It is the main window's own, not a window of the taskbar.
        const QString owner = VirtualDesktop::Run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(tool->winId()), QStringLiteral("WM_TRANSIENT_FOR")});
        QVERIFY(owner.contains(QStringLiteral("0x%1").arg(main->winId(), 0, 16)));
    }

    void theToolWindowGoesAndComesBackWithTheMinimisedMainWindow() {
        ScriptedMessageBoxes boxes;
        Program program;
        QWidget* main = nullptr;
        QWidget* tool = nullptr;
        ShowNovaWindow(program, &main, &tool);
        if (QTest::currentTestFailed()) return;

        Xdotool({QStringLiteral("windowminimize"), QString::number(main->winId())});
        QTRY_VERIFY(main->isMinimized());
        QTRY_VERIFY(MapState(tool->winId(), "IsUnMapped"));
        Xdotool({QStringLiteral("windowactivate"), QString::number(main->winId())});
        QTRY_VERIFY(!main->isMinimized());
        QTRY_VERIFY(tool->isVisible());
        QTRY_VERIFY(MapState(tool->winId(), "IsViewable"));
    }

private:
    std::optional<TempEnvironment> m_env;
};

// The desktop's session bus library keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char* argv[]) { return RunOnVirtualDesktop<ToolWindowStackingTest>(argc, argv); }

#include "ToolWindowStacking_qtest.moc"
