#pragma once
// The lock that guards the shared palette block between the running programs.

#include "platform/win/NamedMutex.h"
#include "platform/win/ThreadPriority.h"

#include <memory>

// Every wait for the exchange's lock ends after this long.
inline constexpr DWORD kPaletteShareTimeoutMs = 2000;

class PaletteShareLock {
public:
    // A null mutex (it could not be made) makes every Lock fail.
    explicit PaletteShareLock(std::unique_ptr<NamedMutex> mutex) : m_hMutex(std::move(mutex)) {}

    // Raises the thread while it waits and holds; *savedPriority receives the priority to go
    // back to. On failure the lock is not held, the thread is back and "Mutex lock failed"
    // goes to the debugger output, once until a lock succeeds again (the programs try on
    // every palette tick).
    bool Lock(int* savedPriority, DWORD timeoutMs);
    bool Unlock(int savedPriority);

    // Holds the lock for one scope, with the exchange's deadline.
    class Guard {
    public:
        explicit Guard(PaletteShareLock& lock)
            : m_lock(lock), m_held(lock.Lock(&m_savedPriority, kPaletteShareTimeoutMs)) {}
        ~Guard() {
            if (m_held) m_lock.Unlock(m_savedPriority);
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        explicit operator bool() const { return m_held; }

    private:
        PaletteShareLock& m_lock;
        int m_savedPriority = THREAD_PRIORITY_NORMAL;
        bool m_held;
    };

private:
    int m_boostPriority = THREAD_PRIORITY_TIME_CRITICAL;
    bool m_failureTold = false;
    std::unique_ptr<NamedMutex> m_hMutex;
};
