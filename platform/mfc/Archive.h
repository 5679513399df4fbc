#pragma once
// The framework's archive: numbers written to or read from a file through a buffer, in
// little-endian order whatever the machine. A read past the end of the file throws
// CArchiveException with endOfFile; a failed write throws the file's CFileException.

#include "platform/mfc/File.h"
#include "platform/win/WindowMessage.h"

#include <stdexcept>
#include <string>
#include <vector>

class CArchiveException : public std::runtime_error {
public:
    enum Cause { none, genericException, badSchema, endOfFile };

    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}

    Cause m_cause;
};

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    // The file stays the caller's and must outlive the archive.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // An archive dropped without Close (after an exception) writes nothing more.
    ~CArchive() = default;

    BOOL IsLoading() const { return m_bLoading ? TRUE : FALSE; }
    BOOL IsStoring() const { return m_bLoading ? FALSE : TRUE; }

    // Writes out what a storing archive holds; the file stays open.
    void Flush();
    // Flushes; the archive is then done with the file.
    void Close();

    // Up to count bytes; fewer only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(LONG value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(LONG& value);

private:
    // Exactly count bytes, or CArchiveException at the end of the file.
    void ReadExactly(BYTE* buffer, UINT count);
    void WriteLittleEndian(std::uint64_t value, UINT size);
    std::uint64_t ReadLittleEndian(UINT size);
    void CheckOpen() const;

    CFile* m_pFile;
    bool m_bLoading;
    std::vector<BYTE> m_buffer;
    // Loading: the bytes of m_buffer not handed out yet lie in [m_nNext, m_nEnd).
    // Storing: m_nEnd bytes wait to be written.
    std::size_t m_nNext = 0;
    std::size_t m_nEnd = 0;
};
