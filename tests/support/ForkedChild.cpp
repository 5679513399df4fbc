/*
 * Runs test bodies in a forked child and turns how the child ended into a single int: its exit
 * status, kChildCrashed or kChildTimedOut. RunForked polls waitpid every 5 ms until the deadline,
 * then kills and reaps the child. Under root, RunAsOrdinaryUser first gives the folders to uid and
 * gid 65534 and drops the child to them before the body runs.
 */
#include "tests/support/ForkedChild.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

int RunForked(const std::function<bool()>& prepare, const std::function<int()>& body, int deadlineMs) {
    const pid_t child = fork();
    if (child < 0) return kChildCrashed;
    // _Exit ends the child without running atexit handlers or static destructors. A failed prepare
    // exits with 127, and only the low eight bits of body's result reach the parent.
    if (child == 0) std::_Exit(prepare() ? body() : 127);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : kChildCrashed;
        if (ended < 0) return kChildCrashed;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return kChildTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int RunInChild(const std::function<int()>& body, int deadlineMs) {
    return RunForked([] { return true; }, body, deadlineMs);
}

int RunAsOrdinaryUser(const std::vector<std::filesystem::path>& folders, const std::function<int()>& body,
                      int deadlineMs) {
    // A process that is not root is already held back by mode bits, so the child needs no drop.
    if (getuid() != 0) return RunInChild(body, deadlineMs);
    for (const auto& folder : folders) {
        if (chown(folder.c_str(), kNobody, kNoGroup) != 0) return kChildCrashed;
    }
    // Groups first: once the user is dropped, nothing else may be changed.
    const auto drop = [] { return setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0; };
    return RunForked(drop, body, deadlineMs);
}
