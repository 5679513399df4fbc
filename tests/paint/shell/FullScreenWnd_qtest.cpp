// The full-screen window in the running program: opened and closed by F11, Esc and the loss of
// the focus, on the monitor the frame is on, drawing with the tools at the right picture point
// and taking the palette ticks from the view while it is open.

#include "tests/paint/shell/PaintProgram.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/PaintSettings.h"
#include "tests/support/SendMouse.h"

#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/FullScreenWnd.h"
#include "paint/shell/PaintMessages.h"
#include "paint/tools/NovaDib.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/SliderCtrl.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <optional>

namespace {

constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 120;

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

}  // namespace

class FullScreenWndTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_env.emplace();
        m_metrics = FixedScreenMetrics();
        m_metrics.dialogBaseUnits = {8, 16};
        m_metrics.monitors = {{0, 0, 640, 480}};
        ScreenMetrics::Replace(&m_metrics);
        Store(L"AlreadyRanOnceFlag", 1);
        Store(L"bFileNewImageIsFullscreen", 0);
        Store(L"FileNewImageWidth", kPictureWidth);
        Store(L"FileNewImageHeight", kPictureHeight);
        Store(L"MaximizedFlag", 0);
    }
    void cleanup() {
        ScreenMetrics::Replace(nullptr);
        m_env.reset();
    }

    void f11OpensItAndF11EscOrTheLossOfTheFocusCloseIt_data() {
        QTest::addColumn<int>("closer");
        QTest::newRow("F11 again") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("another window activated") << 2;
        // The desktop may never give the window the focus: the keys then reach the frame.
        QTest::newRow("Esc in the main window") << 3;
    }
    void f11OpensItAndF11EscOrTheLossOfTheFocusCloseIt() {
        QFETCH(int, closer);
        ScriptedMessageBoxes boxes;
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        QWidget* main = frame->GetWidget();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        frame->GetPaintView()->m_nVertices = 2;

        QTest::keyClick(main, Qt::Key_F11);
        CFullScreenWnd* fullScreen = CFullScreenWnd::GetOpen();
        QVERIFY(fullScreen);
        QWidget* window = fullScreen->GetWidget();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->geometry(), QRect(0, 0, 640, 480));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The view's pending corners are dropped.
        QCOMPARE(frame->GetPaintView()->m_nVertices, 0U);
        // It draws through the document's palette, which it realises when asked.
        QCOMPARE(fullScreen->SendMessage(WM_QUERYNEWPALETTE), LRESULT{TRUE});

        PaintCounter view(frame->GetActiveView()->GetWidget());
        const std::function<void()> closers[] = {
            [&] { QTest::keyClick(window, Qt::Key_F11); },
            [&] { QTest::keyClick(window, Qt::Key_Escape); },
            [&] { main->activateWindow(); },
            [&] { QTest::keyClick(frame->GetActiveView()->GetWidget(), Qt::Key_Escape); },
        };
        closers[closer]();
        QTRY_VERIFY(!CFullScreenWnd::GetOpen());
        // The view shows the picture again.
        QTRY_VERIFY(view.paints > 0);

        // The next F11 opens a fresh window.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        frame->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QVERIFY(CFullScreenWnd::GetOpen());
        QVERIFY(CFullScreenWnd::GetOpen()->GetWidget()->isVisible());
    }

    // A tool in the full-screen window may have to tell the user something: its box takes the
    // focus without closing the window under the tool.
    void aModalBoxOfTheProgramDoesNotCloseIt() {
        ScriptedMessageBoxes boxes;
        Program program;
        program.StopPaletteTimer();
        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QVERIFY(QTest::qWaitForWindowActive(CFullScreenWnd::GetOpen()->GetWidget()));
        QDialog box(program.Frame()->GetWidget());
        box.setModal(true);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTest::qWait(50);
        QVERIFY(CFullScreenWnd::GetOpen());
    }

    // The monitor nearest the frame's centre; a centre off every monitor takes the closest.
    void itCoversTheMonitorTheFrameIsOn_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("primary") << QRect(100, 100, 400, 300) << QRect(0, 0, 640, 480);
        QTest::newRow("mostly on the second") << QRect(500, 50, 500, 300) << QRect(640, 0, 800, 600);
        QTest::newRow("below the second") << QRect(700, 700, 300, 200) << QRect(640, 0, 800, 600);
    }
    void itCoversTheMonitorTheFrameIsOn() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        m_metrics.monitors = {{0, 0, 640, 480}, {640, 0, 1440, 600}};
        m_metrics.virtualScreen = {0, 0, 1440, 900};
        ScriptedMessageBoxes boxes;
        Program program;
        program.StopPaletteTimer();
        program.Frame()->MoveWindow({frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1});
        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QVERIFY(CFullScreenWnd::GetOpen());
        RECT covered{};
        CFullScreenWnd::GetOpen()->GetWindowRect(&covered);
        QCOMPARE(ToQRect(covered), expected);
    }

    // The picture centred, grey on all four sides; a stamp lands at the picture point under the
    // pointer, and one undo takes it away again.
    void aStampDrawnFullScreenLandsOnThePictureAndUndoRemovesIt() {
        ScriptedMessageBoxes boxes;
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        CDib8Bit& image = *document->m_pImage;
        frame->SendMessage(WM_COMMAND, ID_NOVA);
        const CNovaDib* stamp = frame->GetCurrentStamp();
        QVERIFY(stamp);
        frame->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QWidget* window = CFullScreenWnd::GetOpen()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const QImage shown = window->grab().toImage();
        const QPoint origin((640 - kPictureWidth) / 2, (480 - kPictureHeight) / 2);
        const QRgb grey = qRgb(192, 192, 192);
        for (const QPoint margin : {QPoint(origin.x() - 1, 240), QPoint(origin.x() + kPictureWidth, 240),
                                    QPoint(320, origin.y() - 1), QPoint(320, origin.y() + kPictureHeight)}) {
            QCOMPARE(shown.pixel(margin) | 0xFF000000U, grey);
        }
        QVERIFY((shown.pixel(origin) | 0xFF000000U) != grey);

        const QPoint target(60, 40);
        Drag(window, origin + QPoint(10, 10), {origin + target});
        const CSize size = stamp->GetSize();
        const BYTE centre = *stamp->GetPixelAddress(size.cx / 2, size.cy - 1 - size.cy / 2);
        QVERIFY(centre != stamp->TransparentValue());
        QCOMPARE(*image.GetPixelAddress(target.x(), kPictureHeight - 1 - target.y()), centre);
        QCOMPARE(document->m_pUndo->GetCount(), 2U);

        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        QCOMPARE(*image.GetPixelAddress(target.x(), kPictureHeight - 1 - target.y()), BYTE{0});
        QCOMPARE(document->m_nUndoPos, 0U);
    }

    void whileItIsOpenTicksAndTheUndoBarRepaintItAndNotTheView() {
        ScriptedMessageBoxes boxes;
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        QVERIFY(QTest::qWaitForWindowExposed(frame->GetWidget()));
        frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_FORWARD);
        frame->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QWidget* window = CFullScreenWnd::GetOpen()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        PaintCounter view(frame->GetActiveView()->GetWidget());
        PaintCounter fullScreen(window);

        RotationTimerBlock block;
        frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
        QCOMPARE(view.paints, 0);
        QVERIFY(fullScreen.paints > 0);
        // The tick's colours are on the screen: index 0 of the new picture is the background.
        const LOGPALETTE palette = program.DocumentPalette();
        const QPoint origin((640 - kPictureWidth) / 2, (480 - kPictureHeight) / 2);
        const PALETTEENTRY& background = palette.palPalEntry[0];
        QCOMPARE(window->grab().toImage().pixel(origin) | 0xFF000000U,
                 qRgb(background.peRed, background.peGreen, background.peBlue));

        // Two states, then the undo bar's track bar moved to the first.
        Drag(window, origin + QPoint(5, 5), {origin + QPoint(30, 30)});
        QCOMPARE(program.Document()->m_nUndoPos, 1U);
        frame->UpdateCmdUI();
        QCoreApplication::processEvents();
        view.paints = 0;
        fullScreen.paints = 0;
        frame->SendMessage(WM_HSCROLL, TB_TOP, reinterpret_cast<LPARAM>(frame->m_wndUndoBar.GetTrackBar()->GetSafeHwnd()));
        QCoreApplication::processEvents();
        QCOMPARE(program.Document()->m_nUndoPos, 0U);
        QCOMPARE(view.paints, 0);
        QVERIFY(fullScreen.paints > 0);

        // Closed, the ticks go to the view again.
        frame->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QTRY_VERIFY(!CFullScreenWnd::GetOpen());
        QCoreApplication::processEvents();
        view.paints = 0;
        frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
        QVERIFY(view.paints > 0);
    }

    // Ending the program with the window open: the window goes after the main window without
    // reaching back into it (the sanitizer sees any use of the frame that has gone).
    void theProgramEndsWithTheWindowOpen() {
        ScriptedMessageBoxes boxes;
        {
            Program program;
            program.StopPaletteTimer();
            program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
            QVERIFY(CFullScreenWnd::GetOpen());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!CFullScreenWnd::GetOpen());
    }

private:
    std::optional<TempEnvironment> m_env;
    FixedScreenMetrics m_metrics;
};

QTEST_MAIN(FullScreenWndTest)
#include "FullScreenWnd_qtest.moc"
