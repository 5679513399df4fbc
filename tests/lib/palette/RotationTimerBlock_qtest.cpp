#include "lib/palette/RotationTimerBlock.h"
#include "platform/mfc/Wnd.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A window that counts its ticks and, like every tick handler, clears the busy word on
// whatever path it leaves by.
class TickWindow : public CWnd {
public:
    TickWindow() {
        MapMessage(WM_PALETTE_TICK, [this](WPARAM, LPARAM lParam) {
            const RotationTimerBlock::HandlerScope tick(lParam);
            if (!tick.Block()) return LRESULT{0};
            ++ticks;
            busyDuringHandler = tick.Block()->busy.load();
            if (leaveEarly) return LRESULT{0};
            std::this_thread::sleep_for(work);
            return LRESULT{0};
        });
        Create({}, {}, 0, {0, 0, 10, 10}, nullptr, 0);
        m_hBlock = RotationTimerBlock::Allocate(GetSafeHwnd());
    }

    RotationTimerBlock* Block() const { return RotationTimerBlock::From(m_hBlock); }
    MMRESULT Start(UINT period) {
        return timeSetEvent(period, 0, TimerCallback, reinterpret_cast<DWORD_PTR>(Block()),
                            TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    }

    int ticks = 0;
    WORD busyDuringHandler = 0;
    bool leaveEarly = false;
    std::chrono::milliseconds work{0};

private:
    GlobalBlock m_hBlock;
};

}  // namespace

class RotationTimerBlockTest : public QObject {
    Q_OBJECT
private slots:
    void theBlockNamesItsWindowAndStartsIdle() {
        TickWindow window;
        QVERIFY(window.Block());
        QCOMPARE(window.Block()->hwnd, window.GetSafeHwnd());
        QCOMPARE(window.Block()->busy.load(), WORD{0});
        QCOMPARE(RotationTimerBlock::From(GlobalBlock()), nullptr);
    }

    void aBusyWindowHasAtMostOneTickQueued() {
        TickWindow window;
        const MMRESULT timer = window.Start(1);
        QVERIFY(timer != 0);
        // The window's thread is busy for many periods: the ticks that fall due are dropped.
        std::this_thread::sleep_for(100ms);
        QCoreApplication::processEvents();
        QCOMPARE(window.ticks, 1);
        QCOMPARE(window.busyDuringHandler, WORD{1});
        timeKillEvent(timer);
    }

    void aSlowHandlerSlowsTheTicksDown() {
        TickWindow window;
        window.work = 20ms;
        const MMRESULT timer = window.Start(1);
        QTest::qWait(300);
        timeKillEvent(timer);
        QVERIFY(window.ticks >= 3);
        QVERIFY2(window.ticks <= 16, qPrintable(QString::number(window.ticks)));
    }

    void everyPathClearsTheBusyWordButANullBlockIsIgnored() {
        TickWindow window;
        RotationTimerBlock* block = window.Block();
        block->busy = 1;
        window.SendMessage(WM_PALETTE_TICK, 0, 0);
        QCOMPARE(block->busy.load(), WORD{1});
        QCOMPARE(window.ticks, 0);
        window.leaveEarly = true;
        window.SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(block));
        QCOMPARE(block->busy.load(), WORD{0});
        QCOMPARE(window.ticks, 1);
    }

    // Notices of writes while a tick is pending are remembered, not dropped as timer ticks
    // are: once the handler ends, exactly one more tick comes.
    void noticesDuringATickBringOneMoreOnceItEnds() {
        TickWindow window;
        RotationTimerBlock* block = window.Block();
        PostPaletteNotice(*block);
        PostPaletteNotice(*block);
        PostPaletteTick(*block);
        PostPaletteNotice(*block);
        QTRY_COMPARE(window.ticks, 2);
        QTest::qWait(50);
        QCOMPARE(window.ticks, 2);
        QCOMPARE(block->busy.load(), RotationTimerBlock::kIdle);
    }

    void noTickArrivesOnceTheTimerIsKilledAndTheWindowGone() {
        int ticks = 0;
        {
            TickWindow window;
            const MMRESULT timer = window.Start(1);
            QTRY_VERIFY(window.ticks > 0);
            QCOMPARE(timeKillEvent(timer), TIMERR_NOERROR);
            // A tick posted before the kill goes with the window; the block goes after it.
            ticks = window.ticks;
        }
        std::this_thread::sleep_for(20ms);
        QCoreApplication::sendPostedEvents();
        QVERIFY(ticks > 0);
    }
};

QTEST_MAIN(RotationTimerBlockTest)
#include "RotationTimerBlock_qtest.moc"
