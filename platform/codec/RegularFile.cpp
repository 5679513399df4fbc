/*
 * Checks, before a reader opens a path, that it names a regular file, and otherwise names what it
 * is.
 */
#include "platform/codec/RegularFile.h"

#include <sys/stat.h>

namespace {

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

}  // namespace

bool IsRegularFileToRead(const std::filesystem::path& path, QString* error) {
    struct stat info {};
    // A stat failure is passed through as true; stat follows links, so a link to a regular file
    // passes.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    if (error) {
        *error = QStringLiteral("%1 is %2, not a file: only regular files are opened.")
                     .arg(QString::fromStdString(path.filename().string()), KindOf(info.st_mode));
    }
    return false;
}
