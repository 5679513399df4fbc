#include "lib/palette/Launchers.h"

#include "lib/system/RegistryHelpers.h"
#include "platform/win/ProgramLauncher.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace {

// Room for any folder the file system allows, not only for 260 characters.
constexpr std::size_t kFolderChars = 4096;

int Launch(const wchar_t* key, const wchar_t* value, const char* program, const QStringList& arguments) {
    std::vector<wchar_t> folder(kFolderChars);
    if (RegReadString(HKEY_LOCAL_MACHINE, key, value, folder.data(),
                      static_cast<DWORD>(folder.size() * sizeof(wchar_t))) != ERROR_SUCCESS) {
        return -1;
    }
    // Joined as a path, so a folder value without its final separator still names the program.
    const std::filesystem::path path = std::filesystem::path(QString::fromWCharArray(folder.data()).toStdString()) / program;
    return ProgramLauncher::Current().Start(path, arguments) ? 0 : -1;
}

}  // namespace

int LaunchSwatchPicker() {
    return Launch(L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_exe_folder", "swatchPicker",
                  {QStringLiteral("remote")});
}

int LaunchHueRamp() { return Launch(L"Software\\Quillon\\Hue_Ramp", L"Hue_Ramp_exe_folder", "hue_ramp", {}); }
