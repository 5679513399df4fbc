#pragma once
// A named block of shared memory: a file of fixed size in the runtime folder (a memory file
// system where the desktop provides one), mapped by every process that opens it.
//
// A named mapping exists while some process holds it open. A file outlives its processes,
// so each holder marks its presence with a lock on one byte of the file (an open file
// description lock, dropped by the kernel when the holder ends); a mapping that no other
// holder marks counts as new and starts zero-filled. The presence marks also tell which
// holders are still alive.
//
// The bytes are copied in and out (pread and pwrite) under the caller's lock rather than
// mapped: another process of the user may shrink the file without taking any lock, and a
// mapped page past the end of a file kills the process with SIGBUS. A copy from a shrunk
// file is simply short, and the caller treats the block as damaged. A guard that turned
// SIGBUS into an error would need a process-wide signal handler shared with Qt, the
// sanitizers and every library, and would still race the unlocked reads.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>

class FileMapping {
public:
    // Opens the named mapping of `size` bytes, or makes it afresh when no one else marks it.
    // Null when the file is refused or an existing mapping has another size. The caller holds
    // the lock that guards the mapping, so that no one marks or leaves it meanwhile.
    static std::unique_ptr<FileMapping> Create(const std::string& name, std::size_t size);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Whether another holder marked the mapping when it was opened.
    bool AlreadyExisted() const { return m_alreadyExisted; }
    // Copies `count` bytes from `offset` out of the mapping, or into it. False when the file
    // no longer has the mapping's size (someone shrank it) or the copy fails.
    bool Read(std::size_t offset, void* data, std::size_t count) const;
    bool Write(std::size_t offset, const void* data, std::size_t count);
    // Whether the mapping's name still leads to this file: false once it was deleted or
    // replaced, when those who open the name from then on meet another mapping.
    bool IsStillNamed() const;

    // Marks this holder present in the given slot; false when another holder has it.
    bool MarkPresent(DWORD slot);
    // Whether another, living holder is present in the slot.
    bool IsPresent(DWORD slot) const;

private:
    FileMapping(std::string name, int fd, std::size_t size, bool alreadyExisted)
        : m_name(std::move(name)), m_fd(fd), m_size(size), m_alreadyExisted(alreadyExisted) {}

    std::string m_name;
    int m_fd;
    std::size_t m_size;
    bool m_alreadyExisted;
};
