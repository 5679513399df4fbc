/*
 * Writes fixture files whole, creating missing parent folders and replacing old contents, and
 * reads them back as bytes. Each failure throws std::runtime_error naming the path.
 */
#include "tests/support/FixtureFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

void WriteFixtureFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so a file that could not be opened is reported here
    // as well.
    if (!out) throw std::runtime_error("cannot write fixture " + path.string());
}

void WriteFixtureFile(const std::filesystem::path& path, std::string_view text) {
    WriteFixtureFile(path, Bytes(text.begin(), text.end()));
}

Bytes ReadFixtureFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read fixture " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
