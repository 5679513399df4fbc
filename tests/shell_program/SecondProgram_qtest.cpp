// A second program on the shared shell: the shell's application, document, frame and view
// linked with a resource set of its own (tests/shell_program/resources), as Lumimap and
// hue_ramp link them. What it shows comes from its own tables and pictures, and none of the
// paint program's resources are there to be found.

#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/MainFrame.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/WelcomeDlg.h"
#include "platform/mfc/ResourceLoader.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/TempEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr ShellConstants kSampleViewer{L"Sample Viewer", L"Software\\Quillon\\Sample Viewer\\Settings",
                                       L"Sample_Viewer_help_path", 128,
                                       L"Sample Viewer\n\nSampleV\n\n\nSampleviewer.Document\nSampleV Document"};

// The shell's program with the shell's classes, started without the paint program's start-up.
class SampleViewer {
public:
    SampleViewer() {
        app.AddDocTemplate(new CSingleDocTemplate(kSampleViewer.docTemplateId, RUNTIME_CLASS(CCorvane_paintDoc),
                                                  RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCorvane_paintView)));
        started = app.ProcessShellCommand(CCommandLineInfo());
    }
    ~SampleViewer() {
        app.CloseAllDocuments();
        app.ExitInstance();
    }
    SampleViewer(const SampleViewer&) = delete;
    SampleViewer& operator=(const SampleViewer&) = delete;

    QMainWindow* Window() const { return app.m_pMainWnd ? qobject_cast<QMainWindow*>(app.m_pMainWnd->GetWidget()) : nullptr; }

    CCorvane_paintApp app{kSampleViewer};
    BOOL started = FALSE;
};

}  // namespace

class SecondProgramTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsOwnMenuToolbarAndAbout() {
        TempEnvironment environment;
        FixedScreen screen;
        SampleViewer program;
        QVERIFY(program.started);
        QMainWindow* window = program.Window();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled - Sample Viewer"));

        QStringList menus;
        for (const QAction* menu : window->menuBar()->actions()) menus << menu->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&Picture"), QStringLiteral("&Info")}));

        QStringList buttons;
        QToolButton* blank = nullptr;
        for (QToolButton* button : window->findChildren<QToolButton*>()) {
            if (button->objectName().toUInt() == 0) continue;
            buttons << button->objectName();
            if (button->objectName() == QStringLiteral("57600")) blank = button;
        }
        QCOMPARE(buttons, (QStringList{QStringLiteral("57600"), QStringLiteral("57664")}));
        QCOMPARE(blank->toolTip(), QStringLiteral("Blank"));
        // Its own picture table draws the halt sign for 57600, where the paint program draws a page.
        const QColor middle = blank->icon().pixmap(24, 24).toImage().pixelColor(12, 12);
        QVERIFY2(middle.red() > 180 && middle.green() < 100 && middle.blue() < 100, qPrintable(middle.name()));

        QStringList aboutTexts;
        QString aboutCaption;
        QTimer::singleShot(0, [&] {
            QWidget* about = QApplication::activeModalWidget();
            if (!about) return;
            aboutCaption = about->windowTitle();
            for (const QLabel* label : about->findChildren<QLabel*>()) aboutTexts << label->text();
            about->close();
        });
        program.app.OnAppAbout();
        QCOMPARE(aboutCaption, QStringLiteral("About Sample Viewer"));
        QVERIFY(aboutTexts.contains(QStringLiteral("Sample Viewer: a second program on the shell.")));
    }

    void findsNoneOfThePaintProgramsResources() {
        QVERIFY(!ResourceLoader::LoadDialog(CWelcomeDlg::kTemplateId));
        QVERIFY(!ResourceLoader::LoadToolBar(129));
        QVERIFY(ResourceLoader::LoadString(ID_NOVA).isEmpty());
        QVERIFY(!QFile::exists(ResourceLoader::BitmapPath(142)));
        QVERIFY(!QFile::exists(ResourceLoader::ToolBarStripPath(129)));
    }
};

QTEST_MAIN(SecondProgramTest)
#include "SecondProgram_qtest.moc"
