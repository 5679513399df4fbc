/*
 * Tests CWnd on top of Qt widgets through Probe, a CWnd subclass that writes each handler call
 * into its log as a short line. The tests create real windows, drive them with messages, mouse
 * drags, activation, invalidation and destruction, and then compare the logs. Several checks wait
 * with QTRY_* or window-state waits because activation and some paints arrive only through the
 * event loop.
 */
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/Wnd.h"

#include "tests/support/SendMouse.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

// The message is private to these tests. Its handler returns wParam + 1, so SendMessage(WM_PROBE,
// 4, 5) giving 5 proves that the handler ran.
constexpr UINT WM_PROBE = WM_USER + 9;

// Writes down every handler call.
class Probe : public CWnd {
public:
    Probe() {
        MapMessage(WM_PROBE, [this](WPARAM wParam, LPARAM lParam) {
            log << QStringLiteral("message %1 %2").arg(wParam).arg(lParam);
            onThread = QThread::currentThread();
            return static_cast<LRESULT>(wParam + 1);
        });
    }
    ~Probe() override { DestroyWindow(); }

    QStringList log;
    // The handler sets this to the thread it ran on. A test resets it to nullptr before waiting
    // for a posted message.
    QThread* onThread = nullptr;

protected:
    int OnCreate(CREATESTRUCT* cs) override {
        log << QStringLiteral("create %1x%2 %3").arg(cs->cx).arg(cs->cy).arg(cs->lpszName);
        return 0;
    }
    // The control ID is logged so that parent and child entries can be told apart, for example
    // "destroy 1" and "destroy 2".
    void OnDestroy() override { log << QStringLiteral("destroy %1").arg(GetDlgCtrlID()); }
    BOOL OnEraseBkgnd(CDC* dc) override {
        log << QStringLiteral("erase");
        return CWnd::OnEraseBkgnd(dc);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        log << QStringLiteral("paint");
    }
    void OnLButtonDown(UINT flags, CPoint point) override { Mouse("down", flags, point); }
    void OnMouseMove(UINT flags, CPoint point) override { Mouse("move", flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override { Mouse("up", flags, point); }
    BOOL OnQueryNewPalette() override {
        log << QStringLiteral("query new palette %1").arg(GetDlgCtrlID());
        return TRUE;
    }

private:
    void Mouse(const char* what, UINT flags, CPoint point) {
        log << QStringLiteral("%1 %2,%3 %4").arg(what).arg(point.x).arg(point.y).arg(flags);
    }
};

}  // namespace

class WndTest : public QObject {
    Q_OBJECT
private slots:
    void createsAChildAndFindsItById() {
        Probe parent;
        QVERIFY(parent.Create({}, QStringLiteral("top"), WS_VISIBLE, {0, 0, 200, 100}, nullptr, 0));
        Probe child;
        QVERIFY(child.Create({}, QStringLiteral("child"), WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 20, 60, 50}, &parent, 7));
        // The rectangle is left, top, right, bottom, so {10, 20, 60, 50} reaches OnCreate as cx 50
        // and cy 30.
        QCOMPARE(child.log.first(), QStringLiteral("create 50x30 child"));
        QCOMPARE(parent.GetDlgItem(7), &child);
        QCOMPARE(parent.GetDlgItem(8), nullptr);

        // The border takes a pixel on each side of the client area.
        CRect client;
        child.GetClientRect(&client);
        // With WS_BORDER the 50 x 30 window keeps a 48 x 28 client area.
        QCOMPARE(client, CRect(0, 0, 48, 28));
        CRect window;
        child.GetWindowRect(&window);
        // GetWindowRect gives screen coordinates. Mapping them into the parent's client area gets
        // back the rectangle passed to Create.
        parent.ScreenToClient(&window);
        QCOMPARE(window, CRect(10, 20, 60, 50));
    }

    void mouseHandlersGetClientPointsAndKeys() {
        Probe wnd;
        QVERIFY(wnd.Create({}, {}, WS_BORDER, {0, 0, 50, 50}, nullptr, 0));
        wnd.log.clear();
        // Widget point 5,6 reaches the handler as client point 4,5 because of the one-pixel
        // border. The flags are 1 (MK_LBUTTON) while the button is held and 0 on release.
        Drag(wnd.GetWidget(), {5, 6}, {{9, 6}});
        QCOMPARE(wnd.log, (QStringList{"down 4,5 1", "move 8,5 1", "up 8,5 0"}));
    }

    void postedMessagesRunOnTheWindowsThread() {
        Probe wnd;
        QVERIFY(wnd.Create({}, {}, 0, {0, 0, 10, 10}, nullptr, 0));
        QCOMPARE(wnd.SendMessage(WM_PROBE, 4, 5), LRESULT{5});
        HWND hwnd = wnd.GetSafeHwnd();
        // The thread is joined before the wait, so the message is already queued. QTRY_COMPARE
        // then runs the event loop until the handler has run on the test's thread.
        std::thread([hwnd] { PostMessageW(hwnd, WM_PROBE, 1, 2); }).join();
        wnd.onThread = nullptr;
        QTRY_COMPARE(wnd.onThread, QThread::currentThread());
        QCOMPARE(wnd.log.last(), QStringLiteral("message 1 2"));
        QCOMPARE(PostMessageW(nullptr, WM_PROBE, 0, 0), FALSE);
    }

    // The system asks the window being activated, not its children, to realise its palette.
    void activationAsksTheTopLevelWindowToRealiseItsPalette() {
        Probe top;
        QVERIFY(top.Create({}, QStringLiteral("top"), WS_VISIBLE, {0, 0, 200, 100}, nullptr, 0));
        Probe child;
        QVERIFY(child.Create({}, {}, WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, &top, 7));
        top.log.clear();
        child.log.clear();
        top.GetWidget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top.GetWidget()));
        // The top window was created with ID 0, so its palette query logs "query new palette 0".
        // The child's query would log ID 7.
        QTRY_COMPARE(top.log.count(QStringLiteral("query new palette 0")), 1);
        QVERIFY(!child.log.contains(QStringLiteral("query new palette 7")));
        QCOMPARE(top.SendMessage(WM_QUERYNEWPALETTE), LRESULT{TRUE});
    }

    void erasesOnlyWhenAsked() {
        Probe wnd;
        QVERIFY(wnd.Create({}, {}, WS_VISIBLE, {0, 0, 40, 40}, nullptr, 0));
        // Waiting until the window is exposed lets the first forced paint actually come.
        QVERIFY(QTest::qWaitForWindowExposed(wnd.GetWidget()));
        wnd.Invalidate(TRUE);
        wnd.UpdateWindow();
        QTRY_VERIFY(wnd.log.contains(QStringLiteral("paint")));
        wnd.log.clear();
        wnd.Invalidate(FALSE);
        wnd.UpdateWindow();
        // Compared at once: UpdateWindow has delivered the paint by the time it returns.
        // Invalidate(FALSE) brings no erase.
        QCOMPARE(wnd.log, QStringList{"paint"});
        wnd.log.clear();
        const RECT part{0, 0, 5, 5};
        // Erasing is asked for again, and a 5 x 5 part is enough to bring "erase" before "paint".
        wnd.InvalidateRect(&part, TRUE);
        wnd.UpdateWindow();
        QCOMPARE(wnd.log, (QStringList{"erase", "paint"}));
    }

    void destroyingTellsTheWindowThenItsChildren() {
        Probe parent;
        Probe child;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 100, 100}, nullptr, 1));
        QVERIFY(child.Create({}, {}, WS_CHILD, {0, 0, 10, 10}, &parent, 2));
        parent.log.clear();
        child.log.clear();
        QVERIFY(parent.DestroyWindow());
        QCOMPARE(parent.log, QStringList{"destroy 1"});
        QCOMPARE(child.log, QStringList{"destroy 2"});
        QCOMPARE(parent.GetWidget(), nullptr);
        QCOMPARE(child.GetWidget(), nullptr);
        // Once destroyed, the window has no widget left, so a second DestroyWindow returns FALSE.
        QCOMPARE(parent.DestroyWindow(), FALSE);
        // Delivering the deferred deletes must not call the child's OnDestroy a second time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(child.log.size(), 1);
    }
};

QTEST_MAIN(WndTest)
#include "Wnd_qtest.moc"
