/*
 * Reads and writes the holder's DWORD settings under its current-user registry key. A failed read
 * gives nothing; a failed write goes unreported.
 */
#include "holder/HolderSettings.h"

#include "lib/system/RegistryHelpers.h"

std::optional<DWORD> ReadHolderSetting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kHolderSettingsKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

void WriteHolderSetting(const wchar_t* name, DWORD value) {
    RegWriteDword(HKEY_CURRENT_USER, kHolderSettingsKey, name, value);
}
