/*
 * Each call opens the key, does one read or write, and closes the key again, so no handle outlives
 * a call. The two private helpers hold the open and close steps. The public readers check the
 * value's type and size before trusting the bytes; the public writers fix the type and byte count.
 * Every path returns the first failing system code, or the code of the read or write itself.
 */
#include "lib/system/RegistryHelpers.h"

#include <cwchar>

namespace {

// Reads one value into data; the type goes to *type.
LONG ReadValue(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD* type, BYTE* data, DWORD* cbData) {
    // The open key is closed whatever the query returns. A failure to open is passed back
    // unchanged, so a missing key reads as ERROR_FILE_NOT_FOUND.
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(root, subKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return opened;
    const LONG read = RegQueryValueExW(key, valueName, nullptr, type, data, cbData);
    RegCloseKey(key);
    return read;
}

LONG WriteValue(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD type, const BYTE* data,
                DWORD cbData) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // RegCreateKeyExW opens the key when it exists and otherwise creates it with every missing
    // parent. disposition says which happened, but nothing reads it.
    const LONG created = RegCreateKeyExW(root, subKey, 0, L"QuillonData", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                         nullptr, &key, &disposition);
    if (created != ERROR_SUCCESS) return created;
    const LONG written = RegSetValueExW(key, valueName, 0, type, data, cbData);
    RegCloseKey(key);
    return written;
}

}  // namespace

LONG RegReadBinary(HKEY root, const wchar_t* subKey, const wchar_t* valueName, BYTE* data, DWORD* cbData) {
    // A null type pointer asks the system not to report the type, so any value type is copied as
    // raw bytes.
    return ReadValue(root, subKey, valueName, nullptr, data, cbData);
}

LONG RegReadDword(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD* value) {
    if (!value) return ERROR_INVALID_PARAMETER;
    DWORD read = 0;
    DWORD type = REG_NONE;
    // The size goes in as 4 bytes. A longer value then fails with ERROR_MORE_DATA, so read is only
    // ever a whole DWORD or a shorter binary value.
    DWORD cb = sizeof read;
    LONG code = ReadValue(root, subKey, valueName, &type, reinterpret_cast<BYTE*>(&read), &cb);
    // A string or a shorter binary value would leave a number made of stray bytes.
    if (code == ERROR_SUCCESS && !(type == REG_DWORD || (type == REG_BINARY && cb == sizeof read))) {
        code = ERROR_UNSUPPORTED_TYPE;
    }
    // read is copied out only on success, which is how the caller's default survives every
    // failure.
    if (code == ERROR_SUCCESS) *value = read;
    return code;
}

LONG RegReadString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, wchar_t* buffer, DWORD cbBuffer) {
    if (!buffer) return ERROR_INVALID_PARAMETER;
    DWORD type = REG_NONE;
    // cb is a copy, so cbBuffer still holds the buffer's full size for the terminator step below.
    DWORD cb = cbBuffer;
    LONG code = ReadValue(root, subKey, valueName, &type, reinterpret_cast<BYTE*>(buffer), &cb);
    // Any other type would come back as a string without its terminating NUL.
    if (code == ERROR_SUCCESS && type != REG_SZ) code = ERROR_UNSUPPORTED_TYPE;
    // The terminator goes in the buffer's last wchar_t. For a 10-byte buffer, chars is 5 and
    // buffer[4] becomes 0. A zero-byte buffer leaves chars at 0, and nothing is written.
    const DWORD chars = cbBuffer / sizeof(wchar_t);
    if (chars >= 1) {
        if (code != ERROR_SUCCESS) {
            buffer[0] = 0;
        } else {
            buffer[chars - 1] = 0;
        }
    }
    return code;
}

LONG RegWriteBinary(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const BYTE* data, DWORD cbData) {
    return WriteValue(root, subKey, valueName, REG_BINARY, data, cbData);
}

LONG RegWriteDword(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD value) {
    return WriteValue(root, subKey, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG RegWriteString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* string) {
    if (!string) return ERROR_INVALID_PARAMETER;
    // The byte count includes the terminating NUL: "ab" gives (2 + 1) * 2 = 6 bytes.
    const auto bytes = static_cast<DWORD>((std::wcslen(string) + 1) * sizeof(wchar_t));
    return WriteValue(root, subKey, valueName, REG_SZ, reinterpret_cast<const BYTE*>(string), bytes);
}
