// Corvane Paint's help as the user reaches it, through the installation's machine store and
// the real help viewer: F1 in the main window, a dialog's Help button, a tool settings
// window's Help button and the About topic open in the program's one help window.

#include "paint/shell/PaintMessages.h"
#include "paint/shell/ShellHelp.h"
#include "paint/tools/Nova.h"
#include "paint/tools/NovaSideBar.h"
#include "platform/mfc/AppHelp.h"
#include "tests/paint/shell/PaintProgram.h"
#include "tests/support/InstalledHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kPaintManual = QStringLiteral(QUILLON_STAGE_SHARE "/help/corvane_paint.qhc");

void ClickHelpOfTheModalDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Help")) button->click();
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
}

}  // namespace

class PaintHelpTest : public QObject {
    Q_OBJECT
private slots:
    void helpOpensTheTopicOfTheWindowInFront() {
        TempEnvironment environment;
        environment.Set("QUILLON_MACHINE_STORE", QUILLON_STAGE_SHARE "/registry.ini");
        InstalledHelpViewer viewer;
        Program program;
        QVERIFY(program.started);
        program.StopPaletteTimer();
        QWidget* window = program.Frame()->GetWidget();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(viewer.Shown(kPaintManual), QStringLiteral("index.html"));
        HelpWindow* help = viewer.Window(kPaintManual);

        QTimer::singleShot(0, ClickHelpOfTheModalDialog);
        program.Frame()->SendMessage(WM_COMMAND, ID_FRAME_PERIOD);
        QCOMPARE(viewer.Shown(kPaintManual), QStringLiteral("frame-period.html"));
        QCOMPARE(GetHelpContext(), kMainHelpContext);

        program.Frame()->SendMessage(WM_COMMAND, ID_CONFIG_NOVA);
        CNova* nova = program.Frame()->GetToolWindow(TOOL_NOVA);
        QVERIFY(nova);
        nova->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, BN_CLICKED));
        QCOMPARE(viewer.Shown(kPaintManual), QStringLiteral("nova.html"));

        // F1 while the Bucket's Browse dialog is up opens the topic on files, as in File Open.
        class PressF1 : public ScriptedFileDialogs {
        public:
            std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
                RunAppHelp();  // what F1 in a file dialog does
                return ScriptedFileDialogs::Run(request);
            }
        } files;
        ScriptedMessageBoxes boxes;
        program.Frame()->SendMessage(WM_COMMAND, ID_CONFIG_BUCKET);
        CNova* bucket = program.Frame()->GetToolWindow(TOOL_BUCKET);
        QVERIFY(bucket);
        bucket->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED));
        QCOMPARE(files.requests.size(), std::size_t{1});
        QCOMPARE(viewer.Shown(kPaintManual), QStringLiteral("files.html"));
        QCOMPARE(GetHelpContext(), kMainHelpContext);

        // The About box's link.
        ShowHelpPage(kAboutHelpPage);
        QCOMPARE(viewer.Shown(kPaintManual), QStringLiteral("about.html"));

        // One window for the program, whatever asked.
        QCOMPARE(viewer.Window(kPaintManual), help);
        QCOMPARE(QApplication::topLevelWidgets().count(help), 1);
    }
};

QTEST_MAIN(PaintHelpTest)
#include "PaintHelp_qtest.moc"
