// swatchPicker's manual on a real desktop, beside the program's one window, which is modal:
// the help window becomes active, opens a topic at one click and closes with the window
// manager's close key, and the program stays.

#include "holder/SwatchPickerApp.h"
#include "holder/SwatchPickerDlg.h"

#include "platform/mfc/AppHelp.h"
#include "tests/support/InstalledHelpViewer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/VirtualDesktopTest.h"

#include <QHelpContentWidget>
#include <QTest>

namespace {

QString Xdotool(const QStringList& arguments) { return VirtualDesktop::Run(QStringLiteral("xdotool"), arguments); }

void ClickAt(QPoint point) {
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
             QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// A contents entry in view for another page than `shown`, and its page.
QModelIndex OtherEntry(QHelpContentWidget* contents, const QString& shown, QString* page) {
    const auto* model = qobject_cast<QHelpContentModel*>(contents->model());
    for (QModelIndex entry = model->index(0, 0); entry.isValid(); entry = contents->indexBelow(entry)) {
        const QHelpContentItem* item = model->contentItemAt(entry);
        if (item && item->url().fileName() != shown) {
            *page = item->url().fileName();
            return entry;
        }
    }
    return {};
}

}  // namespace

class SwatchPickerHelpDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        REQUIRE_VIRTUAL_DESKTOP();
    }

    void theHelpWindowIsUsableAndClosesBesideTheModalWindow() {
        TempEnvironment env;
        env.Set("QUILLON_MACHINE_STORE", QUILLON_STAGE_SHARE "/registry.ini");
        const QString manual = QStringLiteral(QUILLON_STAGE_SHARE "/help/swatchPicker.qhc");
        InstalledHelpViewer viewer;
        CSwatchPickerApp app;
        QCOMPARE(app.ConnectAndRead(0), 0);
        SetAppHelpHandler([&app] { app.WinHelp(); });
        CSwatchPickerDlg dialog;
        app.m_pMainWnd = &dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QVERIFY(QTest::qWaitForWindowActive(widget));
            Xdotool({QStringLiteral("key"), QStringLiteral("F1")});
            QTRY_COMPARE(viewer.Shown(manual), QStringLiteral("window.html"));
            HelpWindow* help = viewer.Window(manual);
            QTRY_VERIFY(help->isActiveWindow());

            auto* contents = help->findChild<QHelpContentWidget*>();
            QVERIFY(contents);
            QTRY_VERIFY(contents->model()->rowCount() > 0);
            QString page;
            const QModelIndex entry = OtherEntry(contents, QStringLiteral("window.html"), &page);
            QVERIFY(entry.isValid());
            ClickAt(contents->viewport()->mapToGlobal(contents->visualRect(entry).center()));
            QTRY_COMPARE(viewer.Shown(manual), page);

            Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
            QTRY_VERIFY(!help->isVisible());
            QTest::qWait(300);
            QVERIFY(widget->isVisible());
        });
        SetAppHelpHandler(nullptr);
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }
};

// The desktop's session bus library keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char* argv[]) { return RunOnVirtualDesktop<SwatchPickerHelpDesktopTest>(argc, argv); }

#include "SwatchPickerHelpDesktop_qtest.moc"
