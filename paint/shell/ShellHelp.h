#pragma once
// Help in the shell: the application's current help context, which F1 opens, and the help
// file's topics by context number.

#include "platform/win/WinTypes.h"

// The context F1 opens while no dialog with a context of its own is up.
inline constexpr int kMainHelpContext = 1000;

// The application object keeps the current context (its m_nHelpContext) and installs it
// here, so that the shell's dialogs reach it without an application object; until one is
// installed (and in tests) a number of the shell's own stands in. Null goes back to it.
void InstallHelpContext(int* context);
int GetHelpContext();
void SetHelpContext(int context);

// Opens the topic of the context in the help file that the installation names (the
// program's help-path value under its settings key in HKLM); nothing when it names none.
void ShowHelpContext(DWORD context);
// Opens a page of that help file by name, likewise.
void ShowHelpPage(const wchar_t* page);

// The About topic, which the About box's link opens.
inline constexpr const wchar_t* kAboutHelpPage = L"about.html";
