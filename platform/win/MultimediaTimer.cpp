/*
 * Runs each periodic timer on its own std::thread. timeSetEvent picks an unused nonzero id, builds
 * a TimerThread and keeps it in the process-wide table under the table's mutex, where
 * timePauseEvent and timeKillEvent look it up. Each thread works on a State shared by shared_ptr
 * with its TimerThread, so a detached thread can outlive its owner. Run sleeps on the condition
 * variable until the deadline, a stop, a pause or a request to call at once, and it releases the
 * state's mutex while it calls the callback.
 */
#include "platform/win/MultimediaTimer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

class TimerThread {
public:
    // m_state is declared before m_thread, so it is built first and the lambda captures a live
    // copy; swapping the two fields would hand the thread a null state.
    TimerThread(UINT id, UINT delay, LPTIMECALLBACK callback, DWORD_PTR user)
        : m_state(std::make_shared<State>()),
          m_thread([state = m_state, id, delay, callback, user] { Run(*state, id, delay, callback, user); }) {}

    ~TimerThread() { Stop(); }

    // Returns once the thread has ended, unless called from the timer's own callback:
    // the thread then ends on its own after the callback, keeping its state alive.
    void Stop() {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->wake.notify_all();
        // Stop runs twice on a kill, once directly and once from the destructor; after a join or
        // detach the thread is no longer joinable, so the second call only sets stop again.
        if (!m_thread.joinable()) return;
        // A callback that kills its own timer arrives here on the timer's thread, and joining
        // itself would throw.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }

    void Pause(bool paused) {
        {
            const std::lock_guard lock(m_state->mutex);
            // A repeated pause or resume does nothing, so resuming a timer that is already running
            // does not force an early call.
            if (m_state->paused == paused) return;
            m_state->paused = paused;
            m_state->callNow = !paused;
        }
        m_state->wake.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
        bool paused = false;
        bool callNow = false;  // resumed: the next call is due at once
    };

    static void Run(State& state, UINT id, UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(delay);
        auto deadline = Clock::now() + period;
        std::unique_lock lock(state.mutex);
        for (;;) {
            // A stop ends this wait, and the wait_until predicate below then holds at once, so the
            // thread returns.
            if (state.paused) state.wake.wait(lock, [&state] { return state.stop || !state.paused; });
            // After a resume the deadline is now, so the wait below times out immediately and the
            // callback runs straight away.
            if (std::exchange(state.callNow, false)) deadline = Clock::now();
            // The result is true only when the predicate holds: a stop ends the thread, while a
            // pause or resume loops back to check again. False means the deadline passed.
            if (state.wake.wait_until(lock, deadline,
                                      [&state] { return state.stop || state.paused || state.callNow; })) {
                if (state.stop) return;
                continue;
            }
            // Releasing the lock lets the callback call timePauseEvent or kill its own timer,
            // since Pause and Stop need this mutex.
            lock.unlock();
            callback(id, 0, user, 0, 0);
            lock.lock();
            // A late callback moves the schedule instead of firing the missed periods at once.
            deadline += period;
            const auto now = Clock::now();
            // With a 10 ms period and a callback that fires at 10 and takes 25 ms, the deadline 20
            // lies before now (35), so the next call is set for 45.
            if (deadline <= now) deadline = now + period;
        }
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// Stops every timer still running when the program ends.
struct TimerTable {
    std::mutex mutex;
    UINT nextId = 1;
    // Shared pointers let timeKillEvent move a timer out of the table and stop it after releasing
    // the table's lock.
    std::map<UINT, std::shared_ptr<TimerThread>> timers;
};

TimerTable& Timers() {
    static TimerTable table;
    return table;
}

bool PeriodInRange(UINT period) { return period >= kPeriodMin && period <= kPeriodMax; }

}  // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    // A caller's structure smaller than TIMECAPS is refused rather than partly filled.
    if (!caps || size < sizeof(TIMECAPS)) return MMSYSERR_INVALPARAM;
    *caps = {kPeriodMin, kPeriodMax};
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) { return PeriodInRange(period) ? TIMERR_NOERROR : TIMERR_NOCANDO; }

MMRESULT timeEndPeriod(UINT period) { return PeriodInRange(period) ? TIMERR_NOERROR : TIMERR_NOCANDO; }

MMRESULT timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    // A one-shot request, a null callback or a delay outside 1 to 1000000 ms returns 0, which is
    // never a timer id.
    if (!callback || !PeriodInRange(delay) || !(flags & TIME_PERIODIC)) return 0;
    TimerTable& table = Timers();
    const std::lock_guard lock(table.mutex);
    UINT id = table.nextId;
    while (id == 0 || table.timers.contains(id)) ++id;
    table.nextId = id + 1;
    table.timers.emplace(id, std::make_shared<TimerThread>(id, delay, callback, user));
    return id;
}

MMRESULT timePauseEvent(MMRESULT timerId, bool paused) {
    TimerTable& table = Timers();
    const std::lock_guard lock(table.mutex);
    const auto found = table.timers.find(timerId);
    if (found == table.timers.end()) return MMSYSERR_INVALPARAM;
    found->second->Pause(paused);
    return TIMERR_NOERROR;
}

MMRESULT timeKillEvent(MMRESULT timerId) {
    std::shared_ptr<TimerThread> timer;
    {
        TimerTable& table = Timers();
        const std::lock_guard lock(table.mutex);
        const auto found = table.timers.find(timerId);
        if (found == table.timers.end()) return MMSYSERR_INVALPARAM;
        // The entry is erased before the timer stops, so a second kill of the same id gets
        // MMSYSERR_INVALPARAM.
        timer = std::move(found->second);
        table.timers.erase(found);
    }
    // Outside the table's lock: a running callback may start or kill other timers.
    timer->Stop();
    return TIMERR_NOERROR;
}
