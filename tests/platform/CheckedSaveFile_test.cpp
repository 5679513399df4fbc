#include "platform/win/CheckedSaveFile.h"

#include "platform/win/DiskSync.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One sync the save asked for: a folder (by its path) or the new file, and what the saved path
// held at that moment (nothing before a first save).
struct SyncCall {
    // Set only when the synced descriptor is a directory; it then holds that directory's path as
    // /proc reports it.
    std::optional<fs::path> folder;
    // nullopt when the saved path did not exist at the time of the sync.
    std::optional<Bytes> saved;
};

// Watches every disk sync while it lives; the syncs that `fails` picks fail with EIO.
class RecordedSyncs {
public:
    using Choice = std::function<bool(const SyncCall&)>;

    explicit RecordedSyncs(fs::path saved, Choice fails = {}) : m_saved(std::move(saved)), m_fails(std::move(fails)) {
        // The callback captures this, so every save must finish while this object lives; the
        // destructor puts back the default with an empty function.
        DiskSync::Replace([this](int descriptor) {
            SyncCall call;
            struct stat info {};
            if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
                // On Linux, /proc/self/fd/N is a link to the path of open descriptor N, which
                // gives the folder's resolved path.
                call.folder = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
            }
            if (fs::exists(m_saved)) call.saved = ReadFixtureFile(m_saved);
            calls.push_back(call);
            // A chosen sync fails the way fsync does: errno set to EIO and a return of -1.
            if (m_fails && m_fails(call)) {
                errno = EIO;
                return -1;
            }
            // Any sync not chosen to fail goes to the real fsync, so the save still reaches the
            // disk.
            return ::fsync(descriptor);
        });
    }
    ~RecordedSyncs() { DiskSync::Replace({}); }
    // Copying is deleted because a copy would share the callback that still points at the first
    // object.
    RecordedSyncs(const RecordedSyncs&) = delete;
    RecordedSyncs& operator=(const RecordedSyncs&) = delete;

    std::vector<SyncCall> calls;

private:
    fs::path m_saved;
    Choice m_fails;
};

bool IsFolder(const SyncCall& call) { return call.folder.has_value(); }

// Returns false at the first step that fails, with the message CheckedSaveFile wrote into error.
bool Save(const fs::path& path, std::string_view text, QString* error) {
    CheckedSaveFile file(path);
    if (!file.Open(error)) return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.Commit(error);
}

// Holds file names only, so two listings of the same folder can be compared directly.
std::set<fs::path> Names(const fs::path& folder) {
    std::set<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace

TEST(CheckedSaveFile, TheFileIsSyncedBeforeItTakesThePathAndItsFolderAfter) {
    TempEnvironment environment;
    // Resolved with canonical because the folder path read from /proc is a resolved path and must
    // compare equal to it.
    const fs::path folder = fs::canonical(environment.Root());
    for (const bool oldFile : {true, false}) {  // a rename over the old file, or a link straight in
        SCOPED_TRACE(oldFile ? "replacing a file" : "a new file");
        const fs::path path = folder / (oldFile ? "palette.dat" : "new.dat");
        if (oldFile) WriteFixtureFile(path, "old");
        RecordedSyncs syncs(path);
        QString error;
        ASSERT_TRUE(Save(path, "new", &error)) << error.toStdString();
        // Exactly two syncs are expected: the new file first, then its folder.
        ASSERT_EQ(syncs.calls.size(), 2u);
        EXPECT_FALSE(IsFolder(syncs.calls[0]));
        // At the first sync the path still holds the old file, or nothing for a first save, so the
        // new contents are on disk before they take the name.
        EXPECT_EQ(syncs.calls[0].saved, oldFile ? std::optional(BytesOf("old")) : std::nullopt);
        EXPECT_EQ(syncs.calls[1].folder, folder);
        EXPECT_EQ(syncs.calls[1].saved, BytesOf("new"));
    }
}

TEST(CheckedSaveFile, AFailedSyncOfTheNewFileKeepsTheOldOneAndLeavesNoNewName) {
    TempEnvironment environment;
    const fs::path path = environment.Root() / "settings.ini";
    WriteFixtureFile(path, "old settings");
    const std::set<fs::path> before = Names(environment.Root());
    // Every sync that is not a folder fails, which here means the sync of the new file.
    RecordedSyncs syncs(path, [](const SyncCall& call) { return !IsFolder(call); });
    QString error;
    EXPECT_FALSE(Save(path, "new settings", &error));
    // The message is the system's text for EIO followed by a full stop.
    EXPECT_EQ(error, QStringLiteral("Input/output error."));
    EXPECT_EQ(ReadFixtureFile(path), BytesOf("old settings"));
    EXPECT_EQ(Names(environment.Root()), before);
    EXPECT_EQ(syncs.calls.size(), 1u);  // the folder had nothing new to sync
}

TEST(CheckedSaveFile, AFailedSyncOfTheFolderIsReportedThoughTheNewFileIsInPlace) {
    TempEnvironment environment;
    const fs::path path = environment.Root() / "settings.ini";
    WriteFixtureFile(path, "old settings");
    // Passing IsFolder as the choice fails only the folder sync and lets the file sync succeed.
    RecordedSyncs syncs(path, IsFolder);
    QString error;
    EXPECT_FALSE(Save(path, "new settings", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("folder cannot be synced to the disk: Input/output error")))
        << error.toStdString();
    EXPECT_EQ(ReadFixtureFile(path), BytesOf("new settings"));
}

TEST(CheckedSaveFile, ASaveThroughALinkReplacesTheFileItPointsToAndSyncsThatFolder) {
    TempEnvironment environment;
    const fs::path root = fs::canonical(environment.Root());
    const fs::path link = root / "links" / "def.hrpparms";
    const fs::path target = root / "store" / "def.hrpparms";
    WriteFixtureFile(target, "old");
    fs::create_directories(link.parent_path());
    // A relative link from links/ to store/, so the save must resolve it against the link's own
    // folder.
    fs::create_symlink("../store/def.hrpparms", link);

    // The target is watched, not the link, so each recorded "saved" value shows what the target
    // held.
    RecordedSyncs syncs(target);
    QString error;
    ASSERT_TRUE(Save(link, "new", &error)) << error.toStdString();
    EXPECT_EQ(ReadFixtureFile(target), BytesOf("new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../store/def.hrpparms");
    // The links folder still holds only the link, so the save put no temporary file beside it.
    EXPECT_EQ(Names(link.parent_path()), std::set<fs::path>{"def.hrpparms"});
    ASSERT_EQ(syncs.calls.size(), 2u);
    // The folder synced is the target's folder in store/, not the folder that holds the link.
    EXPECT_EQ(syncs.calls[1].folder, target.parent_path());
}
