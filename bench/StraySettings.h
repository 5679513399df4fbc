#pragma once
// A large settings file, as the benchmarks of the settings store plant it: stray keys of some
// forgotten program, a hundred to a section (400000 make about 20 MB).

#include <filesystem>
#include <fstream>

// Adds the keys at the end of the file, which need not exist yet.
inline void AppendStraySettings(const std::filesystem::path& file, long keys) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::app);
    for (long key = 0; key < keys; ++key) {
        if (key % 100 == 0) out << "[stray" << key / 100 << "]\n";
        out << "key" << key % 100 << "=sz:a value some program forgot here long ago\n";
    }
}
