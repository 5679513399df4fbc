/*
 * Keeps the folder that file dialogs start in as the string value work_folder under the current
 * user's settings key. Reading fills a fixed wide buffer. Choosing falls back to the documents
 * folder or to an empty path. Remembering writes a file's folder and also makes it the current
 * directory.
 */
#include "lib/system/WorkFolder.h"

#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"

#include <QString>

#include <vector>

namespace {

// Room for any folder the file system allows, not only for 260 characters.
constexpr std::size_t kFolderChars = 4096;

}  // namespace

std::optional<std::filesystem::path> ReadWorkFolder(const wchar_t* settingsKey) {
    std::vector<wchar_t> folder(kFolderChars);
    if (RegReadString(HKEY_CURRENT_USER, settingsKey, L"work_folder", folder.data(),
                      static_cast<DWORD>(folder.size() * sizeof(wchar_t))) != ERROR_SUCCESS) {
        // Any failed read counts as nothing stored.
        return std::nullopt;
    }
    return std::filesystem::path(QString::fromWCharArray(folder.data()).toStdString());
}

std::filesystem::path InitialDialogFolder(const wchar_t* settingsKey) {
    const std::optional<std::filesystem::path> workFolder = ReadWorkFolder(settingsKey);
    if (!workFolder) return GetCorvaneDocumentsFolder();
    std::error_code error;
    return std::filesystem::is_directory(*workFolder, error) ? *workFolder : std::filesystem::path();
}

void RememberWorkFolder(const wchar_t* settingsKey, const std::filesystem::path& file) {
    // The appended empty element leaves a trailing separator, so the stored value names the folder
    // itself.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path() / "";
    RegWriteString(HKEY_CURRENT_USER, settingsKey, L"work_folder",
                   QString::fromStdString(folder.string()).toStdWString().c_str());
    std::error_code error;
    std::filesystem::current_path(folder, error);
}
