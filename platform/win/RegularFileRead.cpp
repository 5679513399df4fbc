/*
 * Reads a file whole into memory, but only after checking that it is a regular file. The open does
 * not block, so a FIFO or device in the file's place returns at once and fstat then turns it away.
 * The size from fstat sets how many bytes the loop must get, and getting fewer is a refusal. Once
 * open succeeds, the descriptor is closed on every path.
 */
#include "platform/win/RegularFileRead.h"

#include "platform/win/HugePages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::nullopt_t Refuse(QString* reason, const QString& why) {
    if (reason) *reason = why;
    return std::nullopt;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

std::optional<RegularFileRead> ReadRegularFile(const std::filesystem::path& path, QString* reason,
                                               std::size_t maxBytes) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer, and O_NOCTTY keeps a terminal
    // in the file's place from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is not a refusal: it reads as no bytes, with the status left all zero.
        if (errno == ENOENT) return RegularFileRead{};
        return Refuse(reason, ErrorText(errno));
    }
    std::optional<RegularFileRead> read(std::in_place);
    QString why;
    if (::fstat(fd, &read->status) != 0) {
        why = ErrorText(errno);
    } else if (S_ISDIR(read->status.st_mode)) {
        why = QStringLiteral("it is a folder");
    } else if (!S_ISREG(read->status.st_mode)) {
        why = QStringLiteral("it is not a regular file");
    } else if (static_cast<std::size_t>(read->status.st_size) > maxBytes) {
        why = QStringLiteral("it is larger than expected");
    } else {
        QByteArray& bytes = read->bytes;
        // The buffer is sized once from st_size, so a file that grew after fstat is read only up
        // to its size at that moment.
        bytes.resize(static_cast<qsizetype>(read->status.st_size));
        AdviseHugePages(bytes.data(), static_cast<std::size_t>(bytes.size()));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (got > 0) {
                done += got;
            } else if (got == 0 || errno != EINTR) {
                // A read that ends early is an error too: what was read is not the file.
                why = got < 0 ? ErrorText(errno) : QStringLiteral("it ended before its size");
                break;
            }
        }
    }
    ::close(fd);
    if (!why.isEmpty()) return Refuse(reason, why);
    return read;
}
