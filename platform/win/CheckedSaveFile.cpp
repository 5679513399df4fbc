#include "platform/win/CheckedSaveFile.h"

#include "platform/win/DiskSync.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

QString ErrnoText(int code) { return QString::fromStdString(std::generic_category().message(code)); }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The errno that keeps new files out of the folder, or 0.
int FolderRefusal(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// Syncs the folder that holds the file a save put in place: the rename is on the disk only then.
// A link was followed to the file it points to, whose folder took the rename. The errno, or 0.
int SyncFolderOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) return error.value();
    const int folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    const int code = DiskSync::Sync(folder) == 0 ? 0 : errno;
    ::close(folder);
    // A file system that has no sync of folders answers EINVAL: a save there cannot do better.
    return code == EINVAL ? 0 : code;
}

bool DiskFull(const std::filesystem::path& folder) {
    struct statvfs room {};
    return ::statvfs(folder.c_str(), &room) == 0 && room.f_bavail == 0;
}

}  // namespace

CheckedSaveFile::CheckedSaveFile(const std::filesystem::path& path)
    : QSaveFile(QString::fromStdString(path.string())), m_path(path) {}

bool CheckedSaveFile::Open(QString* error) {
    if (open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
    const std::filesystem::path folder = FolderOf(m_path);
    if (const int code = FolderRefusal(folder); code != 0) {
        return Fail(error, QStringLiteral("The folder %1 cannot be written: %2.")
                               .arg(QString::fromStdString(folder.string()), ErrnoText(code)));
    }
    return Fail(error, errorString());
}

qint64 CheckedSaveFile::writeData(const char* data, qint64 length) {
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length && !m_fellShort) {
        m_fellShort = true;
        m_cause = errno;
    }
    return written;
}

bool CheckedSaveFile::Commit(QString* error) {
    if (m_fellShort) {
        Cancel(error);
        return false;
    }
    if (!flush() || DiskSync::Sync(handle()) != 0) {
        const QString reason = FailureReason(errno);
        cancelWriting();
        return Fail(error, reason);
    }
    if (!commit()) return Fail(error, errorString());
    if (const int code = SyncFolderOf(m_path); code != 0) {
        return Fail(error, QStringLiteral("The new file is in place, but its folder cannot be synced to the disk: %1. "
                                          "A power cut may still bring back the old file.")
                               .arg(ErrnoText(code)));
    }
    return true;
}

void CheckedSaveFile::Cancel(QString* error) {
    if (m_fellShort) Fail(error, FailureReason(m_cause));
    cancelWriting();
}

QString CheckedSaveFile::FailureReason(int code) const {
    if (code == ENOSPC || code == EDQUOT || DiskFull(FolderOf(m_path))) return QStringLiteral("The disk is full.");
    if (code != 0) return ErrnoText(code) + QLatin1Char('.');
    return errorString();
}
