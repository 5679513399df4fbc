/*
 * Checks a registry store kept in an INI file that QSettings can also read and write. The tests
 * cover escaping of awkward names and values, a repeated key where the later line wins, a Sync
 * that merges what another writer saved, a failed write that leaves the file as it was, and files
 * unsafe to write or not regular, which are refused. Sets made after HoldWrites wait in memory
 * until Sync writes them.
 */
#include "platform/win/RegistryStore.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TempEnvironment.h"

#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

static bool operator==(const StoreRelativePath& a, const StoreRelativePath& b) { return a.relative == b.relative; }

namespace {

// A single case. keyPath uses backslashes between parts and is empty for a value at the top level.
struct Entry {
    QString keyPath;
    QString name;
    RegistryValue value;
    QString stored;  // the text the store keeps for the value
};

// Keys and values that the file's escaping must carry: every name here is already case-folded,
// as the store writes them.
std::vector<Entry> AwkwardEntries() {
    const QString text = QStringLiteral(" Grüße, 日本 😀 \"quoted\" ; #[x] = 50% \\ tab\there \x01" "7 end ");
    // The length is given so that the leading zero byte is kept; a QByteArray built from the
    // pointer alone would stop at that byte.
    const QByteArray binary("\x00\x01\xff,=", 5);
    // The stored forms are "dword:" with eight lowercase hex digits (0xA1B2C3D4 is stored as
    // "dword:a1b2c3d4"), "sz:" followed by the raw text, and "hex:" with two digits per byte,
    // separated by commas.
    return {
        {"", "top value", DWORD{7}, "dword:00000007"},
        {"software\\quillon\\corvane paint\\settings", "maximizedflag", DWORD{0xA1B2C3D4}, "dword:a1b2c3d4"},
        {"software\\quillon\\odd names", "50% = half; really", QString("x"), "sz:x"},
        {"software\\quillon\\odd names", "grün 日本 😀", text, "sz:" + text},
        {"software\\quillon\\odd names", "quote\"d,comma", QString(""), "sz:"},
        {"software\\quillon\\odd names", "bytes", binary, "hex:00,01,ff,2c,3d"},
        {"general\\below", "x", QString("under [%General]"), "sz:under [%General]"},
        {"software\\ünïcödé group", "v", QString("@at;\n\r"), "sz:@at;\n\r"},
        // Nothing else in it to force quotes: a bare line would lose the space.
        {"software\\quillon\\recent file list", "file1", QString("/home/me/dune.bmp "), "sz:/home/me/dune.bmp "},
    };
}

// Builds the QSettings key by turning backslashes into slashes and adding the name. For example,
// "software\quillon\odd names" and "bytes" give "software/quillon/odd names/bytes"; an empty
// keyPath gives the bare name.
QString SettingsKey(const Entry& entry) {
    QString group = entry.keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group.isEmpty() ? entry.name : group + QLatin1Char('/') + entry.name;
}

// Sorting the lines and dropping empty ones makes the comparison ignore the order of groups and
// keys and any blank lines, so two writers only have to produce the same set of lines.
QStringList NonEmptyLines(const fs::path& file) {
    const Bytes bytes = ReadFixtureFile(file);
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

}  // namespace

// QSettings writes each stored text, the store reads it back as a typed value, and then the store
// writes the same values to its own file, which must hold the same lines.
TEST(RegistryStoreFile, ReadsWhatQtsSettingsWroteAndWritesTheSameLines) {
    TempEnvironment environment;
    const fs::path written = environment.Root() / "qt.ini";
    const fs::path ours = environment.Root() / "ours.ini";
    {
        QSettings settings(QString::fromStdString(written.string()), QSettings::IniFormat);
        // The QSettings object is closed at the end of this block, which flushes it to disk before
        // the store opens the file.
        for (const Entry& entry : AwkwardEntries()) settings.setValue(SettingsKey(entry), entry.stored);
    }
    RegistryStore fromQt(written, RegistryStore::Access::ReadOnly);
    RegistryStore store(ours, RegistryStore::Access::ReadWrite);
    for (const Entry& entry : AwkwardEntries()) {
        SCOPED_TRACE(entry.name.toStdString());
        RegistryValue read;
        // Names and key paths are looked up in upper case against the case-folded file, so lookup
        // ignores case.
        ASSERT_EQ(fromQt.Query(entry.keyPath.toUpper(), entry.name.toUpper(), read), ERROR_SUCCESS);
        EXPECT_EQ(read, entry.value);
        EXPECT_EQ(store.Set(entry.keyPath, entry.name, entry.value), ERROR_SUCCESS);
    }
    EXPECT_EQ(NonEmptyLines(ours), NonEmptyLines(written));

    // Values changed and added in the middle of a file Qt wrote read back through Qt.
    RegistryStore changing(written, RegistryStore::Access::ReadWrite);
    // With writes held, the four Sets below reach the file in the single Sync.
    changing.HoldWrites();
    // The mixed-case path is read back by QSettings in lower case, and the comma in "y, z" must
    // not make QSettings see a list.
    ASSERT_EQ(changing.Set("Software\\Quillon\\Odd Names", "50% = half; really", QString("y, z")), ERROR_SUCCESS);
    ASSERT_EQ(changing.Set("Software\\Quillon\\Odd Names", "new one", DWORD{1}), ERROR_SUCCESS);
    ASSERT_EQ(changing.Set("", "new top", QString("t")), ERROR_SUCCESS);
    ASSERT_EQ(changing.Set("Brand New\\Group", "n", QString("=")), ERROR_SUCCESS);
    ASSERT_EQ(changing.Sync(), ERROR_SUCCESS);
    QSettings settings(QString::fromStdString(written.string()), QSettings::IniFormat);
    // After the store rewrote the file, QSettings still parses it without error.
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value("software/quillon/odd names/50% = half; really").toString(), "sz:y, z");
    EXPECT_EQ(settings.value("software/quillon/odd names/new one").toString(), "dword:00000001");
    EXPECT_EQ(settings.value("new top").toString(), "sz:t");
    EXPECT_EQ(settings.value("brand new/group/n").toString(), "sz:=");
    for (const Entry& entry : AwkwardEntries()) {
        // Qt reads "[%General]" back as "General", which its case-sensitive names then miss.
        if (entry.name == "50% = half; really" || entry.keyPath.startsWith("general")) continue;
        EXPECT_EQ(settings.value(SettingsKey(entry)).toString(), entry.stored) << entry.name.toStdString();
    }
}

TEST(RegistryStoreFile, OfAKeyWrittenTwiceTheLaterLineHoldsAsForQt) {
    TempEnvironment environment;
    const fs::path file = environment.Root() / "edited.ini";
    // As a hand-edited file may have it: a key twice in its section, and a section twice.
    WriteFixtureFile(file,
                     "[software]\n"
                     "quillon\\x=sz:first\n"
                     "quillon\\x=sz:second\n"
                     "quillon\\y=sz:first\n"
                     "[software]\n"
                     "quillon\\y=sz:second\n");
    const RegistryStore store(file, RegistryStore::Access::ReadOnly);
    const QSettings qt(QString::fromStdString(file.string()), QSettings::IniFormat);
    // "x" is repeated within one section, and "y" is split across two sections with the same name;
    // in both the second line wins.
    for (const QString name : {"x", "y"}) {
        SCOPED_TRACE(name.toStdString());
        RegistryValue value;
        // The section name and the path before the name together make the key path,
        // "Software\Quillon", which is matched without regard to case.
        EXPECT_EQ(store.Query("Software\\Quillon", name, value), ERROR_SUCCESS);
        EXPECT_EQ(value, RegistryValue(QString("second")));
        EXPECT_EQ(qt.value("software/quillon/" + name).toString(), "sz:second");
    }
}

TEST(RegistryStoreFile, ASyncKeepsWhatAnotherProgramWroteMeanwhile) {
    TempEnvironment environment;
    const fs::path file = environment.Root() / "registry.ini";
    RegistryStore first(file, RegistryStore::Access::ReadWrite);
    ASSERT_EQ(first.Set("Software\\A", "kept", DWORD{1}), ERROR_SUCCESS);
    ASSERT_EQ(first.Set("Software\\A", "theirs", DWORD{1}), ERROR_SUCCESS);
    // From here on, "mine" exists only in the memory of the first store.
    first.HoldWrites();
    ASSERT_EQ(first.Set("Software\\A", "mine", DWORD{2}), ERROR_SUCCESS);
    {
        // The second store writes "theirs" = 3 and a new key, and it is closed before the first
        // store syncs.
        RegistryStore other(file, RegistryStore::Access::ReadWrite);
        ASSERT_EQ(other.Set("Software\\A", "theirs", DWORD{3}), ERROR_SUCCESS);
        ASSERT_EQ(other.Set("Software\\B", "new", DWORD{4}), ERROR_SUCCESS);
    }
    // Sync keeps the other store's 3 for "theirs" over the 1 that the first store set earlier, and
    // adds "mine" beside it.
    ASSERT_EQ(first.Sync(), ERROR_SUCCESS);

    const RegistryStore after(file, RegistryStore::Access::ReadOnly);
    for (const auto& [key, name, number] : {std::tuple{"Software\\A", "kept", 1u}, std::tuple{"Software\\A", "mine", 2u},
                                           std::tuple{"Software\\A", "theirs", 3u}, std::tuple{"Software\\B", "new", 4u}}) {
        RegistryValue value;
        EXPECT_EQ(after.Query(key, name, value), ERROR_SUCCESS) << name;
        EXPECT_EQ(value, RegistryValue(DWORD{number})) << name;
    }
}

TEST(RegistryStoreFile, AWriteThatFailsLeavesTheFileAsItWas) {
    TempEnvironment environment;
    const fs::path file = environment.Root() / "registry.ini";
    RegistryStore store(file, RegistryStore::Access::ReadWrite);
    store.HoldWrites();
    // 2000 values of 40 characters make the file large enough that half its size is far below what
    // the new file needs.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(store.Set("Software\\Filler", QString("value%1").arg(i), QString(40, QLatin1Char('x'))), ERROR_SUCCESS);
    }
    ASSERT_EQ(store.Sync(), ERROR_SUCCESS);
    const Bytes before = ReadFixtureFile(file);

    // As on a full disk: no file may grow past half of what the new one needs.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = before.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Set still succeeds because writes are held; the failure only comes at Sync.
    ASSERT_EQ(store.Set("Software\\Filler", "one more", DWORD{1}), ERROR_SUCCESS);
    const LONG synced = store.Sync();
    // The limit and the handler are put back before any check, so the test's own output and later
    // files are not cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(synced, ERROR_SUCCESS);
    // The file is byte for byte the same, so the failed Sync never wrote over it in place.
    EXPECT_EQ(ReadFixtureFile(file), before);
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path())) left.push_back(entry.path().filename());
    // No ".tmp" file is left behind in the folder.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const fs::path& name) { return name.extension() == ".tmp"; }), 0);
    // The value waits in memory and reaches the file with the next write that succeeds.
    ASSERT_EQ(store.Sync(), ERROR_SUCCESS);
    RegistryValue value;
    EXPECT_EQ(RegistryStore(file, RegistryStore::Access::ReadOnly).Query("Software\\Filler", "one more", value),
              ERROR_SUCCESS);
}

// A file that is there but cannot be read, or a damaged one that could not be set aside, is
// never written: a value set reads back from memory, and the file stays as it was. Run as an
// ordinary user, whom mode bits stop.
TEST(RegistryStoreFile, AFileThatIsNotSafeToWriteKeepsItsValuesInMemory) {
    const struct {
        const char* name;
        std::string text;
        fs::perms fileMode;
        fs::perms folderMode;
        size_t refusals;
    } cases[] = {
        {"unreadable", "[software]\nquillon\\lumimap\\x=dword:00000001\n", fs::perms::owner_write, fs::perms::owner_all,
         1},
        {"damaged, no copy possible", "[software]\nquillon\\lumimap\\x=dword:00000001\nno equals sign\n",
         fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_read | fs::perms::owner_exec, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment environment;
        const fs::path folder = environment.ConfigHome() / "Quillon";
        const fs::path file = folder / "registry.ini";
        fs::create_directories(folder);
        // The child returns 0 on success; each other code names the step that failed.
        const int result = RunAsOrdinaryUser({environment.Root(), environment.ConfigHome(), folder}, [&] {
            WriteFixtureFile(file, c.text);
            fs::permissions(file, c.fileMode);
            fs::permissions(folder, c.folderMode);
            RegistryStore store(file, RegistryStore::Access::ReadWrite);
            // Even before HoldWrites, the first Set reports ERROR_BADDB.
            if (store.Set("Software\\Quillon\\Corvane Paint", "left", DWORD{10}) != ERROR_BADDB) return 1;
            store.HoldWrites();
            // With writes held, Set and then Sync still report ERROR_BADDB.
            if (store.Set("Software\\Quillon\\Corvane Paint", "top", DWORD{20}) != ERROR_BADDB) return 2;
            if (store.Sync() != ERROR_BADDB) return 3;
            // Despite those errors, both values read back from the store's memory.
            for (const auto& [name, number] : {std::pair{"left", 10u}, std::pair{"top", 20u}}) {
                RegistryValue value;
                if (store.Query("Software\\Quillon\\Corvane Paint", name, value) != ERROR_SUCCESS ||
                    value != RegistryValue(DWORD{number})) {
                    return 4;
                }
            }
            // The number of refusals recorded must match the case: 1 for "unreadable" and 0 for
            // "damaged".
            if (RegistryStore::TakeRefusals().size() != c.refusals) return 5;
            // The modes are restored so that the file can be read for the final comparison.
            fs::permissions(folder, fs::perms::owner_all);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            return ReadFixtureFile(file) == Bytes(c.text.begin(), c.text.end()) ? 0 : 6;
        });
        EXPECT_EQ(result, 0);
    }
}

// A folder or a pipe in place of the file is refused, never waited on nor replaced: the user's
// store and the machine store alike. A pipe would block for ever, so each runs in a child
// against a deadline. (A device is refused alike; a link to one here would let a faulty store
// write to the device itself.)
TEST(RegistryStoreFile, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } places[] = {
        {"folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const auto& place : places) {
        // Each kind of place is tried with a read-write store and with a read-only one.
        for (const RegistryStore::Access access : {RegistryStore::Access::ReadWrite, RegistryStore::Access::ReadOnly}) {
            SCOPED_TRACE(std::string(place.name) + (access == RegistryStore::Access::ReadOnly ? " read-only" : ""));
            TempEnvironment environment;
            const fs::path file = environment.Root() / "registry.ini";
            place.make(file);
            // The type of the place, taken without following links, is recorded so the check after
            // the child can show that it was not replaced.
            const fs::file_type type = fs::symlink_status(file).type();
            // The store runs in a child so that an open that blocks on the pipe cannot hang the
            // test.
            const int result = RunInChild([&] {
                RegistryStore store(file, access);
                // A read-only store answers Set with ERROR_ACCESS_DENIED, and a read-write one
                // with ERROR_BADDB.
                const LONG expected = access == RegistryStore::Access::ReadOnly ? ERROR_ACCESS_DENIED : ERROR_BADDB;
                if (store.Set("Software\\Quillon", "x", DWORD{1}) != expected) return 1;
                const std::vector<RegistryStore::Refusal> refusals = RegistryStore::TakeRefusals();
                // Exactly one refusal must be recorded, and it must name this file.
                return refusals.size() == 1 && refusals[0].file == file ? 0 : 2;
            });
            EXPECT_EQ(result, 0);
            EXPECT_EQ(fs::symlink_status(file).type(), type);
        }
    }
}
