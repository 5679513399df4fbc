#pragma once
// Corvane Paint's settings in the user's store, as tests set them up and read them back.

#include "lib/system/RegistryHelpers.h"

#include <optional>

inline const wchar_t* const kSettings = L"Software\\Quillon\\Corvane Paint\\Settings";

inline void Store(const wchar_t* name, DWORD value) { RegWriteDword(HKEY_CURRENT_USER, kSettings, name, value); }

inline std::optional<DWORD> Setting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kSettings, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}
