#pragma once
// A mutex shared by the processes of one user, found by its name: an flock(2) on a lock
// file in the runtime folder. The kernel drops the lock when its holder ends, however it
// ends, so a lock is never left abandoned and a waiter never inherits a half-done change
// as "abandoned" ownership. A lock file deleted or replaced under the running programs
// would let each lock a file of its own: a lock counts only on the file the name leads to.
// Nothing goes to the debugger output while the lock may be held (see DebugOutputHold).

#include "platform/win/DebugOutput.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <optional>
#include <string>

enum class WaitResult {
    Signaled,  // the mutex is now held by this object
    TimedOut,
    Failed,
};

class NamedMutex {
public:
    // Opens or creates the lock file; null when the runtime folder or the file is refused.
    static std::unique_ptr<NamedMutex> Create(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Takes the mutex, trying until the time-out has passed. Only Signaled leaves it held.
    WaitResult Wait(DWORD timeoutMs);
    // False when this object does not hold the mutex.
    bool Release();

private:
    NamedMutex(std::string name, int fd) : m_name(std::move(name)), m_fd(fd) {}

    std::string m_name;
    int m_fd;
    bool m_held = false;
    std::optional<DebugOutputHold> m_outputHold;  // while held
};
