/*
 * Keeps recent paths newest first, each once, up to the fixed size.
 */
#include "platform/mfc/RecentFileList.h"

#include <algorithm>

std::filesystem::path CRecentFileList::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_files[static_cast<std::size_t>(index)] : std::filesystem::path();
}

void CRecentFileList::Add(const std::filesystem::path& path) {
    if (path.empty() || m_nMaxSize <= 0) return;
    // absolute followed by lexically_normal makes "docs/../a.txt" and the full path of a.txt one
    // entry, so adding it again moves it to the front.
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    std::erase(m_files, full);
    m_files.insert(m_files.begin(), full);
    // Only a new entry can overflow: with size 4 and four files, adding a fifth drops the oldest.
    if (GetCount() > m_nMaxSize) m_files.resize(static_cast<std::size_t>(m_nMaxSize));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}
