// Child process of the settings-store tests: writes `count` DWORD values named <prefix>0,
// <prefix>1, ... into HKEY_CURRENT_USER "Software\Quillon\Race", one call each, as a
// program saving its settings would. Exits 0 when every write succeeded.

#include "platform/win/Registry.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string prefix = argv[1];
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const std::wstring name = std::wstring(prefix.begin(), prefix.end()) + std::to_wstring(i);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\Race", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
            return 1;
        }
        const DWORD value = static_cast<DWORD>(i);
        const LONG written = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                            sizeof value);
        RegCloseKey(key);
        if (written != ERROR_SUCCESS) return 1;
    }
    return 0;
}
