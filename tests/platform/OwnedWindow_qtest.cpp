#include "platform/mfc/CommandIds.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScreenMetrics.h"

#include <QTest>
#include <QWindow>

namespace {

// A frame that counts the help its keys ask for.
class CountingFrame : public CFrameWnd {
public:
    CountingFrame() {
        MapCommand(ID_HELP, [this] { ++helps; });
    }
    ~CountingFrame() override { DestroyWindow(); }
    int helps = 0;
};

class Popup : public CWnd {
public:
    ~Popup() override { DestroyWindow(); }
    int destroyed = 0;

protected:
    void OnDestroy() override { ++destroyed; }
};

// Writes down its characters and focus changes, and deletes itself once its window has gone.
class KeyPopup : public CWnd {
public:
    explicit KeyPopup(QStringList* log) : m_pLog(log) {}

protected:
    void OnChar(UINT nChar, UINT repeatCount, UINT flags) override {
        *m_pLog << QStringLiteral("char %1").arg(nChar);
        // Other characters go on to the default handling.
        if (nChar != 27) CWnd::OnChar(nChar, repeatCount, flags);
    }
    void OnKillFocus(CWnd* /*newWnd*/) override { *m_pLog << QStringLiteral("kill focus"); }
    void PostNcDestroy() override {
        *m_pLog << QStringLiteral("gone");
        delete this;
    }

private:
    QStringList* m_pLog;
};

}  // namespace

class OwnedWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aPopupWithAParentIsATopLevelWindowAboveIt() {
        CountingFrame frame;
        QVERIFY(frame.LoadFrame(1, 0, nullptr, nullptr));
        frame.MoveWindow({100, 100, 500, 400});
        frame.ShowWindow(SW_SHOWNORMAL);
        Popup owned;
        QVERIFY(owned.Create({}, QStringLiteral("Owned"), WS_POPUP | WS_CAPTION | WS_VISIBLE, {40, 250, 240, 400},
                             &frame, 0));
        QWidget* window = owned.GetWidget();
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowType(), Qt::Tool);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowHandle()->transientParent(), frame.GetWidget()->windowHandle());
        // Placed on the screen, not inside the owner.
        CRect rect;
        owned.GetWindowRect(&rect);
        QCOMPARE(rect, CRect(40, 250, 240, 400));

        // Without a caption it has no frame at all.
        Popup bare;
        QVERIFY(bare.Create({}, {}, WS_POPUP, {0, 0, 50, 50}, &frame, 0));
        QVERIFY(bare.GetWidget()->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(window->windowFlags() & Qt::FramelessWindowHint));
    }

    void itHidesWhileTheOwnerIsMinimisedAndGoesWithIt() {
        CountingFrame frame;
        QVERIFY(frame.LoadFrame(1, 0, nullptr, nullptr));
        frame.ShowWindow(SW_SHOWNORMAL);
        Popup shown;
        Popup hidden;
        QVERIFY(shown.Create({}, {}, WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 80, 60}, &frame, 0));
        QVERIFY(hidden.Create({}, {}, WS_POPUP | WS_CAPTION, {0, 0, 80, 60}, &frame, 0));

        frame.GetWidget()->showMinimized();
        QVERIFY(!shown.IsWindowVisible());
        frame.ShowWindow(SW_SHOWNORMAL);
        QVERIFY(shown.IsWindowVisible());
        // A window the user had closed stays closed.
        QVERIFY(!hidden.IsWindowVisible());

        QPointer<QWidget> widget = shown.GetWidget();
        QVERIFY(frame.DestroyWindow());
        QCOMPARE(shown.destroyed, 1);
        QCOMPARE(hidden.destroyed, 1);
        QVERIFY(!widget->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(widget.isNull());
    }

    void theOwnersKeysReachIt() {
        CountingFrame frame;
        QVERIFY(frame.LoadFrame(1, 0, nullptr, nullptr));
        frame.ShowWindow(SW_SHOWNORMAL);
        Popup owned;
        QVERIFY(owned.Create({}, {}, WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 80, 60}, &frame, 0));
        QWidget* window = owned.GetWidget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(frame.helps, 1);
    }

    // Frameless over exactly one monitor: it takes the focus, and the keys its owner gets while
    // it shows are its own; any other frameless popup leaves the owner its keys.
    void aFramelessPopupOverAMonitorIsItsFullScreenWindow() {
        FixedScreenMetrics metrics;
        metrics.monitors = {{0, 0, 320, 240}};
        ScreenMetrics::Replace(&metrics);
        QStringList log;
        CountingFrame frame;
        QVERIFY(frame.LoadFrame(1, 0, nullptr, nullptr));
        frame.ShowWindow(SW_SHOWNORMAL);
        QWidget* owner = frame.GetWidget();
        auto* small = new KeyPopup(&log);
        QVERIFY(small->Create({}, {}, WS_POPUP | WS_VISIBLE, {0, 0, 320, 239}, &frame, 0));
        owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));
        QTest::keyClick(owner, Qt::Key_Escape);
        QVERIFY(!log.contains(QStringLiteral("char 27")));
        small->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(log, QStringList{"gone"});

        auto* full = new KeyPopup(&log);
        QVERIFY(full->Create({}, {}, WS_POPUP | WS_VISIBLE, {0, 0, 320, 240}, &frame, 0));
        QVERIFY(QTest::qWaitForWindowActive(full->GetWidget()));
        QTest::keyClick(owner, Qt::Key_Escape);
        QTest::keyClick(full->GetWidget(), Qt::Key_A);
        QTest::keyClick(full->GetWidget(), Qt::Key_F1);
        QCOMPARE(frame.helps, 1);
        owner->activateWindow();
        QTRY_COMPARE(log, (QStringList{"gone", "char 27", "char 97", "kill focus"}));

        // The owner goes first: the popup's window goes with it, and it hears of that last.
        QVERIFY(frame.DestroyWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(log.back(), QStringLiteral("gone"));
        ScreenMetrics::Replace(nullptr);
    }
};

QTEST_MAIN(OwnedWindowTest)
#include "OwnedWindow_qtest.moc"
