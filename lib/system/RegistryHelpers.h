#pragma once
// One registry value per call: open (or create) the key, read or write, close. Each returns
// the system error code (ERROR_SUCCESS = 0). Sizes are in bytes; for strings pass
// sizeof(buffer) of a wchar_t array.

#include "platform/win/Registry.h"

// Reads whatever type the value has; *cbData: in the buffer's size, out the bytes read.
LONG RegReadBinary(HKEY root, const wchar_t* subKey, const wchar_t* valueName, BYTE* data, DWORD* cbData);

// *value holds the default on entry and keeps it on any failure. Only a REG_DWORD or a
// 4-byte REG_BINARY value is read.
LONG RegReadDword(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD* value);

// Only a REG_SZ value is read. On failure the buffer holds an empty string; the buffer's
// last character is always 0, so a value too long for it fails (ERROR_MORE_DATA).
LONG RegReadString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, wchar_t* buffer, DWORD cbBuffer);

// The writers create the key path when it is missing.
LONG RegWriteBinary(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const BYTE* data, DWORD cbData);
LONG RegWriteDword(HKEY root, const wchar_t* subKey, const wchar_t* valueName, DWORD value);
LONG RegWriteString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* string);
