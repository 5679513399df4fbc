/*
 * Reads and writes DWORD values in HKCU under the key that GetShellConstants gives at each call,
 * so SetShellConstants moves later reads and writes.
 */
#include "paint/shell/ShellSettings.h"

#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"

const wchar_t* ShellSettingsKey() { return GetShellConstants().settingsKey; }

std::optional<DWORD> ReadShellSetting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, ShellSettingsKey(), name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

void WriteShellSetting(const wchar_t* name, DWORD value) {
    RegWriteDword(HKEY_CURRENT_USER, ShellSettingsKey(), name, value);
}
