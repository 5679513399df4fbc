#pragma once
// Finding and changing the chunks of a PNG file that a test wrote, so that it can be damaged
// or bent the way other programs' files are.

#include "tests/support/FixtureFiles.h"

#include <gtest/gtest.h>

#include <cstring>

inline std::uint32_t BigEndianAt(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Where a PNG chunk of that type begins (its length field).
inline std::size_t FindChunk(const Bytes& png, const char* type) {
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + BigEndianAt(png, at)) {
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    }
    ADD_FAILURE() << "no chunk " << type;
    return 0;
}

// Gives a changed chunk a right checksum again, so that the reader looks at its content.
inline void FixChunkCrc(Bytes& png, std::size_t at) {
    const std::uint32_t length = BigEndianAt(png, at);
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    PutBigEndian(png, at + 8 + length, ~crc);
}
