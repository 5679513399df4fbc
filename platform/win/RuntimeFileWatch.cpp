#include "platform/win/RuntimeFileWatch.h"

#include "platform/win/RuntimeFolder.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

std::unique_ptr<RuntimeFileWatch> RuntimeFileWatch::Create(const std::string& name, std::function<void()> onChange) {
    const int notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifyFd < 0) return nullptr;
    // The folder, not the file: a watch on the file would stay with a file deleted or replaced.
    constexpr uint32_t kChanges = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB;
    const std::filesystem::path folder = GetRuntimeFolderPath();
    // Made as the files of the folder make it, so that a watch begun first misses nothing.
    mkdir(folder.c_str(), 0700);
    const int stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stopFd < 0 || inotify_add_watch(notifyFd, folder.c_str(), kChanges | IN_ONLYDIR | IN_DONT_FOLLOW) < 0) {
        if (stopFd >= 0) close(stopFd);
        close(notifyFd);
        return nullptr;
    }
    std::unique_ptr<RuntimeFileWatch> watch(new RuntimeFileWatch(notifyFd, stopFd));
    watch->m_thread = std::thread([self = watch.get(), name, onChange = std::move(onChange)] { self->Run(name, onChange); });
    return watch;
}

RuntimeFileWatch::~RuntimeFileWatch() {
    const std::uint64_t one = 1;
    // An eventfd write of 8 bytes only fails at a counter near overflow, which one write never reaches.
    [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
    m_thread.join();
    close(m_stopFd);
    close(m_notifyFd);
}

void RuntimeFileWatch::Run(const std::string& name, const std::function<void()>& onChange) const {
    for (;;) {
        pollfd fds[] = {{m_notifyFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;  // interrupted
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0 && ConcernsFile(name)) onChange();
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
