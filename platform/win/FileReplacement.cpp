/*
 * Writes the bytes to a new, randomly named file beside the target, gives it the old file's
 * permission bits, syncs and closes it, then renames it over the target. On any failure it removes
 * the new file.
 */
#include "platform/win/FileReplacement.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int descriptor, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), static_cast<size_t>(bytes.size()));
        // A write cut short by a signal is retried. A result of 0 counts as failure, so the loop
        // always ends.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& file, QByteArrayView bytes, QString* error) {
    // A new name each time, created only if it does not exist yet, so that nothing placed
    // there beforehand (a link to another file) is written through.
    std::string temporary;
    int descriptor = -1;
    // A name that already exists is retried, up to 16 times; any other open error stops the loop.
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        temporary = file.string() + "." + QString::number(QRandomGenerator::global()->generate(), 16).toStdString() +
                    ".tmp";
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) ::fchmod(descriptor, old.st_mode & 07777);
    const bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // errno is saved before close, which may overwrite it.
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(written && closed ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
