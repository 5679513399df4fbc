/*
 * Builds CDialogBar objects from dialog templates inside a CFrameWnd and checks the results. The
 * tests cover layout in dialog units, refusal of templates it cannot build, routing of spin steps
 * and button commands to the owner frame, update handlers that enable or disable controls, and
 * docking in rows. The frame maps handlers for spins 11 and 12 and for command 31. KeepingBar maps
 * spin 12 itself, so its own handler takes that spin's steps and the frame never sees them. The
 * FixedScreen member lives for every test slot and fixes the base units at 8 x 16.
 */
#include "platform/mfc/DialogBar.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SpinButtonCtrl.h"

#include "tests/support/FixedScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

namespace {

// A frame that takes the steps of spin 11 and refuses those of spin 12 after the first.
class Frame : public CFrameWnd {
public:
    Frame() {
        // Keeps the delta of each step of spin 11, in order.
        MapNotify(UDN_DELTAPOS, 11, [this](NMHDR* header, LRESULT*) {
            deltas.push_back(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
        });
        // A nonzero result refuses the step. The counter rises on every step, so the first step is
        // allowed (1 > 1 is false) and every later one is refused.
        MapNotify(UDN_DELTAPOS, 12, [this](NMHDR*, LRESULT* result) { *result = ++refused > 1; });
        MapCommand(31, [this] { ++commands; });
        // Runs on each UpdateDialogControls and enables or disables control 31 from goEnabled at
        // that moment.
        MapUpdateCommandUI(31, [this](CCmdUI* ui) { ui->Enable(goEnabled ? TRUE : FALSE); });
    }
    std::vector<int> deltas;
    int refused = 0;
    int commands = 0;
    bool goEnabled = true;
};

// A bar that keeps the steps of spin 12 for itself.
class KeepingBar : public CDialogBar {
public:
    KeepingBar() {
        MapNotify(UDN_DELTAPOS, 12, [this](NMHDR*, LRESULT*) { ++kept; });
    }
    int kept = 0;
};

// Finds a spin's arrow button by its arrow type and returns nullptr if there is none. A horizontal
// spin shows left and right arrows.
QToolButton* Arrow(CWnd* spin, Qt::ArrowType type) {
    for (QToolButton* button : spin->GetWidget()->findChildren<QToolButton*>()) {
        if (button->arrowType() == type) return button;
    }
    return nullptr;
}

}  // namespace

class DialogBarTest : public QObject {
    Q_OBJECT
private slots:
    void laysOutItsControlsInDialogUnits() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 600, 400}, nullptr, 0));
        CDialogBar bar;
        // The arguments are the owner frame, dialog template 500, the top-docking style and the
        // bar's own id, 500.
        QVERIFY(bar.Create(&frame, 500, CBRS_TOP, 500));
        // 100 x 20 dialog units at 8 x 16 base units.
        QCOMPARE(bar.GetWidget()->size(), QSize(200, 40));

        CWnd* spin = bar.GetDlgItem(11);
        QVERIFY(dynamic_cast<CSpinButtonCtrl*>(spin));
        CRect rect;
        spin->GetWindowRect(&rect);
        bar.ScreenToClient(&rect);
        // At 2 pixels per dialog unit each way, (8, 4)-(48, 24) is (4, 2)-(24, 12) in dialog
        // units.
        QCOMPARE(rect, CRect(8, 4, 48, 24));
        QVERIFY(Arrow(spin, Qt::LeftArrow) && Arrow(spin, Qt::RightArrow));

        CWnd* box = bar.GetDlgItem(13);
        QVERIFY(box);
        QVERIFY(box->GetWidget()->isHidden());
        QCOMPARE(static_cast<QGroupBox*>(box->GetWidget())->title(), QStringLiteral("Box"));
    }

    void aTemplateItCannotBuildMakesNoBar() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 600, 400}, nullptr, 0));
        CDialogBar unknownKind;
        // The warning must name control 21 and its class "SysListView32". An expected message that
        // never comes fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("control 21 .* \"SysListView32\""));
        QCOMPARE(unknownKind.Create(&frame, 501, CBRS_TOP, 501), FALSE);
        // A failed Create leaves no widget behind.
        QCOMPARE(unknownKind.GetWidget(), nullptr);
        CDialogBar missing;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no dialog 502"));
        QCOMPARE(missing.Create(&frame, 502, CBRS_TOP, 502), FALSE);
    }

    void spinStepsReachTheOwnerUnlessTheBarTakesThem() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 600, 400}, nullptr, 0));
        CDialogBar bar;
        QVERIFY(bar.Create(&frame, 500, CBRS_TOP, 500));
        auto* wrapping = static_cast<CSpinButtonCtrl*>(bar.GetDlgItem(11));
        // The right arrow steps by +1 and the left arrow by -1, and each step is told to the
        // owner.
        QTest::mouseClick(Arrow(wrapping, Qt::RightArrow), Qt::LeftButton);
        QTest::mouseClick(Arrow(wrapping, Qt::LeftArrow), Qt::LeftButton);
        QCOMPARE(frame.deltas, (std::vector<int>{+1, -1}));

        // A wrapping spin never stops at an end of its range.
        frame.deltas.clear();
        // 150 steps down all reach the owner as -1 each, with no stop at the lower end.
        for (int i = 0; i < 150; ++i) wrapping->Step(-1);
        QCOMPARE(frame.deltas, std::vector<int>(150, -1));

        // One that is not wrapping stops at its ends; a refused step leaves the position.
        auto* stopping = static_cast<CSpinButtonCtrl*>(bar.GetDlgItem(12));
        // At the lower end the step is not even offered to the owner, so refused stays 0.
        stopping->Step(-1);
        QCOMPARE(frame.refused, 0);
        // The owner's first answer allows this step (refused becomes 1), and the position moves to
        // 1.
        stopping->Step(+1);
        QCOMPARE(stopping->GetPos32(), 1);
        // refused becomes 2, which is above 1, so the step is refused and the position stays at 1.
        stopping->Step(+1);
        QCOMPARE(frame.refused, 2);
        QCOMPARE(stopping->GetPos32(), 1);

        KeepingBar keeping;
        // Same template 500, with 501 as the bar's id.
        QVERIFY(keeping.Create(&frame, 500, CBRS_TOP, 501));
        static_cast<CSpinButtonCtrl*>(keeping.GetDlgItem(12))->Step(+1);
        QCOMPARE(keeping.kept, 1);
        // The step was taken by the bar's own handler, so the frame's count stays at 2.
        QCOMPARE(frame.refused, 2);
    }

    void buttonCommandsReachTheOwnerAndItsUpdatesEnableThem() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 600, 400}, nullptr, 0));
        CDialogBar bar;
        QVERIFY(bar.Create(&frame, 503, CBRS_TOP, 503));
        static_cast<QAbstractButton*>(bar.GetDlgItem(31)->GetWidget())->click();
        QCOMPARE(frame.commands, 1);

        // Only controls the owner has a command or update handler for are touched.
        frame.goEnabled = false;
        // Control 32 has no command or update handler in the frame, so UpdateDialogControls leaves
        // it as set here.
        bar.GetDlgItem(32)->EnableWindow(FALSE);
        bar.UpdateDialogControls(&frame);
        QCOMPARE(bar.GetDlgItem(31)->IsWindowEnabled(), FALSE);
        QCOMPARE(bar.GetDlgItem(32)->IsWindowEnabled(), FALSE);
        frame.goEnabled = true;
        bar.UpdateDialogControls(&frame);
        QCOMPARE(bar.GetDlgItem(31)->IsWindowEnabled(), TRUE);
    }

    void barsDockInRowsAndJoinTheRowTheyAreDroppedOn() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 900, 400}, nullptr, 0));
        // Docking must be enabled on the frame and on each bar before DockControlBar can place
        // them.
        frame.EnableDocking(CBRS_ALIGN_ANY);
        CDialogBar first;
        CDialogBar second;
        CDialogBar third;
        for (CDialogBar* bar : {&first, &second, &third}) {
            QVERIFY(bar->Create(&frame, 500, CBRS_TOP, 500));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            // With no drop rectangle, each bar goes into a row of its own below the one before.
            frame.DockControlBar(bar);
        }
        frame.RecalcLayout();
        const auto screenRect = [](CWnd* wnd) {
            CRect rect;
            wnd->GetWindowRect(&rect);
            return rect;
        };
        QVERIFY(screenRect(&second).top >= screenRect(&first).bottom);
        QVERIFY(screenRect(&third).top >= screenRect(&second).bottom);

        // Dropped just right of the first bar: into its row, after it.
        CRect beside = screenRect(&first);
        beside.OffsetRect(1, 0);
        // The drop rectangle is one pixel right of the first bar, inside its row, so the third bar
        // joins that row after it.
        frame.DockControlBar(&third, AFX_IDW_DOCKBAR_TOP, &beside);
        frame.RecalcLayout();
        QCOMPARE(screenRect(&third).top, screenRect(&first).top);
        QVERIFY(screenRect(&third).left >= screenRect(&first).right);
        QVERIFY(screenRect(&second).top >= screenRect(&first).bottom);

        // Dropped just left of the first bar: before it.
        CRect before = screenRect(&first);
        before.OffsetRect(-1, 0);
        // One pixel left of the first bar puts the second bar in the same row, before the first.
        frame.DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &before);
        frame.RecalcLayout();
        QCOMPARE(screenRect(&second).top, screenRect(&first).top);
        QVERIFY(screenRect(&second).right <= screenRect(&first).left);
    }

private:
    // Lives for the whole test object, so every slot sees the same fixed screen metrics.
    FixedScreen m_screen;
};

QTEST_MAIN(DialogBarTest)
#include "DialogBar_qtest.moc"
