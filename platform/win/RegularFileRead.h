#pragma once
// A file read whole that must be a regular one: opened without blocking and checked before a
// byte is read, so that a named pipe or a device in its place cannot stall the program.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>

struct RegularFileRead {
    QByteArray bytes;
    struct stat status {};  // as the bytes were read; all zero for a missing file
};

// A missing file reads as empty. Nothing, with the reason in *reason, when the file is there
// but cannot be read whole: a folder, a pipe or a device in its place, no permission, a read
// error, a read that ends early, or more than maxBytes (refused unread).
std::optional<RegularFileRead> ReadRegularFile(const std::filesystem::path& path, QString* reason,
                                               std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
