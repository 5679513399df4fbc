#pragma once
// The recent files of the File menu, newest first, each path once.

#include <filesystem>
#include <vector>

class CRecentFileList {
public:
    explicit CRecentFileList(int maxSize) : m_nMaxSize(maxSize) {}

    int GetSize() const { return m_nMaxSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    // Empty for an index beyond the list.
    std::filesystem::path GetAt(int index) const;
    // Puts the path first; an older entry for the same file goes, and so does the oldest
    // entry of a full list.
    void Add(const std::filesystem::path& path);
    void Remove(int index);

private:
    int m_nMaxSize;
    std::vector<std::filesystem::path> m_files;
};
