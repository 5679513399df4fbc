#pragma once
// What the file-format code reads from and writes to: a seekable run of bytes.
// Positions are absolute; every failure is a return value.

#include <cstdint>

class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual std::int64_t Position() = 0;  // -1 on failure
    virtual std::int64_t Length() = 0;    // -1 on failure
    virtual bool Seek(std::int64_t position) = 0;
    // Bytes read, fewer only at the end; -1 on failure.
    virtual std::int64_t Read(void* data, std::int64_t count) = 0;
    // True when all count bytes were written.
    virtual bool Write(const void* data, std::int64_t count) = 0;

    // True when exactly count bytes arrived.
    bool ReadAll(void* data, std::int64_t count) { return Read(data, count) == count; }
};
