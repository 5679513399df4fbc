/*
 * Tests the palette period dialog, whose scroll bar runs from 30 to 150 ms and restarts the
 * frame's palette timer at each new position. FakeTimer records every restart and takes the new
 * period on, so the tests can check the sequence of restarts, that Cancel or Esc restores the
 * opening period, and that OK stores the setting only when the period changed. Further tests open
 * the dialog with no timer, run it through the frame's own command, and press its help button.
 * This class has no cleanup slot, so tests that open the dialog set the main help context back
 * themselves.
 */
#include "tests/paint/shell/PaintProgram.h"
#include "tests/support/PaintSettings.h"

#include "paint/shell/PaintMessages.h"
#include "paint/shell/PeriodDlg.h"
#include "paint/shell/ShellHelp.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/TempEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// The main frame's timer as the dialog sees it: the period it runs at, and every restart.
class FakeTimer : public PaletteTimerControl {
public:
    explicit FakeTimer(UINT period) : m_nPeriod(period) {}
    UINT GetFramePeriodMs() const override { return m_nPeriod; }
    // Takes the new period on, so GetFramePeriodMs afterwards reports the last restart; it always
    // reports success with 0.
    int RestartPaletteTimer(UINT periodMs) override {
        restarts << static_cast<int>(periodMs);
        m_nPeriod = periodMs;
        return 0;
    }
    QList<int> restarts;

private:
    UINT m_nPeriod;
};

// nullopt means the dialog never wrote the period setting.
std::optional<DWORD> StoredPeriod() { return Setting(L"PaletteRotationFramePeriodMs"); }

// Assumes the period control is a QScrollBar; otherwise the cast yields null.
QScrollBar* PeriodBar(CDialog& dialog) {
    return qobject_cast<QScrollBar*>(dialog.GetDlgItem(CPeriodDlg::kPeriodBar)->GetWidget());
}

QString Text(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->GetWindowText(); }

void Click(CDialog& dialog, int id) { qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)->GetWidget())->click(); }

}  // namespace

class PeriodDlgTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFramesPeriod() {
        FakeTimer timer(60);
        CPeriodDlg dialog(&timer);
        RunModal(dialog, [&](QDialog*) {
            QCOMPARE(PeriodBar(dialog)->value(), 60);
            QCOMPARE(Text(dialog, CPeriodDlg::kPeriodText), QStringLiteral("60 milliseconds"));
            QCOMPARE(Text(dialog, CPeriodDlg::kMinText), QStringLiteral("Min=30"));
            QCOMPARE(Text(dialog, CPeriodDlg::kMaxText), QStringLiteral("Max=150"));
            QCOMPARE(GetHelpContext(), CPeriodDlg::kHelpContext);
        });
        // Opening the dialog restarts nothing.
        QVERIFY(timer.restarts.isEmpty());
        // Restores the help context that opening the dialog changed.
        SetHelpContext(kMainHelpContext);
    }

    void everyNewPositionRestartsTheTimerAtOnce() {
        // Traced: 145 plus a page is held at 150, a second page step at the end restarts nothing,
        // a single step gives 149, then Minimum gives 30, and a page step down at 30 restarts
        // nothing.
        FakeTimer timer(145);
        CPeriodDlg dialog(&timer);
        RunModal(dialog, [&](QDialog*) {
            QScrollBar* bar = PeriodBar(dialog);
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // 145 -> 150, not 155
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // at the end: nothing
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);  // at the start: nothing
            QCOMPARE(Text(dialog, CPeriodDlg::kPeriodText), QStringLiteral("30 milliseconds"));
            QCOMPARE(dialog.m_nPeriodMs, 30);
        });
        // The last restart is the closing Cancel's, back to the opening period.
        QCOMPARE(timer.restarts, QList<int>({150, 149, 30, 145}));
    }

    void cancelPutsTheOpeningPeriodBackAndStoresNothing_data() {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("escape");
        QTest::newRow("moved, Cancel button") << true << false;
        QTest::newRow("moved, Esc") << true << true;
        QTest::newRow("not moved") << false << false;
    }
    void cancelPutsTheOpeningPeriodBackAndStoresNothing() {
        QFETCH(bool, moved);
        QFETCH(bool, escape);
        TempEnvironment environment;
        FakeTimer timer(60);
        CPeriodDlg dialog(&timer);
        const INT_PTR result = RunModal(dialog, [&](QDialog* widget) {
            // A page step from 60 gives 70, which restarts the timer once before Cancel restores
            // 60.
            if (moved) PeriodBar(dialog)->triggerAction(QAbstractSlider::SliderPageStepAdd);
            if (escape) {
                QTest::keyClick(widget, Qt::Key_Escape);
            } else {
                Click(dialog, IDCANCEL);
            }
        });
        QCOMPARE(result, INT_PTR{IDCANCEL});
        QCOMPARE(timer.GetFramePeriodMs(), 60u);
        // Cancel restarts only when the period moved; unmoved, the list stays empty.
        QCOMPARE(timer.restarts, moved ? QList<int>({70, 60}) : QList<int>());
        QCOMPARE(StoredPeriod(), std::nullopt);
    }

    void okStoresThePeriodOnlyWhenItChanged_data() {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<std::optional<DWORD>>("stored");
        QTest::newRow("unchanged") << QList<int>() << std::optional<DWORD>();
        // Going 60 to 70 and back to 60 restarts twice but ends on the opening period, so OK
        // stores nothing.
        QTest::newRow("away and back")
            << QList<int>({QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub})
            << std::optional<DWORD>();
        // A single step down from 60 gives 59, which differs from the opening period and so is
        // stored.
        QTest::newRow("changed") << QList<int>({QAbstractSlider::SliderSingleStepSub}) << std::optional<DWORD>(59);
    }
    void okStoresThePeriodOnlyWhenItChanged() {
        QFETCH(QList<int>, actions);
        QFETCH(std::optional<DWORD>, stored);
        TempEnvironment environment;
        FakeTimer timer(60);
        // The lambda ends the dialog's lifetime before the checks below.
        const INT_PTR result = [&] {
            CPeriodDlg dialog(&timer);
            return RunModal(dialog, [&](QDialog*) {
                for (const int action : actions) {
                    PeriodBar(dialog)->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
                }
                Click(dialog, IDOK);
            });
        }();
        QCOMPARE(result, INT_PTR{IDOK});
        QCOMPARE(StoredPeriod(), stored);
        // Every action in these rows moves the bar, so each one accounts for exactly one restart.
        QCOMPARE(timer.restarts.size(), actions.size());  // OK itself restarts nothing
    }

    void withoutAMainFrameItShowsItsOwnPeriodAndChangesNothingOutside() {
        TempEnvironment environment;
        // With no timer, the bar opens at 150 and OK leaves the stored setting alone.
        CPeriodDlg dialog(nullptr);
        RunModal(dialog, [&](QDialog*) {
            QCOMPARE(PeriodBar(dialog)->value(), 150);
            PeriodBar(dialog)->triggerAction(QAbstractSlider::SliderPageStepSub);
            QCOMPARE(Text(dialog, CPeriodDlg::kPeriodText), QStringLiteral("140 milliseconds"));
            Click(dialog, IDOK);
        });
        QCOMPARE(StoredPeriod(), std::nullopt);
    }

    void theFramesCommandRunsTheDialogOnTheFramesTimer_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK keeps and stores the new period") << true;
        QTest::newRow("Cancel puts the old one back") << false;
    }
    void theFramesCommandRunsTheDialogOnTheFramesTimer() {
        QFETCH(bool, ok);
        TempEnvironment environment;
        StoreQuickStart();
        // The frame reads this stored period when it starts, which gives 80.
        Store(L"PaletteRotationFramePeriodMs", 80);
        Program program;
        CMainFrame* frame = program.Frame();
        QCOMPARE(frame->m_nFramePeriodMs, 80u);
        // Runs inside the command's modal loop and finds the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* widget = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(widget);
            auto* bar = widget->findChild<QScrollBar*>();
            QCOMPARE(bar->value(), 80);
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            // The frame's timer runs at the new period while the dialog is open.
            QCOMPARE(frame->m_nFramePeriodMs, 90u);
            QVERIFY(frame->m_nTimerId != 0);
            // Return accepts the dialog like OK, and Esc cancels it.
            QTest::keyClick(widget, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        frame->SendMessage(WM_COMMAND, ID_FRAME_PERIOD);
        QCOMPARE(GetHelpContext(), kMainHelpContext);
        QCOMPARE(frame->m_nFramePeriodMs, ok ? 90u : 80u);
        QVERIFY(frame->m_nTimerId != 0);
        // On Cancel the setting still holds the 80 stored before the program started.
        QCOMPARE(Setting(L"PaletteRotationFramePeriodMs"), std::optional<DWORD>(ok ? 90 : 80));
    }

    void theHelpButtonOpensItsContextWhenTheInstallationNamesAHelpFile() {
        TempEnvironment environment;
        RecordingHelpViewer viewer;
        const auto pressHelp = [] {
            CPeriodDlg dialog(nullptr);
            RunModal(dialog, [&](QDialog*) { Click(dialog, IDHELP); });
        };
        // No help path is configured yet, so pressing Help opens nothing.
        pressHelp();
        QVERIFY(viewer.shown.isEmpty());
        {
            RegistryStore machine(environment.MachineStore(), RegistryStore::Access::ReadWrite);
            QCOMPARE(machine.Set("Software\\Quillon\\Corvane Paint\\Settings", "Corvane_Paint_help_path",
                                 QStringLiteral("/opt/help/corvane.chm")),
                     ERROR_SUCCESS);
        }
        pressHelp();
        SetHelpContext(kMainHelpContext);
        // The viewer records the configured file followed by the dialog's help context.
        QCOMPARE(viewer.shown, QStringList({"/opt/help/corvane.chm 1009"}));
    }
};

QTEST_MAIN(PeriodDlgTest)
#include "PeriodDlg_qtest.moc"
