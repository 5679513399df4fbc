#pragma once
// The registry calls the settings helpers make: open or create a key, query and set a
// value, close. HKEY_CURRENT_USER is the user's store and HKEY_LOCAL_MACHINE the
// installation's read-only machine store (see RegistryStore for where they live). Each is
// read once for the process and again only when another program changed its file; the calls
// come from one thread.
// String data is wchar_t text and every size is in bytes of it (4 bytes a character
// here): pass sizeof(buffer).

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

struct RegistryKey;
using HKEY = RegistryKey*;
using REGSAM = DWORD;

extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Opens an existing key below root (an empty or null subKey opens root itself).
// Any write access to HKEY_LOCAL_MACHINE is refused with ERROR_ACCESS_DENIED.
LONG RegOpenKeyExW(HKEY root, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);

// Opens the key, creating it when missing; the class is not kept. A key exists while it or
// a key below holds a value, so a key created without one leaves nothing behind.
LONG RegCreateKeyExW(HKEY root, const wchar_t* subKey, DWORD reserved, const wchar_t* keyClass, DWORD options,
                     REGSAM access, const void* securityAttributes, HKEY* result, DWORD* disposition);

// Null data asks for the size only. A buffer that is too small gets nothing and
// ERROR_MORE_DATA, with the size needed in *cbData. A string comes back with its NUL.
LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData);

// Stores REG_DWORD (4 bytes), REG_SZ (the text up to its first NUL) or REG_BINARY.
// Every other type is refused; so is an empty value name.
LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData);

LONG RegCloseKey(HKEY key);

// Values set in the user's store while a batch is alive stay in memory, and reach the file in
// one write when the outermost batch ends: a window's placement, a dialog's values. Outside a
// batch each value reaches the file at once, as a value that another running program reads
// must. Batches nest; the values held read back meanwhile.
class RegistryWriteBatch {
public:
    RegistryWriteBatch();
    ~RegistryWriteBatch();
    RegistryWriteBatch(const RegistryWriteBatch&) = delete;
    RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;
};
