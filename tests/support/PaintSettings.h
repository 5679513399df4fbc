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

// A start without the welcome, on a small picture.
inline void StoreQuickStart() {
    Store(L"AlreadyRanOnceFlag", 1);
    Store(L"bFileNewImageIsFullscreen", 0);
    Store(L"FileNewImageWidth", 64);
    Store(L"FileNewImageHeight", 48);
}
