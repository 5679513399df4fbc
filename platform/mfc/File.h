#pragma once
// The framework's file object: open a file, move about in it, read and write bytes.
// Failures other than a failed open or a short read are thrown as CFileException,
// as the framework does; callers that answer with status codes catch them.

#include "platform/win/WinTypes.h"

#include <QFileDevice>
#include <QString>

#include <filesystem>
#include <memory>
#include <stdexcept>

class CFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // With a write mode: create the file, or empty it when it exists.
        modeCreate = 0x1000,
        // With modeCreate and modeWrite: the bytes go to a checked save file (CheckedSaveFile),
        // which Close puts in place of the old one at once, or of the file it links to; a
        // read-only file is refused, and a file dropped without Close (after an exception on the
        // way) leaves the old one as it was. Such a file is written only, never read back.
        modeReplaceOnClose = 0x2000,
        // Lines of UTF-8 text through ReadString and WriteString, buffered.
        typeText = 0x4000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a file; a path beginning with ":/" names one of the program's resources
    // (read only). False when the file cannot be opened or is already open; a read mode
    // takes regular files only, refusing a named pipe, socket, device or folder at once.
    // With modeReplaceOnClose, new files that saves of older builds left behind
    // (path.<8 hex digits>.tmp) are removed first.
    bool Open(const std::filesystem::path& path, UINT openFlags);
    // Why the last Open failed.
    QString OpenFailure() const;
    // Writes what is still buffered and closes the file; throws when that write fails or,
    // with modeReplaceOnClose, when the new file cannot take the old one's place or its
    // folder cannot be synced.
    void Close();

    std::int64_t GetPosition() const;
    std::int64_t GetLength() const;
    // Moves to offset counted from begin, current or end; the new position.
    std::int64_t Seek(std::int64_t offset, UINT from);
    // Reads up to count bytes; fewer only at the end of the file.
    UINT Read(void* buffer, UINT count);
    // Writes all count bytes or throws.
    void Write(const void* buffer, UINT count);

    // The next line of a text file without its line end ("\n" or "\r\n"); false at the end.
    bool ReadString(QString& line);
    // Writes the text as UTF-8, line ends as they are in it, or throws.
    void WriteString(const QString& text);

private:
    void Fail(const char* what) const;
    bool IsOpen() const;
    // Opens the checked save file that Close puts in place of the path.
    bool OpenReplacement(const std::filesystem::path& path);

    // A QFile, or the CheckedSaveFile of modeReplaceOnClose.
    std::unique_ptr<QFileDevice> m_file;
    QString m_refusal;  // why Open refused the path before trying it
};
