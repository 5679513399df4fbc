#include "paint/shell/FirstRun.h"

#include "paint/shell/ShellSettings.h"

namespace {

constexpr wchar_t kFlag[] = L"AlreadyRanOnceFlag";

}  // namespace

bool TakeFirstRun() {
    // Only the value's presence counts.
    if (ReadShellSetting(kFlag)) return false;
    WriteShellSetting(kFlag, 1);
    return true;
}
