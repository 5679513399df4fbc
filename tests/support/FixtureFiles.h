#pragma once
// Writing and reading the small files that tests make for themselves.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

void WriteFixtureFile(const std::filesystem::path& path, const Bytes& bytes);
void WriteFixtureFile(const std::filesystem::path& path, std::string_view text);
Bytes ReadFixtureFile(const std::filesystem::path& path);

// Appends a value's bytes, little-endian, as file formats store them.
template <typename T>
void AppendLittleEndian(Bytes& bytes, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Puts a 32-bit value at `at`, big-endian, as PNG stores it.
inline void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
