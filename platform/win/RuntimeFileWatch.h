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

    // Whether the watch is on the folder that the runtime folder's name now leads to. The
    // watch is on a folder, not on a name: when the folder was removed and made again, it
    // moves to the new one (made now when missing, as its files make it), then calls onChange
    // once for a change made before it got there. False when that folder cannot be watched.
    // On the thread that owns the watch.
    bool Follow();

    // Tests make Create fail, as when this user has no inotify instance left; false switches
    // that off.
    static void RefuseForTesting(bool refuse);

private:
    RuntimeFileWatch(int notifyFd, int stopFd, std::function<void()> onChange)
        : m_notifyFd(notifyFd), m_stopFd(stopFd), m_onChange(std::move(onChange)) {}
    // Watches the folder that the runtime folder's name leads to; whether it is watched now.
    bool WatchFolder();
    void Run(const std::string& name) const;
    // Reads the queued events; whether one concerned the file.
    bool ConcernsFile(const std::string& name) const;

    int m_notifyFd;
    int m_stopFd;
    std::function<void()> m_onChange;
    int m_folderWatch = -1;
    std::thread m_thread;
};
