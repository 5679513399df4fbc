/*
 * Reads and writes bytes between a CFile and one buffer, in the direction fixed at construction,
 * and builds the little-endian number operators on top.
 */
#include "platform/mfc/Archive.h"

#include <algorithm>
#include <cstring>

// The buffer is at least 16 bytes, whatever size is asked for.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_bLoading((mode & load) != 0), m_buffer(static_cast<std::size_t>(std::max(bufferSize, 16))) {}

void CArchive::CheckOpen() const {
    // After Close the file pointer is null, so every later call throws.
    if (!m_pFile) throw CArchiveException(CArchiveException::genericException, "The archive is closed.");
}

void CArchive::Flush() {
    CheckOpen();
    if (m_bLoading || m_nEnd == 0) return;
    const std::size_t pending = m_nEnd;
    // Cleared before writing, so if the file's Write throws, those bytes are not written again by
    // a later Flush.
    m_nEnd = 0;
    m_pFile->Write(m_buffer.data(), static_cast<UINT>(pending));
}

void CArchive::Close() {
    Flush();
    // If Flush throws, the archive stays attached to the file.
    m_pFile = nullptr;
}

UINT CArchive::Read(void* buffer, UINT count) {
    CheckOpen();
    if (!m_bLoading) throw CArchiveException(CArchiveException::genericException, "The archive is for storing.");
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_nNext == m_nEnd) {
            // Large reads go straight to the caller; small ones refill the buffer.
            if (count - done >= m_buffer.size()) return done + m_pFile->Read(out + done, count - done);
            m_nNext = 0;
            m_nEnd = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_nEnd == 0) break;
        }
        const std::size_t step = std::min<std::size_t>(count - done, m_nEnd - m_nNext);
        std::memcpy(out + done, m_buffer.data() + m_nNext, step);
        m_nNext += step;
        done += static_cast<UINT>(step);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count) {
    CheckOpen();
    if (m_bLoading) throw CArchiveException(CArchiveException::genericException, "The archive is for loading.");
    const auto* in = static_cast<const BYTE*>(buffer);
    // Example: with 16 bytes of buffer, 10 of them used, and 8 more to write, the buffer is
    // flushed and the 8 bytes are then buffered, as they are fewer than 16.
    if (m_nEnd + count > m_buffer.size()) {
        Flush();
        if (count >= m_buffer.size()) {
            m_pFile->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_nEnd, in, count);
    m_nEnd += count;
}

void CArchive::ReadExactly(BYTE* buffer, UINT count) {
    if (Read(buffer, count) != count) {
        throw CArchiveException(CArchiveException::endOfFile, "The file ends too soon.");
    }
}

void CArchive::WriteLittleEndian(std::uint64_t value, UINT size) {
    BYTE bytes[8];
    // Lowest byte first: WORD 0x1234 is written as 0x34 then 0x12; size is at most 8.
    for (UINT i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
    Write(bytes, size);
}

std::uint64_t CArchive::ReadLittleEndian(UINT size) {
    BYTE bytes[8];
    ReadExactly(bytes, size);
    std::uint64_t value = 0;
    for (UINT i = 0; i < size; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}

CArchive& CArchive::operator<<(BYTE value) {
    WriteLittleEndian(value, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD value) {
    WriteLittleEndian(value, 2);
    return *this;
}

CArchive& CArchive::operator<<(DWORD value) {
    WriteLittleEndian(value, 4);
    return *this;
}

// Stored as its DWORD bits, so -1 is written as four 0xFF bytes and reads back as -1 through the
// LONG reader.
CArchive& CArchive::operator<<(LONG value) { return *this << static_cast<DWORD>(value); }

CArchive& CArchive::operator>>(BYTE& value) {
    value = static_cast<BYTE>(ReadLittleEndian(1));
    return *this;
}

CArchive& CArchive::operator>>(WORD& value) {
    value = static_cast<WORD>(ReadLittleEndian(2));
    return *this;
}

CArchive& CArchive::operator>>(DWORD& value) {
    value = static_cast<DWORD>(ReadLittleEndian(4));
    return *this;
}

CArchive& CArchive::operator>>(LONG& value) {
    DWORD bits = 0;
    *this >> bits;
    value = static_cast<LONG>(bits);
    return *this;
}
