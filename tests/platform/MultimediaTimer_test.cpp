/*
 * Tests the multimedia timer calls. Bad arguments are refused, and periods within the device caps
 * are taken. A synchronous kill waits for a running callback. A callback may kill its own timer. A
 * paused timer stays quiet until resumed and then fires at once. Each timer shares a Probe with
 * the test through its user pointer. Record marks the probe running, sleeps for work so that a
 * kill can arrive mid-call, counts the call, and may kill the timer whose id was left in
 * killFromInside. WaitFor polls for a condition.
 */
#include "platform/win/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Probe {
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    std::chrono::milliseconds work{0};
    // Holds a timer id for a callback to kill, or 0 for none.
    std::atomic<MMRESULT> killFromInside{0};
};

void Record(UINT /*id*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* probe = reinterpret_cast<Probe*>(user);
    // running is set before the sleep and cleared after the count, so the test can tell when a
    // call is in progress.
    probe->running = true;
    std::this_thread::sleep_for(probe->work);
    ++probe->calls;
    // exchange(0) means only one callback kills the timer, and the 0 left behind tells the test
    // that it happened.
    if (const MMRESULT id = probe->killFromInside.exchange(0)) timeKillEvent(id);
    probe->running = false;
}

template <typename Condition>
bool WaitFor(Condition condition) {
    // Polls up to 400 × 5 ms = 2 s, then checks once more so the result reflects the final state.
    for (int i = 0; i < 400 && !condition(); ++i) std::this_thread::sleep_for(5ms);
    return condition();
}

}  // namespace

TEST(MultimediaTimer, RefusesWhatItCannotRun) {
    Probe probe;
    const auto user = reinterpret_cast<DWORD_PTR>(&probe);
    // A zero delay, no callback, and flags of 0 are each refused with id 0.
    EXPECT_EQ(timeSetEvent(0, 0, Record, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, nullptr, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, Record, user, 0), 0u);
    EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);

    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_GE(caps.wPeriodMin, 1u);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
}

TEST(MultimediaTimer, KillWaitsForARunningCallbackAndNoneFollows) {
    Probe probe;
    probe.work = 60ms;
    const MMRESULT id = timeSetEvent(1, 0, Record, reinterpret_cast<DWORD_PTR>(&probe),
                                     TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return probe.running.load(); }));
    // With TIME_KILL_SYNCHRONOUS, the kill returns only after the 60 ms callback has ended, so
    // running is false at once.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_FALSE(probe.running);
    const int calls = probe.calls;
    // With a 1 ms period, any callback after the kill would show up within 30 ms.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(probe.calls, calls);
    // A killed id is no longer known.
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, ACallbackMayKillItsOwnTimer) {
    Probe probe;
    const MMRESULT id = timeSetEvent(2, 0, Record, reinterpret_cast<DWORD_PTR>(&probe), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // The id is stored only after timeSetEvent returns, and the next callback kills the timer.
    probe.killFromInside = id;
    ASSERT_TRUE(WaitFor([&] { return probe.killFromInside == 0 && !probe.running; }));
    const int calls = probe.calls;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(probe.calls, calls);
}

TEST(MultimediaTimer, APausedTimerCallsNothingUntilResumedThenAtOnce) {
    Probe probe;
    const MMRESULT id = timeSetEvent(5, 0, Record, reinterpret_cast<DWORD_PTR>(&probe), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return probe.calls > 0; }));
    EXPECT_EQ(timePauseEvent(id, true), TIMERR_NOERROR);
    std::this_thread::sleep_for(10ms);  // a callback under way when paused ends meanwhile
    const int calls = probe.calls;
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(probe.calls, calls);

    // A long period, so that a call soon after resuming can only be the immediate one.
    const MMRESULT slow = timeSetEvent(100000, 0, Record, reinterpret_cast<DWORD_PTR>(&probe), TIME_PERIODIC);
    ASSERT_NE(slow, 0u);
    EXPECT_EQ(timePauseEvent(slow, true), TIMERR_NOERROR);
    EXPECT_EQ(timePauseEvent(slow, false), TIMERR_NOERROR);
    // The first timer is paused and this one's period is 100 s, so exactly one more call must be
    // the immediate one on resume.
    EXPECT_TRUE(WaitFor([&] { return probe.calls == calls + 1; }));

    // A paused timer is killed as any other.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(slow), TIMERR_NOERROR);
    // Once killed, the id can no longer be paused or resumed.
    EXPECT_EQ(timePauseEvent(id, false), MMSYSERR_INVALPARAM);
}
