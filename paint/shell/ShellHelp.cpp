/*
 * Routes the help context through a pointer the application can redirect, and opens help topics in
 * the file whose path is stored in HKLM under the program's settings key.
 */
#include "paint/shell/ShellHelp.h"

#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"
#include "platform/mfc/HtmlHelp.h"

namespace {

int g_ownContext = kMainHelpContext;
// Get and Set act through this pointer, so after InstallHelpContext they touch the installed
// value.
int* g_pContext = &g_ownContext;

void ShowHelp(UINT command, std::uintptr_t data) {
    const ShellConstants& shell = GetShellConstants();
    // Room for any path the system allows; a longer value fails to read rather than being cut.
    wchar_t path[4096];
    if (RegReadString(HKEY_LOCAL_MACHINE, shell.settingsKey, shell.helpPathValue, path, sizeof(path)) !=
        ERROR_SUCCESS) {
        // Without a readable path value the request is dropped silently.
        return;
    }
    HtmlHelpW(GetDesktopWindow(), path, command, data);
}

}  // namespace

void InstallHelpContext(int* context) { g_pContext = context ? context : &g_ownContext; }

int GetHelpContext() { return *g_pContext; }

void SetHelpContext(int context) { *g_pContext = context; }

void ShowHelpContext(DWORD context) { ShowHelp(HH_HELP_CONTEXT, context); }

void ShowHelpPage(const wchar_t* page) { ShowHelp(HH_DISPLAY_TOPIC, reinterpret_cast<std::uintptr_t>(page)); }
