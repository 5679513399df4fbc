#pragma once
// hue_ramp's settings key below HKEY_CURRENT_USER.

inline constexpr wchar_t kHueRampSettingsKey[] = L"Software\\Quillon\\Hue_Ramp";
