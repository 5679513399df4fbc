#pragma once
// The running program's own values in the settings stores: everything the shell keeps lies
// under the settings key of its ShellConstants.

#include "platform/win/WinTypes.h"

#include <optional>

// The key of the running program, in the user's store (HKCU) and the installation's (HKLM).
const wchar_t* ShellSettingsKey();
// A number of the user's store; nothing when it is missing or not a number.
std::optional<DWORD> ReadShellSetting(const wchar_t* name);
// A failed write is not reported: the program goes on with the value it has.
void WriteShellSetting(const wchar_t* name, DWORD value);
