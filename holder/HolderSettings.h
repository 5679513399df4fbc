#pragma once
// Where the palette holder keeps its settings: HKEY_CURRENT_USER "Software\Quillon\Swatch_Picker".

#include "platform/win/WinTypes.h"

#include <optional>

inline const wchar_t* const kHolderSettingsKey = L"Software\\Quillon\\Swatch_Picker";

// The DWORD value; none when it is missing or of another type.
std::optional<DWORD> ReadHolderSetting(const wchar_t* name);
void WriteHolderSetting(const wchar_t* name, DWORD value);
