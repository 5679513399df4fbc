/*
 * Checks the welcome dialog: its caption, its label texts in order and one 55 by 55 picture, then
 * the arrow picture's size at several screen resolutions, and finally that a frame reacting to the
 * welcome message shows the dialog only on the first of three starts. Each check runs the dialog
 * through RunModal, whose callback inspects the live widgets while the dialog is up.
 */
#include "paint/shell/FirstRun.h"
#include "paint/shell/WelcomeDlg.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/Static.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/TempEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// A stand-in for the main frame: its WM_SHOW_WELCOME handler runs the welcome dialog.
class Frame : public CWnd {
public:
    Frame() {
        // The counter is what appearsOnTheFirstRunOnly compares; the empty callback leaves the
        // dialog's widgets untouched.
        MapMessage(WM_SHOW_WELCOME, [this](WPARAM, LPARAM) {
            ++shown;
            CWelcomeDlg dialog;
            RunModal(dialog, [](QDialog*) {});
            return LRESULT{0};
        });
        // A real window is created so that the PostMessage in Start has a target; the destructor
        // destroys it again.
        Create({}, {}, 0, RECT{0, 0, 100, 100}, nullptr, 0);
    }
    ~Frame() override { DestroyWindow(); }
    int shown = 0;
};

// One start of the program as far as the welcome goes: the first-run step, then the message loop.
void Start(Frame& frame) {
    // PostMessage only queues the request, so processEvents is what delivers it to the handler; a
    // start for which TakeFirstRun is false posts nothing.
    if (TakeFirstRun()) frame.PostMessage(WM_SHOW_WELCOME);
    QApplication::processEvents();
}

}  // namespace

class WelcomeDlgTest : public QObject {
    Q_OBJECT
private slots:
    void saysHowToStart() {
        CWelcomeDlg dialog;
        QStringList texts;
        QString caption;
        CSize pencil;
        RunModal(dialog, [&](QDialog* widget) {
            caption = widget->windowTitle();
            // Labels are visited in findChildren order, so the expected list below also fixes
            // their order; labels with empty text, such as picture labels, are skipped.
            for (const QLabel* label : widget->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) texts << label->text();
                // pencil only records that some label carries a 55 by 55 pixmap.
                if (label->pixmap().size() == QSize(55, 55)) pencil = {55, 55};
            }
        });
        QCOMPARE(caption, QStringLiteral("Welcome to Corvane Paint"));
        QCOMPARE(texts, QStringList({"Corvane Paint is about drawing images that flow.",
                                     "Draw something by dragging the mouse in the main window.",
                                     "Repeat. Draw a bunch of scribbles.", "Next, press the right arrow on the toolbar.",
                                     "Experiment. Have Fun!"}));
        QCOMPARE(pencil.cx, 55);
    }

    void theArrowIsLargerFrom144DotsPerInch_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("side");
        // Below 144 dots per inch the arrow stays 31 pixels square, from 144 on it is 48; the rows
        // 143 and 144 pin the threshold.
        QTest::newRow("96") << 96 << 31;
        QTest::newRow("120") << 120 << 31;
        QTest::newRow("143") << 143 << 31;
        QTest::newRow("144") << 144 << 48;
        QTest::newRow("192") << 192 << 48;
    }
    void theArrowIsLargerFrom144DotsPerInch() {
        QFETCH(int, dpi);
        QFETCH(int, side);
        FixedScreenMetrics metrics;
        metrics.logicalDpi = dpi;
        // Replaced before the dialog exists, so everything the dialog does sees this resolution.
        ScreenMetrics::Replace(&metrics);
        CWelcomeDlg dialog;
        QSize arrow;
        QSize shown;
        RunModal(dialog, [&](QDialog*) {
            const auto* picture = dynamic_cast<CStatic*>(dialog.GetDlgItem(CWelcomeDlg::kArrowPicture));
            arrow = QSize(picture->GetBitmap()->GetSize().cx, picture->GetBitmap()->GetSize().cy);
            shown = picture->GetWidget()->size();
        });
        // Restored before the comparisons, because a failing QCOMPARE returns from the slot and
        // would otherwise leave the global metrics pointing at this stack object.
        ScreenMetrics::Replace(nullptr);
        // Both the bitmap and the widget that shows it must have the expected side.
        QCOMPARE(arrow, QSize(side, side));
        QCOMPARE(shown, QSize(side, side));
    }

    void appearsOnTheFirstRunOnly() {
        // A fresh environment, so nothing from earlier runs marks the first Start as a repeat.
        TempEnvironment environment;
        Frame frame;
        Start(frame);
        QCOMPARE(frame.shown, 1);
        // Two more starts in the same environment must not show the dialog again.
        Start(frame);
        Start(frame);
        QCOMPARE(frame.shown, 1);
    }
};

QTEST_MAIN(WelcomeDlgTest)
#include "WelcomeDlg_qtest.moc"
