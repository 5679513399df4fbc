/*
 * Tests a registry emulation that keeps HKEY_CURRENT_USER values in an ini-style file under the
 * config home and reads HKEY_LOCAL_MACHINE from a separate machine store file that the registry
 * calls never write. Each test makes a TempEnvironment, so every file lives in a scratch folder.
 * The Read and Write helpers go through the Win32-style open or create, query or set, and close
 * calls as a program would, and results are compared as raw bytes. Tests cover value types and
 * sizes, case-insensitive names, where the machine store is found and how its relative paths
 * resolve, damaged files, write batches, two writer processes at once, and rereading a file
 * another program changed.
 */
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// posix_spawn is handed this environment, so the writer children inherit the variables the test
// set and with them the same user store file.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Subkey under HKEY_CURRENT_USER shared by the typed-value and batch tests.
constexpr wchar_t kKey[] = L"Software\\Quillon\\Test";

// The status of the last call made, the type the query reported, and the bytes it returned; data
// stays empty unless the query succeeded.
struct ReadResult {
    LONG code = -1;
    DWORD type = REG_NONE;
    Bytes data;
};

// Opens, queries with a buffer of `capacity` bytes and closes, as a caller would.
ReadResult Read(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD capacity = 1024) {
    ReadResult result;
    HKEY key = nullptr;
    result.code = RegOpenKeyExW(root, subKey, 0, KEY_READ, &key);
    if (result.code != ERROR_SUCCESS) return result;
    // The 0xEE fill makes any byte the query counts in `size` but does not write show up as a
    // mismatch against the expected data.
    result.data.assign(capacity, 0xEE);
    DWORD size = capacity;
    result.code = RegQueryValueExW(key, name, nullptr, &result.type, result.data.data(), &size);
    // On success `size` is the number of bytes written, for example 4 for a DWORD. On any failure,
    // such as ERROR_MORE_DATA, the data is cleared, so callers check only the code.
    result.data.resize(result.code == ERROR_SUCCESS ? size : 0);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    return result;
}

// Creates the key if it is absent and sets one value. A failed create is returned unchanged,
// before any set is tried. Otherwise the key is closed and the set's own status is returned.
LONG Write(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    const LONG created = RegCreateKeyExW(root, subKey, 0, L"QuillonData", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                         nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) return created;
    const LONG written = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return written;
}

// The REG_SZ layout the store hands back: the characters plus a terminating NUL, so (size + 1) *
// sizeof(wchar_t) bytes. L"" gives one NUL character's worth of zero bytes.
Bytes StringBytes(const std::wstring& text) {
    Bytes bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// A machine store written the way the build writes it, which HKEY_LOCAL_MACHINE then reads.
fs::path PlantMachineStore(TempEnvironment& environment, const fs::path& file) {
    // The file is built directly through RegistryStore with ReadWrite access, because every
    // registry call on HKEY_LOCAL_MACHINE refuses to write.
    fs::create_directories(file.parent_path());
    RegistryStore store(file, RegistryStore::Access::ReadWrite);
    EXPECT_EQ(store.Set("Software\\Quillon\\Brackwell", "corvane_data_sig", DWORD{3}), ERROR_SUCCESS);
    // Stored relative to the store file's folder. For root/first/share/quillon/registry.ini,
    // "../../bin/" later reads back as root/first/bin/.
    EXPECT_EQ(store.Set("Software\\Quillon\\Swatch_Picker", "swatch_picker_exe_folder",
                        StoreRelativePath{"../../bin/"}),
              ERROR_SUCCESS);
    // From here on, HKEY_LOCAL_MACHINE reads use this file.
    environment.Set("QUILLON_MACHINE_STORE", file.string());
    return file;
}

}  // namespace

TEST(Registry, UserValuesKeepTheirTypeAndSize) {
    TempEnvironment environment;
    const DWORD number = 0xA1B2C3D4;
    const Bytes binary{0, 1, 0xFF, 0x80, 7};
    // The text mixes characters an ini line would need to escape (quotes, semicolon, hash,
    // brackets, backslash, trailing space) with non-ASCII letters and a character outside the
    // Basic Multilingual Plane.
    const std::wstring text = L"Grüße, 日本 😀 \"quoted\" ; #[x] \\ end ";
    struct Case {
        const wchar_t* name;
        DWORD type;
        Bytes stored;
    } cases[] = {
        {L"number", REG_DWORD, Bytes(reinterpret_cast<const BYTE*>(&number), reinterpret_cast<const BYTE*>(&number) + 4)},
        {L"binary", REG_BINARY, binary},
        {L"no bytes", REG_BINARY, {}},
        {L"text", REG_SZ, StringBytes(text)},
        {L"empty", REG_SZ, StringBytes(L"")},
        {L"Übergröße", REG_SZ, StringBytes(L"42")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
        ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, c.name, c.type, c.stored.data(), static_cast<DWORD>(c.stored.size())),
                  ERROR_SUCCESS);
        const ReadResult read = Read(HKEY_CURRENT_USER, kKey, c.name);
        EXPECT_EQ(read.code, ERROR_SUCCESS);
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.data, c.stored);
        // An empty value has no smaller buffer to try, and size() - 1 would wrap around to the
        // largest DWORD.
        if (c.stored.empty()) continue;
        // Too small a buffer: nothing written, the size needed reported.
        const ReadResult tooSmall = Read(HKEY_CURRENT_USER, kKey, c.name, static_cast<DWORD>(c.stored.size() - 1));
        // Only the code can be compared here, because Read drops the data on any failure.
        EXPECT_EQ(tooSmall.code, ERROR_MORE_DATA);
    }
    // Writes to HKEY_CURRENT_USER land in this file under the config home.
    EXPECT_TRUE(fs::exists(environment.ConfigHome() / "Quillon" / "registry.ini"));

    // Null data asks for the size alone; a string written without its NUL reads back with one.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0;
    DWORD type = REG_NONE;
    // With a null data pointer the query still succeeds and reports the full size, NUL included.
    EXPECT_EQ(RegQueryValueExW(key, L"text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, (text.size() + 1) * sizeof(wchar_t));
    RegCloseKey(key);
    const std::wstring bare = L"abc";
    // Three characters are passed with no terminator, and the read is expected to carry one
    // appended.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, L"bare", REG_SZ, bare.data(), 3 * sizeof(wchar_t)), ERROR_SUCCESS);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, kKey, L"bare").data, StringBytes(bare));

    // Types the programs never use, and names the store cannot hold, are refused.
    EXPECT_EQ(Write(HKEY_CURRENT_USER, kKey, L"qword", 11, &number, 4), ERROR_INVALID_PARAMETER);
    // A REG_DWORD given 2 bytes is refused rather than stored short.
    EXPECT_EQ(Write(HKEY_CURRENT_USER, kKey, L"short", REG_DWORD, &number, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Write(HKEY_CURRENT_USER, kKey, L"", REG_DWORD, &number, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Write(HKEY_CURRENT_USER, kKey, L"a/b", REG_DWORD, &number, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Write(HKEY_CURRENT_USER, L"Software\\a/b", L"x", REG_DWORD, &number, 4), ERROR_INVALID_PARAMETER);
}

TEST(Registry, NamesMatchWithoutRegardToCaseAndKeysAppearWithTheirValues) {
    TempEnvironment environment;
    // In a fresh environment neither the key nor the value exists, and the open reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"x").code, ERROR_FILE_NOT_FOUND);

    HKEY key = nullptr;
    DWORD disposition = 0;
    // The raw call is used instead of Write so the disposition can be checked.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\Corvane Paint\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const DWORD first = 1;
    const DWORD second = 2;
    ASSERT_EQ(RegSetValueExW(key, L"MaximizedFlag", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&first), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Another spelling of the same key and value replaces it.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, L"SOFTWARE\\quillon\\CORVANE PAINT\\settings", L"maximizedflag", REG_DWORD,
                    &second, 4),
              ERROR_SUCCESS);
    // A third spelling still finds the value, and it holds the second write's 2, not the first's
    // 1.
    const ReadResult read = Read(HKEY_CURRENT_USER, L"software\\QUILLON\\corvane paint\\SETTINGS", L"MAXIMIZEDFLAG");
    EXPECT_EQ(read.code, ERROR_SUCCESS);
    EXPECT_EQ(read.data, Bytes({2, 0, 0, 0}));

    // Every key on the path now exists; a key below an open one is reached through it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\Corvane Paint\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // The same path, created again, now reports that it already existed.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    HKEY below = nullptr;
    // The subkey path here is relative to the handle for "Software", not to HKEY_CURRENT_USER.
    EXPECT_EQ(RegOpenKeyExW(key, L"Quillon\\Corvane Paint", 0, KEY_READ, &below), ERROR_SUCCESS);
    RegCloseKey(below);
    EXPECT_EQ(RegOpenKeyExW(key, L"Quillon\\Lumimap", 0, KEY_READ, &below), ERROR_FILE_NOT_FOUND);
    // A key opened for reading takes no writes.
    EXPECT_EQ(RegSetValueExW(key, L"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&first), 4), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // A missing value in an existing key gives the same code as a missing key.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon\\Corvane Paint\\Settings", L"missing").code,
              ERROR_FILE_NOT_FOUND);
}

TEST(Registry, MachineStoreIsReadOnlyAndFollowsTheInstallation) {
    TempEnvironment environment;
    // With no machine store planted yet, the machine value is not found.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Brackwell", L"corvane_data_sig").code,
              ERROR_FILE_NOT_FOUND);

    const fs::path file = PlantMachineStore(environment, environment.Root() / "first" / "share" / "quillon" /
                                                             "registry.ini");
    // The raw bytes are kept to prove below that refused writes leave the file untouched.
    const Bytes before = ReadFixtureFile(file);
    // Key and value are spelled with other cases than when planted, so the machine store matches
    // names without regard to case too.
    const ReadResult version = Read(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quillon\\Brackwell", L"Corvane_Data_Sig");
    EXPECT_EQ(version.code, ERROR_SUCCESS);
    EXPECT_EQ(version.type, REG_DWORD);
    EXPECT_EQ(version.data, Bytes({3, 0, 0, 0}));
    const ReadResult folder = Read(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_exe_folder");
    EXPECT_EQ(folder.type, REG_SZ);
    // The stored "../../bin/" comes back as an absolute path resolved against where the file lies.
    EXPECT_EQ(folder.data, StringBytes((environment.Root() / "first" / "bin/").wstring()));

    // Every way of writing is refused, and the file stays as the build made it.
    const DWORD value = 9;
    // Three routes are refused in turn: create-and-set through Write, opening with KEY_WRITE, and
    // setting through a handle opened only for reading.
    EXPECT_EQ(Write(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Brackwell", L"corvane_data_sig", REG_DWORD, &value, 4),
              ERROR_ACCESS_DENIED);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Brackwell", 0, KEY_WRITE, &key),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Brackwell", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"corvane_data_sig", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_EQ(ReadFixtureFile(file), before);

    // The installation moved: its folders move with it.
    const fs::path moved = environment.Root() / "second" / "share" / "quillon" / "registry.ini";
    fs::create_directories(moved.parent_path());
    // The copy is byte for byte, so only the file's location differs between the two reads.
    fs::copy_file(file, moved);
    environment.Set("QUILLON_MACHINE_STORE", moved.string());
    // The same stored relative path now resolves under root/second.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_exe_folder").data,
              StringBytes((environment.Root() / "second" / "bin/").wstring()));
}

TEST(Registry, MachineStoreIsFoundBesideTheProgramsFolder) {
    TempEnvironment environment;
    // An empty variable makes the lookup fall back to the program's own location.
    environment.Set("QUILLON_MACHINE_STORE", "");
    int argc = 1;
    char name[] = "registry_test";
    char* argv[] = {name, nullptr};
    // argc and argv must stay valid while the application object lives, as Qt requires, so they
    // are locals declared before it.
    QCoreApplication application(argc, argv);
    // For a program at P/bin/registry_test, the expected file is P/share/quillon/registry.ini: up
    // two levels from the executable, then share/quillon.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(RegistryStore::MachineStoreFile(),
              program.parent_path().parent_path() / "share" / "quillon" / "registry.ini");
}

TEST(Registry, DamagedStoreIsKeptAndStrayValuesAreReported) {
    TempEnvironment environment;
    const fs::path folder = environment.ConfigHome() / "Quillon";
    // One readable line under [software] (key Software\Quillon, value x), one line with no '=',
    // and an unclosed section header.
    const std::string damaged = "[software]\nquillon\\x=dword:00000001\nno equals sign\n[broken\n";
    WriteFixtureFile(folder / "registry.ini", damaged);
    const DWORD value = 2;
    // What can be read is used; before the first write the file as it was is kept beside it.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"x").data, Bytes({1, 0, 0, 0}));
    // The first write is where the damaged file is set aside, and the readable value x survives
    // the rewrite.
    EXPECT_EQ(Write(HKEY_CURRENT_USER, L"Software\\Quillon", L"y", REG_DWORD, &value, 4), ERROR_SUCCESS);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"x").data, Bytes({1, 0, 0, 0}));
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"y").data, Bytes({2, 0, 0, 0}));
    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("registry.ini.damaged-")) kept.push_back(entry.path());
    }
    // Exactly one copy is made, with the name prefix registry.ini.damaged- and the original bytes
    // unchanged.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFixtureFile(kept[0]), Bytes(damaged.begin(), damaged.end()));

    // Values that are not in the store's own form read as invalid data; a new write replaces one.
    WriteFixtureFile(folder / "registry.ini",
                     "[software]\n"
                     "quillon\\plain=hello\n"
                     "quillon\\letters=dword:xyz\n"
                     "quillon\\long=dword:123456789\n"
                     "quillon\\wide=dword:000000000000002a\n"
                     "quillon\\odd=\"hex:1,02\"\n"
                     "quillon\\list=hex:01,02\n");
    // None of these lines is in the store's own form for its type, so each read fails with
    // ERROR_INVALID_DATA.
    for (const wchar_t* name : {L"plain", L"letters", L"long", L"wide", L"odd", L"list"}) {
        SCOPED_TRACE(QString::fromWCharArray(name).toStdString());
        EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", name).code, ERROR_INVALID_DATA);
    }
    // Writing over a bad value makes it readable, while the other bad values stay as they were.
    EXPECT_EQ(Write(HKEY_CURRENT_USER, L"Software\\Quillon", L"plain", REG_DWORD, &value, 4), ERROR_SUCCESS);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"plain").code, ERROR_SUCCESS);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"letters").code, ERROR_INVALID_DATA);
}

TEST(Registry, ABatchWritesItsValuesToTheFileWhenItEndsAndOthersGoAtOnce) {
    TempEnvironment environment;
    // Reads the file from disk on each call, so it shows what has actually been written so far,
    // not what the store holds in memory.
    const auto FileHolds = [](const std::string& text) {
        const Bytes bytes = ReadFixtureFile(RegistryStore::UserStoreFile());
        return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
    };
    const DWORD one = 1;
    ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, L"alone", REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
    // With no batch alive, the write is already in the file when Write returns.
    EXPECT_TRUE(FileHolds("alone=dword:00000001"));
    {
        const RegistryWriteBatch batch;
        ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, L"outer", REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
        {
            // Ending the inner batch writes nothing to the file; only the end of the outermost
            // batch does.
            const RegistryWriteBatch inner;
            ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, L"inner", REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
        }
        EXPECT_FALSE(FileHolds("outer=") || FileHolds("inner="));
        // Read back meanwhile through the batch.
        EXPECT_EQ(Read(HKEY_CURRENT_USER, kKey, L"inner").data, Bytes({1, 0, 0, 0}));
    }
    // Both values reach the file once the outer batch ends.
    EXPECT_TRUE(FileHolds("outer=dword:00000001") && FileHolds("inner=dword:00000001"));
}

TEST(Registry, AKeyMadeInsideABatchOpensBeforeTheBatchEnds) {
    TempEnvironment environment;
    const DWORD one = 1;
    // This first write makes the user store file, with kKey in it, before the batch starts.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, kKey, L"before", REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
    // The file has keys, but not this one: only the batch's copy knows it.
    const RegistryWriteBatch batch;
    const DWORD two = 2;
    ASSERT_EQ(Write(HKEY_CURRENT_USER, L"Software\\Quillon\\Made Now", L"v", REG_DWORD, &two, sizeof two),
              ERROR_SUCCESS);
    const ReadResult read = Read(HKEY_CURRENT_USER, L"Software\\Quillon\\Made Now", L"v");
    EXPECT_EQ(read.code, ERROR_SUCCESS);
    EXPECT_EQ(read.data, Bytes({2, 0, 0, 0}));
}

TEST(Registry, TwoProcessesWritingOneKeyLoseNothing) {
    TempEnvironment environment;
    // Forty writes per child, each reopening the key, give the two processes many chances to
    // interleave their writes to the one file.
    constexpr int kCount = 40;
    const std::string count = std::to_string(kCount);
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        std::vector<std::string> arguments{REGISTRY_WRITER, prefix, count};
        std::vector<char*> argv;
        // data() gives the non-const char* that posix_spawn expects. The strings stay alive in
        // `arguments` until the spawn returns.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, REGISTRY_WRITER, nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Both children are waited for before any read, so every write has finished.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const wchar_t* prefix : {L"a", L"b"}) {
        for (int i = 0; i < kCount; ++i) {
            const std::wstring name = prefix + std::to_wstring(i);
            const ReadResult read = Read(HKEY_CURRENT_USER, L"Software\\Quillon\\Race", name.c_str());
            EXPECT_EQ(read.code, ERROR_SUCCESS) << QString::fromStdWString(name).toStdString();
            // Each value is its index i, stored as a DWORD. Since i < 40, on a little-endian host
            // its bytes are {i, 0, 0, 0}.
            EXPECT_EQ(read.data, Bytes({static_cast<BYTE>(i), 0, 0, 0}));
        }
    }
}

namespace {

// Counts the warnings about a damaged settings file while alive: one for each time the store
// read the file and set it aside.
class DamageWarnings {
public:
    // Installs Count as Qt's message handler, keeps the one it replaced, and starts the tally at
    // zero.
    DamageWarnings() : m_previous(qInstallMessageHandler(&Count)) { s_count = 0; }
    // Puts back the previous handler, so the counting ends with this object's scope.
    ~DamageWarnings() { qInstallMessageHandler(m_previous); }
    DamageWarnings(const DamageWarnings&) = delete;
    DamageWarnings& operator=(const DamageWarnings&) = delete;
    int Seen() const { return s_count; }

private:
    // Messages without "is damaged" are dropped, not passed on to the previous handler.
    static void Count(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message) {
        if (message.contains(QStringLiteral("is damaged"))) ++s_count;
    }
    // Static because a Qt message handler is a plain function pointer with no object to hold the
    // count.
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

}  // namespace

TEST(Registry, TheFileIsReadOnceAndAgainWhenAnotherProgramChangedIt) {
    TempEnvironment environment;
    const fs::path file = environment.ConfigHome() / "Quillon" / "registry.ini";
    // The file starts with one readable value and one line that has no '='.
    WriteFixtureFile(file, "[software]\nquillon\\x=dword:00000001\nno equals sign\n");
    const DWORD two = 2;
    {
        const DamageWarnings warnings;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"x").data, Bytes({1, 0, 0, 0}));
        }
        EXPECT_EQ(Write(HKEY_CURRENT_USER, L"Software\\Quillon", L"y", REG_DWORD, &two, sizeof two), ERROR_SUCCESS);
        // Five reads and one write produce a single warning, so the damaged file was read and set
        // aside only once.
        EXPECT_EQ(warnings.Seen(), 1);
    }

    // Another program's write shows at the next key open.
    WriteFixtureFile(file, "[software]\nquillon\\x=dword:00000003\nquillon\\y=dword:00000002\n");
    // The changed file is picked up at the next key open, giving 3.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Quillon", L"x").data, Bytes({3, 0, 0, 0}));
    // One that leaves the file's stamp as it was is still kept by this program's next write.
    struct stat before {};
    // The times are taken before the rewrite so they can be restored afterwards.
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    WriteFixtureFile(file, "[software]\nquillon\\x=dword:00000004\nquillon\\y=dword:00000002\n");
    // Restores the access and modification times, so the file's stamp looks as it did before the
    // rewrite.
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // The write of z still keeps the other program's x = 4 and y, as the direct read below shows.
    EXPECT_EQ(Write(HKEY_CURRENT_USER, L"Software\\Quillon", L"z", REG_DWORD, &two, sizeof two), ERROR_SUCCESS);
    // A separate read-only store reads the file straight from disk, apart from the registry calls'
    // state.
    const RegistryStore after(file, RegistryStore::Access::ReadOnly);
    for (const auto& [name, number] : {std::pair{"x", 4u}, std::pair{"y", 2u}, std::pair{"z", 2u}}) {
        RegistryValue value;
        EXPECT_EQ(after.Query("Software\\Quillon", name, value), ERROR_SUCCESS) << name;
        // get_if gives null when the stored value is not a DWORD, which fails the check below.
        const DWORD* read = std::get_if<DWORD>(&value);
        EXPECT_TRUE(read && *read == number) << name;
    }
}
