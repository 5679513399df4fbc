/*
 * Checks the ribbon bar built from the paint dialog template inside a test frame. The first test
 * checks that the colour ribbon takes the placeholder's place at the expected pixel rectangle,
 * hides the placeholder, and draws entry 0 at the left edge and entry 255 at the right. The second
 * drives the spin's arrow buttons; each up-down notice goes through the frame's handler to
 * RotatePalette, and the test checks entry 1's red value and that entry 0 stays put. The third
 * docks three bars with DockBarBeside and checks that they share one row in order.
 */
#include "lib/palette/DockBarBeside.h"
#include "lib/palette/RibbonBar.h"
#include "platform/mfc/FrameWnd.h"

#include "tests/support/FixedScreen.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

// Rotates the ribbon by each spin step, as the frames do.
class Frame : public CFrameWnd {
public:
    // Routes the spin control's UDN_DELTAPOS notice to the ribbon, rotating by the notice's iDelta
    // and then invalidating so the ribbon repaints with the rotated palette.
    Frame() {
        MapNotify(UDN_DELTAPOS, IDC_RIBBON_SPIN, [this](NMHDR* header, LRESULT*) {
            bar.m_ribbon.RotatePalette(reinterpret_cast<NMUPDOWN*>(header)->iDelta, false);
            bar.m_ribbon.Invalidate(TRUE);
        });
    }
    CRibbonBar bar;
};

// Returns the window's rectangle in screen coordinates, so rectangles of different bars can be
// compared.
CRect ScreenRect(CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

}  // namespace

class RibbonBarTest : public QObject {
    Q_OBJECT
private slots:
    void theRibbonCoversThePlaceholder() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 900, 300}, nullptr, 0));
        QVERIFY(frame.bar.Create(&frame, IDD_RIBBON_BAR_PAINT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_PAINT));
        CColorRibbon& ribbon = frame.bar.m_ribbon;
        QCOMPARE(frame.bar.GetDlgItem(IDC_COLOR_RIBBON), &ribbon);
        // 172 x 13 dialog units at (50, 4), at 8 x 16 base units; the border takes a pixel each side.
        CRect rect = ScreenRect(&ribbon);
        // Dialog units become pixels as x*8/4 and y*16/8, so 50 becomes 100, 4 becomes 8, 172
        // becomes 344 (ending at 444) and 13 becomes 26 (ending at 34).
        frame.bar.ScreenToClient(&rect);
        QCOMPARE(rect, CRect(100, 8, 444, 34));
        CRect client;
        ribbon.GetClientRect(&client);
        // 342 x 24 is the 344 x 26 window less one border pixel on each side.
        QCOMPARE(client, CRect(0, 0, 342, 24));
        QVERIFY(frame.bar.GetDlgItem(IDC_RIBBON_PLACEHOLDER)->GetWidget()->isHidden());

        // Horizontal: entry 0 on the left, entry 255 on the right.
        const QImage image = ribbon.GetWidget()->grab().toImage();
        // The grab includes the border, so x = 1 is the first client column and x = 342 is the
        // last one.
        QCOMPARE(image.pixel(1, 12), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(342, 12), qRgb(255, 255, 255));
    }

    void theSpinRotatesOneEntryPerStepAndWraps() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 900, 300}, nullptr, 0));
        // Set before Create, and checked at the end, where entry 0 must still be 0 after every
        // rotation.
        frame.bar.m_ribbon.m_bFixEntry0 = 1;
        QVERIFY(frame.bar.Create(&frame, IDD_RIBBON_BAR_PAINT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_PAINT));
        QToolButton* right = nullptr;
        QToolButton* left = nullptr;
        // Any button whose arrow is not a right arrow is taken as the left one.
        for (QToolButton* button : frame.bar.GetDlgItem(IDC_RIBBON_SPIN)->GetWidget()->findChildren<QToolButton*>()) {
            (button->arrowType() == Qt::RightArrow ? right : left) = button;
        }
        QVERIFY(right && left);
        const auto entry1 = [&] { return int{frame.bar.m_ribbon.GetLogPalette().palPalEntry[1].peRed}; };

        QTest::mouseClick(right, Qt::LeftButton);
        // One right step moves red 2 into entry 1; two left steps then go 2 to 1 and wrap to 255,
        // because only entries 1 to 255 rotate.
        QCOMPARE(entry1(), 2);
        QTest::mouseClick(left, Qt::LeftButton);
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(entry1(), 255);
        // Past the spin's range the steps go on; entry 0 never moves.
        for (int i = 0; i < 300; ++i) QTest::mouseClick(right, Qt::LeftButton);
        // From 255, the first right step wraps to 1 and the other 299 add 299 mod 255 = 44, giving
        // 45.
        QCOMPARE(entry1(), 1 + (299 % 255));
        QCOMPARE(frame.bar.m_ribbon.GetLogPalette().palPalEntry[0].peRed, BYTE{0});
    }

    void theBarsShareTheToolbarsRow() {
        Frame frame;
        QVERIFY(frame.Create({}, {}, 0, {0, 0, 1400, 300}, nullptr, 0));
        frame.EnableDocking(CBRS_ALIGN_ANY);
        CRibbonBar toolbar;
        CRibbonBar undo;
        for (CRibbonBar* bar : {&toolbar, &frame.bar, &undo}) {
            QVERIFY(bar->Create(&frame, IDD_RIBBON_BAR_PAINT, CBRS_TOP | CBRS_GRIPPER, IDD_RIBBON_BAR_PAINT));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            frame.DockControlBar(bar);
        }
        // Places frame.bar to the right of toolbar, then undo to the right of frame.bar;
        // RecalcLayout has to run before the rectangles are read.
        DockBarBeside(&frame, &frame.bar, &toolbar);
        DockBarBeside(&frame, &undo, &frame.bar);
        frame.RecalcLayout();
        QCOMPARE(ScreenRect(&frame.bar).top, ScreenRect(&toolbar).top);
        QCOMPARE(ScreenRect(&undo).top, ScreenRect(&toolbar).top);
        // Uses >= rather than == so that gaps between the bars are allowed.
        QVERIFY(ScreenRect(&frame.bar).left >= ScreenRect(&toolbar).right);
        QVERIFY(ScreenRect(&undo).left >= ScreenRect(&frame.bar).right);
    }

private:
    FixedScreen m_screen;
};

QTEST_MAIN(RibbonBarTest)
#include "RibbonBar_qtest.moc"
