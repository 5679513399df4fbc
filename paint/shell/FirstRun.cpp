#include "paint/shell/FirstRun.h"

#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"

namespace {

constexpr wchar_t kFlag[] = L"AlreadyRanOnceFlag";

}  // namespace

bool TakeFirstRun() {
    const wchar_t* key = GetShellConstants().settingsKey;
    DWORD flag = 0;
    // Only the value's presence counts.
    if (RegReadDword(HKEY_CURRENT_USER, key, kFlag, &flag) == ERROR_SUCCESS) return false;
    RegWriteDword(HKEY_CURRENT_USER, key, kFlag, 1);
    return true;
}
