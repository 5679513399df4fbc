#pragma once
// Tells, on a thread of its own, when a file of the runtime folder is written (write(2) and
// the like: the kernel does not see stores through a memory mapping), made, deleted or
// replaced. Costs nothing while nothing happens: the thread sleeps in the kernel.

#include <functional>
#include <memory>
#include <string>
#include <thread>

class RuntimeFileWatch {
public:
    // Calls onChange after each change of the named file, and once for changes that the
    // kernel could not queue; null when the runtime folder cannot be watched.
    static std::unique_ptr<RuntimeFileWatch> Create(const std::string& name, std::function<void()> onChange);
    // Returns once the thread has ended: onChange is never called after that.
    ~RuntimeFileWatch();
    RuntimeFileWatch(const RuntimeFileWatch&) = delete;
    RuntimeFileWatch& operator=(const RuntimeFileWatch&) = delete;

private:
    RuntimeFileWatch(int notifyFd, int stopFd) : m_notifyFd(notifyFd), m_stopFd(stopFd) {}
    void Run(const std::string& name, const std::function<void()>& onChange) const;
    // Reads the queued events; whether one concerned the file.
    bool ConcernsFile(const std::string& name) const;

    int m_notifyFd;
    int m_stopFd;
    std::thread m_thread;
};
