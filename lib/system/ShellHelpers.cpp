/*
 * Shell-style file operations on the std::filesystem library and POSIX calls. They answer with a
 * bool, or with Windows error codes that ErrorOf maps from errno. Copy walks the source tree with
 * CopyEntry after checking that a folder would not land inside itself. Lock files are created
 * beside a file and held with flock: CreateLockFile opens and holds the lock, and CloseLockFile
 * must be given the same handle and path to release it and delete the file.
 */
#include "lib/system/ShellHelpers.h"

#include "platform/win/WinError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The read-only attribute: nobody may write the file, whatever the user's privileges.
bool IsReadOnly(const fs::file_status& status) {
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Read-only means no write bit is set for owner, group or others; a file with only group write
    // is not read-only.
    return (status.permissions() & kWrite) == fs::perms::none;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as present.
    return fs::exists(fs::symlink_status(path, error));
}

bool IsInside(const fs::path& inner, const fs::path& outer) {
    // The comparison is by path component, so "/a/bc" is not inside "/a/b". "/a/b/c" and "/a/b"
    // itself are.
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Copies a file, a link or a folder tree to target; every entry is tried, the answer says
// whether all arrived.
bool CopyEntry(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(source, error);
    // Both statuses come from symlink_status, so a link in the target is seen as a link, never as
    // what it points to.
    const fs::file_status existing = fs::symlink_status(target, error);
    if (fs::is_directory(status)) {
        // A file or link in the way of a folder fails this folder, and nothing inside it is tried.
        if (fs::exists(existing) && !fs::is_directory(existing)) return false;
        if (!fs::is_directory(existing) && !fs::create_directory(target, error)) return false;
        bool copied = true;
        fs::directory_iterator entry(source, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            // The copy call comes first in the &&, so every entry is tried even after one has
            // failed.
            copied = CopyEntry(entry->path(), target / entry->path().filename()) && copied;
        }
        return copied && !error;
    }
    // An existing link or read-only file in the way is kept, never written through.
    if (fs::exists(existing) && (!fs::is_regular_file(existing) || IsReadOnly(existing))) return false;
    if (fs::is_symlink(status)) {
        fs::copy_symlink(source, target, error);
        return !error;
    }
    // Sockets, devices and other special files are not regular files, so they return false.
    return fs::is_regular_file(status) && fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
}

// The path without a trailing separator, so that it has a name.
fs::path Named(const fs::path& path) {
    // "pics/" normalizes to "pics/" with an empty file name, so the parent step gives "pics";
    // "pics/a.png" stays as it is.
    fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

int ErrorOf(int systemError) {
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        // errno values are mapped to the Windows codes that callers of CreateLockFile compare
        // against; any unlisted errno becomes ERROR_GEN_FAILURE.
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
        return ERROR_ACCESS_DENIED;
    case EWOULDBLOCK:
        // flock with LOCK_NB fails with EWOULDBLOCK when another descriptor holds the lock.
        return ERROR_SHARING_VIOLATION;
    default:
        return ERROR_GEN_FAILURE;
    }
}

bool IsPngName(const fs::path& path) {
    std::string extension = path.extension().string();
    // The extension is lowered byte by byte, so ".PNG" and ".Png" match; a name with no dot has an
    // empty extension and never matches.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png";
}

}  // namespace

bool CopyPathWithShell(const fs::path& destination, const fs::path& source) {
    const fs::path from = Named(source);
    if (!Exists(from)) return false;
    std::error_code error;
    // is_directory follows links, so a destination link to a folder is treated as that folder.
    const fs::path target = fs::is_directory(destination, error) ? destination / from.filename() : destination;
    if (fs::is_directory(fs::symlink_status(from, error)) &&
        IsInside(fs::weakly_canonical(target, error), fs::weakly_canonical(from, error))) {
        return false;  // a folder copied into itself would never end
    }
    return CopyEntry(from, target);
}

bool DeletePathWithShell(const fs::path& path) {
    if (!Exists(path)) return false;
    std::error_code error;
    fs::remove_all(path, error);
    // The path is checked again after removal, since a partly deleted tree can remain even when no
    // error came back.
    return !error && !Exists(path);
}

bool RenamePathWithShell(const fs::path& newPath, const fs::path& oldPath) {
    // Both checks use symlink_status, so a dangling link at newPath also blocks the rename.
    if (!Exists(oldPath) || Exists(newPath)) return false;
    std::error_code error;
    fs::rename(oldPath, newPath, error);
    return !error;
}

void MakeTempFileName(const QString& prefix, fs::path& out) {
    out.clear();
    const QString start = prefix.left(3);
    // A NUL would cut the path short, and a "/" would move the file out of the temporary folder,
    // so either leaves out empty.
    if (start.contains(QLatin1Char('/')) || start.contains(QChar(0))) return;
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    if (error) return;
    std::string name = (folder / (start.toStdString() + "XXXXXX.tmp")).string();
    // The 4 tells mkostemps that ".tmp" follows the six X's. Prefix "quill" is cut to "qui" and
    // gives a name like "quiAb12Cd.tmp" in the temporary folder.
    const int fd = mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return;
    close(fd);
    out = name;
}

fs::path LockFileNameOf(const fs::path& path) {
    fs::path name = path;
    // replace_extension replaces the last extension, or appends when there is none: "a/pic.png"
    // and "a/pic" both become "a/pic.lock_quorbine".
    return name.replace_extension(".lock_quorbine");
}

LockFileHandle CreateLockFile(const fs::path& path, int* error) {
    *error = 0;
    std::error_code statusError;
    // fs::status follows links, so a link to an existing file counts as present.
    const fs::file_status status = fs::status(path, statusError);
    if (!fs::exists(status)) {
        *error = ERROR_FILE_NOT_FOUND;
        return kInvalidLockFile;
    }
    // A read-only file gets no lock file, and *error stays 0.
    if (IsReadOnly(status)) return kNoLockFile;
    // Never through a link: a lock must not empty a file elsewhere.
    const int fd = open(LockFileNameOf(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = ErrorOf(errno);
        return kInvalidLockFile;
    }
    // The file is emptied only after the exclusive lock is held. The descriptor must stay open as
    // long as the lock is needed, since closing it releases the lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        *error = ErrorOf(errno);
        close(fd);
        return kInvalidLockFile;
    }
    return fd;
}

int CloseLockFile(LockFileHandle lock, const fs::path& path) {
    if (lock == kNoLockFile) return 0;
    // kNoLockFile is -2 and is checked first, so only kInvalidLockFile and other negatives reach
    // this return.
    if (lock < 0) return -1;
    close(lock);
    return DeletePathWithShell(LockFileNameOf(path)) ? 0 : -1;
}

bool RemovePngFolder(const fs::path& folder) {
    std::error_code error;
    // symlink_status makes a folder that is itself a link fail here.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
    std::vector<fs::path> pictures;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        // Links count as other entries: nothing outside the folder is ever touched.
        if (!fs::is_regular_file(entry->symlink_status(error)) || !IsPngName(entry->path())) return false;
        pictures.push_back(entry->path());
    }
    // Three or more pictures keep the folder, as does an error while listing it.
    if (error || pictures.size() > 2) return false;
    for (const fs::path& picture : pictures) {
        if (!DeletePathWithShell(picture)) return false;
    }
    // fs::remove deletes the folder only when it is empty by now.
    return fs::remove(folder, error) && !error;
}
