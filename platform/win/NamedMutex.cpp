/*
 * Gives each NamedMutex its own descriptor on a lock file opened with OpenRuntimeFile. Wait polls
 * a non-blocking exclusive flock on it and counts success only when IsRuntimeFile confirms that
 * the descriptor is still the file the name leads to; otherwise it reopens the file and tries
 * again. m_held and the DebugOutputHold in m_outputHold mark ownership, and Release clears both.
 * The destructor closes the descriptor.
 */
#include "platform/win/NamedMutex.h"

#include "platform/win/RuntimeFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name) {
    const int fd = OpenRuntimeFile(name, O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    return std::unique_ptr<NamedMutex>(new NamedMutex(name, fd));
}

NamedMutex::~NamedMutex() { close(m_fd); }

WaitResult NamedMutex::Wait(DWORD timeoutMs) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    // Held for the whole wait, because the lock may become held at any attempt.
    const DebugOutputHold hold;
    // flock cannot wait with a time-out, so it is tried again after ever longer pauses.
    microseconds pause(20);
    for (;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            if (IsRuntimeFile(m_name, m_fd)) {
                m_held = true;
                m_outputHold.emplace();
                return WaitResult::Signaled;
            }
            // The file was deleted or replaced: the lock is taken on what the name leads to now.
            flock(m_fd, LOCK_UN);
            const int fd = OpenRuntimeFile(m_name, O_RDWR | O_CREAT);
            if (fd < 0) return WaitResult::Failed;
            close(m_fd);
            m_fd = fd;
            // After a reopen the next attempt comes at once, without a pause, unless the deadline
            // has passed.
            if (steady_clock::now() >= deadline) return WaitResult::TimedOut;
            continue;
        }
        // EINTR is retried like a lock held elsewhere; any other error ends the wait.
        if (errno != EWOULDBLOCK && errno != EINTR) return WaitResult::Failed;
        const auto now = steady_clock::now();
        if (now >= deadline) return WaitResult::TimedOut;
        // The sleep never runs past the deadline; pauses grow 20, 40, 80 µs and so on up to a 1 ms
        // cap.
        std::this_thread::sleep_for(std::min(pause, duration_cast<microseconds>(deadline - now)));
        pause = std::min(pause * 2, microseconds(1000));
    }
}

bool NamedMutex::Release() {
    if (!m_held) return false;
    // Cleared before the unlock, so even a failed flock leaves the object not holding, and a
    // second Release returns false.
    m_held = false;
    const bool released = flock(m_fd, LOCK_UN) == 0;
    m_outputHold.reset();
    return released;
}
