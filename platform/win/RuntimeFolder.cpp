/*
 * Finds this user's runtime folder and works on files directly inside it, checking the folder and
 * each file through opened descriptors rather than through names. Each entry point first calls
 * OpenRuntimeFolder, which makes the folder with mode 0700 when it is missing, opens it without
 * following a link, and checks its owner and mode. Files are then reached with openat, fstatat or
 * unlinkat relative to that descriptor, which is closed before returning. A refusal goes to the
 * debug output once per path and reason, and a later success for that path forgets it.
 */
#include "platform/win/RuntimeFolder.h"

#include "platform/win/DebugOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The refusal last told for each path: the programs try again on every palette tick, so a
// cause is told once, and again only after the path was accepted meanwhile.
class ToldRefusals {
public:
    // try_emplace inserts only for a new path. For example, "a symbolic link" told twice gives
    // false the second time, and a change to "Permission denied" gives true and is stored.
    bool IsNew(const std::filesystem::path& path, const std::string& reason) {
        const std::lock_guard guard(m_mutex);
        auto [told, added] = m_reasons.try_emplace(path.string(), reason);
        if (added) return true;
        if (told->second == reason) return false;
        told->second = reason;
        return true;
    }
    void Forget(const std::filesystem::path& path) {
        const std::lock_guard guard(m_mutex);
        m_reasons.erase(path.string());
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_reasons;
};

ToldRefusals& Told() {
    static ToldRefusals told;
    return told;
}

int Refuse(const std::filesystem::path& path, const std::string& reason, std::string* reasonOut) {
    const std::string text = path.string() + ": " + reason;
    if (Told().IsNew(path, reason)) OutputDebugString("Runtime folder: refused " + text);
    if (reasonOut) *reasonOut = text;
    return -1;
}

// Opens the folder itself, so that the file is then found relative to what was checked.
int OpenRuntimeFolder(std::string* reasonOut) {
    const std::filesystem::path folder = GetRuntimeFolderPath();
    // EEXIST is not an error: the folder may already be there, and its kind, owner and mode are
    // checked next on its descriptor.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Refuse(folder, std::strerror(errno), reasonOut);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat link {};
        // O_NOFOLLOW makes open fail on a link, and lstat tells that case apart so the reason
        // names the link and not just errno.
        const bool symlink = lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        return Refuse(folder, symlink ? "a symbolic link" : std::strerror(errno), reasonOut);
    }
    struct stat info {};
    const char* problem = nullptr;
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (info.st_uid != geteuid()) {
        problem = "owned by another user";
    } else if ((info.st_mode & 077) != 0) {
        problem = "open to other users";
    }
    if (!problem) {
        Told().Forget(folder);
        return fd;
    }
    close(fd);
    return Refuse(folder, problem, reasonOut);
}

}  // namespace

std::filesystem::path GetRuntimeFolderPath() {
    if (const char* own = std::getenv("QUILLON_RUNTIME_DIR"); own && *own) return own;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return std::filesystem::path(runtime) / "Quillon";
    }
    // The last fallback is named after the effective uid, for example /tmp/Quillon-1000. Because
    // /tmp is shared, the owner and mode checks in OpenRuntimeFolder refuse it when another user
    // made it first.
    return "/tmp/Quillon-" + std::to_string(geteuid());
}

int OpenRuntimeFile(const std::string& name, int flags, std::string* reason) {
    // A name with '/', or "." or "..", would reach outside the folder or name the folder itself.
    // It is refused before the folder is even made, and its refusal is keyed by the bare name.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return Refuse(name, "not a plain file name", reason);
    }
    const int folder = OpenRuntimeFolder(reason);
    if (folder < 0) return -1;
    // Mode 0600 applies only when flags hold O_CREAT.
    const int fd = openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    close(folder);
    const std::filesystem::path path = GetRuntimeFolderPath() / name;
    if (fd < 0) return Refuse(path, std::strerror(errno), reason);
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
        Told().Forget(path);
        return fd;
    }
    close(fd);
    return Refuse(path, "not a regular file of this user", reason);
}

// True only when the name in the folder still leads to the same device and inode as fd. It is
// false when the folder is refused, the name is missing, or the file was replaced.
// AT_SYMLINK_NOFOLLOW compares a link itself, not its target.
bool IsRuntimeFile(const std::string& name, int fd) {
    const int folder = OpenRuntimeFolder(nullptr);
    if (folder < 0) return false;
    struct stat named {};
    struct stat open {};
    const bool same = fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
                      named.st_dev == open.st_dev && named.st_ino == open.st_ino;
    close(folder);
    return same;
}

bool RemoveRuntimeFile(const std::string& name) {
    const int folder = OpenRuntimeFolder(nullptr);
    if (folder < 0) return false;
    // Flag 0 removes only a non-folder entry of that name.
    const bool removed = unlinkat(folder, name.c_str(), 0) == 0;
    close(folder);
    return removed;
}
