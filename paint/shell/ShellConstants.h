#pragma once
// What tells the programs that share the shell apart: one record of constants per program,
// from which the shell's application, document, frame and dialogs take their identity.

#include "platform/win/WinTypes.h"

struct ShellConstants {
    // The application's name: message-box captions and the profile key below "Software\Quillon".
    const wchar_t* title;
    // Every per-user value (HKCU) and every installed value (HKLM) the shell reads lies under it.
    const wchar_t* settingsKey;
    // The HKLM value under settingsKey that holds the help file's path.
    const wchar_t* helpPathValue;
    UINT docTemplateId;
    const wchar_t* docString;
};

inline constexpr ShellConstants kCorvanePaintConstants{
    L"Corvane Paint", L"Software\\Quillon\\Corvane Paint\\Settings", L"Corvane_Paint_help_path", 128,
    L"Corvane Paint\n\nCorv_p\n\n\nCorvanepaint.Document\nCorv_p Document"};

// The running program's constants: Corvane Paint's unless the program has put its own in place.
const ShellConstants& GetShellConstants();
// Kept by reference: the record must outlive its use.
void SetShellConstants(const ShellConstants& constants);
