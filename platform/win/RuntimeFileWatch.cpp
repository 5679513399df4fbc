#include "platform/win/RuntimeFileWatch.h"

#include "platform/win/RuntimeFolder.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

std::atomic<bool> refused{false};

}  // namespace

std::unique_ptr<RuntimeFileWatch> RuntimeFileWatch::Create(const std::string& name, std::function<void()> onChange) {
    if (refused) return nullptr;
    const int notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifyFd < 0) return nullptr;
    const int stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stopFd < 0) {
        close(notifyFd);
        return nullptr;
    }
    std::unique_ptr<RuntimeFileWatch> watch(new RuntimeFileWatch(notifyFd, stopFd, std::move(onChange)));
    if (!watch->WatchFolder()) return nullptr;
    watch->m_thread = std::thread([self = watch.get(), name] { self->Run(name); });
    return watch;
}

RuntimeFileWatch::~RuntimeFileWatch() {
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        // An eventfd write of 8 bytes only fails at a counter near overflow, which one write never reaches.
        [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    close(m_stopFd);
    close(m_notifyFd);
}

bool RuntimeFileWatch::Follow() {
    const int watched = m_folderWatch;
    if (!WatchFolder()) return false;
    if (m_folderWatch != watched) m_onChange();
    return true;
}

void RuntimeFileWatch::RefuseForTesting(bool refuse) { refused = refuse; }

bool RuntimeFileWatch::WatchFolder() {
    const std::filesystem::path folder = GetRuntimeFolderPath();
    // The folder, not the file: a watch on the file would stay with a file deleted or replaced.
    // Not its parent either, which may be the system's temporary folder and change all the time.
    constexpr uint32_t kFolderChanges =
        IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB | IN_ONLYDIR | IN_DONT_FOLLOW;
    int watch = inotify_add_watch(m_notifyFd, folder.c_str(), kFolderChanges);
    if (watch < 0 && errno == ENOENT) {
        // Made as the files of the folder make it, so that a watch begun first misses nothing.
        mkdir(folder.c_str(), 0700);
        watch = inotify_add_watch(m_notifyFd, folder.c_str(), kFolderChanges);
    }
    if (watch < 0) return false;
    // The folder watched already gives its watch back; another folder, even one that reuses
    // the number of a removed one, a new watch, and the old folder is let go.
    if (m_folderWatch >= 0 && watch != m_folderWatch) inotify_rm_watch(m_notifyFd, m_folderWatch);
    m_folderWatch = watch;
    return true;
}

void RuntimeFileWatch::Run(const std::string& name) const {
    for (;;) {
        pollfd fds[] = {{m_notifyFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;  // interrupted
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0 && ConcernsFile(name)) m_onChange();
    }
}

bool RuntimeFileWatch::ConcernsFile(const std::string& name) const {
    alignas(inotify_event) char buffer[4096];
    bool concerns = false;
    for (;;) {
        const ssize_t got = read(m_notifyFd, buffer, sizeof buffer);
        if (got <= 0) return concerns;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_Q_OVERFLOW) != 0 || (event->len > 0 && name == event->name)) concerns = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
