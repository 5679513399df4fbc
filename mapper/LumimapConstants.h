/*
 * Gives the shared shell Lumimap's name, settings key, help path value name and document template
 * string.
 */
#pragma once
// Lumimap's identity on the shared shell.

#include "paint/shell/ShellConstants.h"

inline constexpr ShellConstants kLumimapConstants{L"Lumimap", L"Software\\Quillon\\Lumimap\\Settings",
                                                  L"Lumimap_help_path", 128,
                                                  L"Lumimap\n\nLumimap_s\n\n\nLumimap.Document\nLumimap_s Document"};
