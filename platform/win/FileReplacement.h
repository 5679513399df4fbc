#pragma once
// Replaces a file's bytes so that a crash, a full disk or a failed write leaves either the
// old file or the new one whole: the bytes go to a new file beside it, which takes the
// old one's place only once every write, the flush to the disk and the close succeeded.

#include <QByteArray>
#include <QString>

#include <filesystem>

// False, with the reason, when the file was left as it was.
bool ReplaceFileContents(const std::filesystem::path& file, QByteArrayView bytes, QString* error);
