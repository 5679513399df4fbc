#include "platform/win/FileMapping.h"

#include "platform/win/RuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// One byte of presence, or with length 0 the whole file.
struct flock PresenceRange(off_t start, off_t length) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return range;
}

// Whether a lock of another open file description covers the range.
bool OtherHolderLocks(int fd, struct flock range) {
    return fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

}  // namespace

std::unique_ptr<FileMapping> FileMapping::Create(const std::string& name, std::size_t size) {
    const int fd = OpenRuntimeFile(name, O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    const bool existed = OtherHolderLocks(fd, PresenceRange(0, 0));
    struct stat info {};
    bool usable = fstat(fd, &info) == 0;
    if (usable && existed) {
        // A mapping of another size is someone else's, or damaged.
        usable = static_cast<std::size_t>(info.st_size) == size;
    } else if (usable) {
        // What a dead holder left behind is no longer anyone's: start from zeros.
        usable = ftruncate(fd, 0) == 0 && ftruncate(fd, static_cast<off_t>(size)) == 0;
    }
    if (!usable) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileMapping>(new FileMapping(name, fd, size, existed));
}

FileMapping::~FileMapping() { close(m_fd); }

bool FileMapping::Read(std::size_t offset, void* data, std::size_t count) const {
    if (offset > m_size || count > m_size - offset) return false;
    return pread(m_fd, data, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

bool FileMapping::Write(std::size_t offset, const void* data, std::size_t count) {
    if (offset > m_size || count > m_size - offset) return false;
    // Writing would grow a shrunk file again, with zeros where the block was.
    struct stat info {};
    if (fstat(m_fd, &info) != 0 || static_cast<std::size_t>(info.st_size) != m_size) return false;
    return pwrite(m_fd, data, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

bool FileMapping::IsStillNamed() const { return IsRuntimeFile(m_name, m_fd); }

bool FileMapping::MarkPresent(DWORD slot) {
    struct flock range = PresenceRange(static_cast<off_t>(slot), 1);
    return fcntl(m_fd, F_OFD_SETLK, &range) == 0;
}

bool FileMapping::IsPresent(DWORD slot) const {
    return OtherHolderLocks(m_fd, PresenceRange(static_cast<off_t>(slot), 1));
}
