#pragma once
// A named block of shared memory: a file of fixed size in the runtime folder (a memory file
// system where the desktop provides one), mapped by every process that opens it.
//
// A named mapping exists while some process holds it open. A file outlives its processes,
// so each holder marks its presence with a lock on one byte of the file (an open file
// description lock, dropped by the kernel when the holder ends); a mapping that no other
// holder marks counts as new and starts zero-filled. The presence marks also tell which
// holders are still alive.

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
    // The whole mapping, read-write; the same address on every call; null on failure.
    void* MapView();

    // Marks this holder present in the given slot; false when another holder has it.
    bool MarkPresent(DWORD slot);
    // Whether another, living holder is present in the slot.
    bool IsPresent(DWORD slot) const;

private:
    FileMapping(int fd, std::size_t size, bool alreadyExisted)
        : m_fd(fd), m_size(size), m_alreadyExisted(alreadyExisted) {}

    int m_fd;
    std::size_t m_size;
    bool m_alreadyExisted;
    void* m_view = nullptr;
};
