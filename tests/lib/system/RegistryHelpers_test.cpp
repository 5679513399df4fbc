/*
 * Checks the registry helpers inside a fresh TempEnvironment per test. WriteFixtureValues stores
 * values of each kind with the writers themselves. The read tests then compare each helper's
 * return code and output against a case table. RegReadDword must leave the caller's value alone on
 * failure. RegReadString must stay within the byte size given and terminate its text.
 * RegReadBinary must report the size the value needs, writers must create missing keys, and the
 * machine hive must stay readable but not writable.
 */
#include "lib/system/RegistryHelpers.h"

#include "platform/win/RegistryStore.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kKey[] = L"Software\\Quillon\\Helpers";
// Preset into the output before every read, so any read that fails yet writes something shows up
// as a changed value.
constexpr DWORD kDefault = 99;

// Values of every kind under kKey, written by the helpers themselves.
void WriteFixtureValues() {
    // ASSERT_EQ here returns only from this helper, not from the calling test, which then goes on
    // with whatever values were written.
    const BYTE four[] = {1, 2, 3, 4};
    const BYTE eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const BYTE two[] = {1, 2};
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kKey, L"dword", 0x12345678), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteBinary(HKEY_CURRENT_USER, kKey, L"four", four, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteBinary(HKEY_CURRENT_USER, kKey, L"eight", eight, 8), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteBinary(HKEY_CURRENT_USER, kKey, L"two", two, 2), ERROR_SUCCESS);
    // Mixed non-ASCII scripts check that wide text survives the write and read unchanged.
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, L"path", L"/home/zoë/Документы/絵"), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, L"abc", L"abc"), ERROR_SUCCESS);
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, L"empty", L""), ERROR_SUCCESS);
}

}  // namespace

TEST(RegistryHelpers, ReadDwordKeepsTheDefaultOnEveryFailure) {
    TempEnvironment environment;
    WriteFixtureValues();
    struct Case {
        HKEY root;
        const wchar_t* key;
        const wchar_t* name;
        LONG code;
        DWORD value;
    } cases[] = {
        {HKEY_CURRENT_USER, kKey, L"dword", ERROR_SUCCESS, 0x12345678},
        {HKEY_CURRENT_USER, L"SOFTWARE\\quillon\\HELPERS", L"DWord", ERROR_SUCCESS, 0x12345678},
        {HKEY_CURRENT_USER, kKey, L"four", ERROR_SUCCESS, 0x04030201},
        {HKEY_CURRENT_USER, kKey, L"eight", ERROR_MORE_DATA, kDefault},
        {HKEY_CURRENT_USER, kKey, L"two", ERROR_UNSUPPORTED_TYPE, kDefault},
        {HKEY_CURRENT_USER, kKey, L"empty", ERROR_UNSUPPORTED_TYPE, kDefault},  // a string of 4 bytes
        {HKEY_CURRENT_USER, kKey, L"missing", ERROR_FILE_NOT_FOUND, kDefault},
        {HKEY_CURRENT_USER, L"Software\\Quillon\\Missing", L"dword", ERROR_FILE_NOT_FOUND, kDefault},
        {HKEY_LOCAL_MACHINE, kKey, L"dword", ERROR_FILE_NOT_FOUND, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
        // Reset for each case, so the expected value proves what this one call left behind.
        DWORD value = kDefault;
        EXPECT_EQ(RegReadDword(c.root, c.key, c.name, &value), c.code);
        EXPECT_EQ(value, c.value);
    }
}

TEST(RegistryHelpers, ReadStringStaysInsideTheBufferAndIsAlwaysTerminated) {
    TempEnvironment environment;
    WriteFixtureValues();
    const std::wstring path = L"/home/zoë/Документы/絵";
    struct Case {
        const wchar_t* name;
        DWORD chars;  // the buffer given, in characters
        LONG code;
        std::wstring text;
    } cases[] = {
        {L"path", 260, ERROR_SUCCESS, path},
        {L"abc", 4, ERROR_SUCCESS, L"abc"},  // exactly fits with its NUL
        {L"abc", 3, ERROR_MORE_DATA, L""},
        {L"empty", 1, ERROR_SUCCESS, L""},
        {L"dword", 260, ERROR_UNSUPPORTED_TYPE, L""},
        {L"four", 260, ERROR_UNSUPPORTED_TYPE, L""},
        {L"missing", 260, ERROR_FILE_NOT_FOUND, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString() + " in " + std::to_string(c.chars));
        // Eight spare '#' characters after the given length act as a guard; any write past the
        // stated size would change them.
        std::vector<wchar_t> buffer(c.chars + 8, L'#');
        // The helper takes its size in bytes, so the character count is scaled by sizeof(wchar_t).
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, c.name, buffer.data(), c.chars * sizeof(wchar_t)), c.code);
        // Reading up to the first NUL means a failed read must still leave a NUL at the start; for
        // "abc" in 3 characters there is no room for its terminator, so the result is empty.
        EXPECT_EQ(std::wstring(buffer.data()), c.text);
        EXPECT_EQ(std::wstring(buffer.end() - 8, buffer.end()), std::wstring(8, L'#'));
    }
    // A size of part of one character: nothing can be read or terminated, nothing is touched.
    wchar_t single = L'#';
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, L"empty", &single, 2), ERROR_MORE_DATA);
    EXPECT_EQ(single, L'#');
    // A null buffer is rejected even when the size is large enough.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kKey, L"empty", nullptr, 8), ERROR_INVALID_PARAMETER);
}

TEST(RegistryHelpers, WritersCreateTheKeyPathAndStoreTypedValues) {
    TempEnvironment environment;
    // Writing three levels deep must create every missing key on the way, which the open of the
    // intermediate key A then checks.
    ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillon\\A\\B\\C", L"empty", L""), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // An empty string is its NUL alone; RegReadBinary reads any type and says how much it read.
    BYTE bytes[16] = {};
    DWORD size = sizeof bytes;
    EXPECT_EQ(RegReadBinary(HKEY_CURRENT_USER, L"Software\\Quillon\\A\\B\\C", L"empty", bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(wchar_t));
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kKey, L"dword", 0xCAFE), ERROR_SUCCESS);
    size = sizeof bytes;
    EXPECT_EQ(RegReadBinary(HKEY_CURRENT_USER, kKey, L"dword", bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    // The DWORD is stored little-endian, so the two low bytes rebuild 0xCAFE.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0xCAFE);
    size = 3;
    // A 3-byte buffer cannot hold the 4-byte DWORD; the call fails but sets size to the 4 bytes
    // needed.
    EXPECT_EQ(RegReadBinary(HKEY_CURRENT_USER, kKey, L"dword", bytes, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegWriteString(HKEY_CURRENT_USER, kKey, L"null", nullptr), ERROR_INVALID_PARAMETER);
}

TEST(RegistryHelpers, MachineValuesAreReadButNeverWritten) {
    TempEnvironment environment;
    {
        // Writes the machine value directly through the store, because the helpers may not write
        // there; the scope closes the store before the helpers read it.
        RegistryStore store(environment.MachineStore(), RegistryStore::Access::ReadWrite);
        ASSERT_EQ(store.Set("Software\\Quillon\\Hue_Ramp", "Hue_Ramp_exe_folder", StoreRelativePath{"../../bin/"}),
                  ERROR_SUCCESS);
    }
    wchar_t folder[260];
    ASSERT_EQ(RegReadString(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Hue_Ramp", L"Hue_Ramp_exe_folder", folder,
                            sizeof folder),
              ERROR_SUCCESS);
    // The relative "../../bin/" is expected to read back as the environment root followed by
    // "bin/".
    EXPECT_EQ(QString::fromWCharArray(folder).toStdString(), (environment.Root() / "bin/").string());
    const BYTE data[] = {1};
    EXPECT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Hue_Ramp", L"Hue_Ramp_exe_folder", L"/tmp/"),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegWriteDword(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\New", L"x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegWriteBinary(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\New", L"x", data, 1), ERROR_ACCESS_DENIED);
    // A second read after the refused writes shows the stored value unchanged.
    ASSERT_EQ(RegReadString(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Hue_Ramp", L"Hue_Ramp_exe_folder", folder,
                            sizeof folder),
              ERROR_SUCCESS);
    EXPECT_EQ(QString::fromWCharArray(folder).toStdString(), (environment.Root() / "bin/").string());
}
