// The paint program's About box: the program's icon and texts from its own resources, and
// the link that opens the About topic of the program's manual.

#include "paint/shell/AboutDlg.h"
#include "paint/shell/ShellConstants.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/TempEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class AboutDlgTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheProgramsIconAndItsLinkOpensTheAboutTopic() {
        TempEnvironment environment;
        FixedScreen screen;
        // The recording viewer collects each help request made while it lives, and the final check
        // reads them.
        RecordingHelpViewer viewer;
        // Stores the help file path under the paint program's settings key as the named value.
        QVERIFY(InstallHelpFile(environment, QStringLiteral("Software\\Quillon\\Corvane Paint\\Settings"),
                                QStringLiteral("Corvane_Paint_help_path"), QStringLiteral("/opt/help/corvane_paint.qhc")));
        CAboutDlg about;
        QString caption;
        QImage icon;
        QString link;
        bool hasEmptyText = false;
        // Everything is copied out inside the callback while the dialog runs and is compared after
        // RunModal returns; a QCOMPARE failing inside the callback would return from the callback
        // only.
        RunModal(about, [&](QDialog* dialog) {
            caption = dialog->windowTitle();
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                // Any label holding a pixmap is taken as the icon; if there are several, the last
                // one wins.
                if (!label->pixmap().isNull()) icon = label->pixmap().toImage();
            }
            const CWnd* empty = about.GetDlgItem(1031);
            // True only when item 1031 exists and its text is empty.
            hasEmptyText = empty && empty->GetWindowText().isEmpty();
            auto* button = qobject_cast<QPushButton*>(about.GetDlgItem(CAboutDlg::kLinkId)->GetWidget());
            link = button->text();
            // Clicking the link while the dialog is still open sends the About topic request to
            // the viewer.
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QCOMPARE(caption, QStringLiteral("About Corvane Paint"));
        QVERIFY(hasEmptyText);
        QVERIFY(!link.isEmpty());
        QCOMPARE(viewer.shown, QStringList{QStringLiteral("/opt/help/corvane_paint.qhc about.html")});

        // Icon 128 at the desktop's icon size: the ring of colours round a dark middle.
        QCOMPARE(icon.size(), QSize(32, 32));
        // (16, 3) lies near the top edge, in the ring; (16, 16) is the centre; the corner (0, 0)
        // must be fully transparent.
        const QColor ring = icon.pixelColor(16, 3);
        const QColor middle = icon.pixelColor(16, 16);
        QVERIFY2(ring.alpha() > 200 && ring.hsvSaturation() > 150, qPrintable(ring.name(QColor::HexArgb)));
        QVERIFY2(middle.alpha() > 200, qPrintable(middle.name(QColor::HexArgb)));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(AboutDlgTest)
#include "AboutDlg_qtest.moc"
