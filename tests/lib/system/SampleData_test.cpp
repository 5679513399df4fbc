/*
 * Checks how sample pictures reach the user's Documents/Corvane folder. InstallSampleData reads a
 * machine version and a source folder from the RegistryStore file, compares that version with the
 * one under HKEY_CURRENT_USER, copies the installed tree and records the version only when the
 * whole copy succeeds. Each case builds a fresh TempEnvironment, writes the machine and user
 * values, seeds any user files, runs the install, then compares the user version and the entire
 * destination tree as a path-to-contents map. The CopyFolderTree cases cover refused arguments,
 * links, loops, special files and four threads copying into one destination.
 */
#include "lib/system/SampleData.h"

#include "lib/system/RegistryHelpers.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder tree as relative path -> contents; folders end with "/" and have no contents.
using Tree = std::map<std::string, std::string>;

// Keys each entry by its path relative to root, so the result compares directly with a Tree
// literal. A missing root gives an empty map, which is how a case states that nothing was created.
Tree ReadTree(const fs::path& root) {
    Tree tree;
    // The recursive_directory_iterator constructor throws on a path that does not exist, so a
    // missing root has to be handled before it.
    if (!fs::exists(root)) return tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).string();
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            const Bytes bytes = ReadFixtureFile(entry.path());
            tree[relative] = std::string(bytes.begin(), bytes.end());
        }
    }
    return tree;
}

// Creates root first, so even an empty tree leaves the folder. std::map orders a folder name such
// as "pictures/" before the paths under it, so each folder is made before its files.
void MakeTree(const fs::path& root, const Tree& tree) {
    fs::create_directories(root);
    for (const auto& [relative, contents] : tree) {
        if (relative.ends_with('/')) {
            fs::create_directories(root / relative);
        } else {
            WriteFixtureFile(root / relative, contents);
        }
    }
}

// `tree` with the entries of `changes` put in and the names in `removed` taken out.
Tree Changed(Tree tree, const Tree& changes, const std::vector<std::string>& removed = {}) {
    // Removals run before changes, so a name can be swapped for another kind of entry. The last
    // install case removes "palettes/" and the fruit picture, then adds a plain file named
    // "palettes".
    for (const std::string& name : removed) tree.erase(name);
    for (const auto& [name, contents] : changes) tree[name] = contents;
    return tree;
}

// The installed sample tree: a top-level file, a folder two levels deep and a dot file, so a copy
// has to include nested folders and hidden entries.
const Tree kSamples{
    {"palettes/", ""},          {"palettes/fruit_icy.gif", "fruit"}, {"leaves1.gif", "leaves"},
    {"pictures/", ""},          {"pictures/deep/", ""},              {"pictures/deep/spiral.gif", "spiral"},
    {".hidden", "hidden file"},
};

// The per-user key where the recorded version is read back. It names the same path the machine
// store is given in the install cases.
constexpr wchar_t kKey[] = L"Software\\Quillon\\Brackwell";

// Returns nullopt when the value is absent or cannot be read, so a case can expect that no version
// was recorded.
std::optional<DWORD> UserDataVersion() {
    DWORD version = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kKey, L"corvane_data_sig", &version) != ERROR_SUCCESS) return std::nullopt;
    return version;
}

}  // namespace

// The folder must follow the home folder that TempEnvironment provides, not a fixed location.
TEST(SampleData, DocumentsFolderIsCorvaneInTheUsersDocuments) {
    TempEnvironment environment;
    EXPECT_EQ(GetCorvaneDocumentsFolder(), environment.Home() / "Documents" / "Corvane");
}

// Each row gives the machine version (or none), how the source folder is registered, the user's
// earlier version and files, and which install function runs. It then gives the expected return (0
// or -1), the user version afterwards and the full destination tree. For example, machine 4 over
// user 3 with leaves1.gif edited returns 0, records 4, keeps "edited" and restores every other
// sample plus WebGL/.
TEST(SampleData, InstallCopiesNewerDataOnceAndRecordsOnlyASuccess) {
    // The order indexes the folders array below: Registered is "installed/",
    // RegisteredWithoutSeparator is "installed", Unregistered is the empty slot that is never
    // written, and Missing is "elsewhere/", a folder that is never created.
    enum class Folder { Registered, RegisteredWithoutSeparator, Unregistered, Missing };
    const Tree webGL{{"WebGL/", ""}};
    struct Case {
        const char* name;
        std::optional<DWORD> machineVersion;
        Folder folder;
        std::optional<DWORD> userVersion;
        Tree userFiles;
        bool withWebGL;
        int result;
        std::optional<DWORD> userVersionAfter;
        Tree userFilesAfter;
    } cases[] = {
        {"a fresh user receives the tree and a WebGL folder", 3, Folder::Registered, {}, {}, true, 0, 3,
         Changed(kSamples, webGL)},
        {"a folder registered without its final separator gives the same tree", 3, Folder::RegisteredWithoutSeparator,
         {}, {}, true, 0, 3, Changed(kSamples, webGL)},
        {"the variant for programs that export nothing makes no WebGL folder", 3, Folder::Registered, {}, {}, false, 0,
         3, kSamples},
        {"a deleted sample is not brought back while the version is unchanged", 3, Folder::Registered, 3,
         Changed(kSamples, webGL, {"leaves1.gif"}), true, 0, 3, Changed(kSamples, webGL, {"leaves1.gif"})},
        {"a newer version keeps the user's edits and restores what is missing", 4, Folder::Registered, 3,
         {{"leaves1.gif", "edited"}}, true, 0, 4, Changed(kSamples, {{"leaves1.gif", "edited"}, {"WebGL/", ""}})},
        {"an older installation copies nothing", 2, Folder::Registered, 5, {}, true, 0, 5, {}},
        {"no installed version", {}, Folder::Registered, {}, {}, true, -1, {}, {}},
        {"an installed version without its folder", 3, Folder::Unregistered, {}, {}, true, -1, {}, {}},
        {"a registered folder that is gone is a failure, not recorded", 3, Folder::Missing, {}, {}, true, -1, {},
         webGL},
        {"a file where a sample folder goes: the rest is copied, the version not recorded", 3, Folder::Registered, {},
         {{"palettes", "mine"}}, true, -1, {},
         Changed(kSamples, {{"palettes", "mine"}, {"WebGL/", ""}}, {"palettes/", "palettes/fruit_icy.gif"})},
    };
    // Every row gets its own TempEnvironment, so registry values and files from one row never
    // reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment environment;
        // The registered folder values are relative, and this tree is placed under the machine
        // store file's parent folder, where "installed/" points.
        MakeTree(environment.MachineStore().parent_path() / "installed", kSamples);
        {
            // The store is opened in an inner scope, so it is closed before any user value is
            // written or the install runs.
            RegistryStore machine(environment.MachineStore(), RegistryStore::Access::ReadWrite);
            if (c.machineVersion) {
                ASSERT_EQ(machine.Set("Software\\Quillon\\Brackwell", "corvane_data_sig", *c.machineVersion),
                          ERROR_SUCCESS);
            }
            // The empty slot is never stored, because the Unregistered case skips writing a folder
            // value.
            const QString folders[] = {"installed/", "installed", "", "elsewhere/"};
            if (c.folder != Folder::Unregistered) {
                ASSERT_EQ(machine.Set("Software\\Quillon\\Brackwell", "corvane_image_data_folder",
                                      StoreRelativePath{folders[static_cast<int>(c.folder)]}),
                          ERROR_SUCCESS);
            }
        }
        // Only rows with an earlier user version write one. The others start with the value
        // absent.
        if (c.userVersion) {
            ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kKey, L"corvane_data_sig", *c.userVersion), ERROR_SUCCESS);
        }
        const fs::path documents = environment.Home() / "Documents" / "Corvane";
        // With no user files, Documents/Corvane is not created here, so the install has to create
        // it. Rows that copy nothing read back as an empty tree.
        if (!c.userFiles.empty()) MakeTree(documents, c.userFiles);

        // The third row shows the difference between the two functions: the same call through
        // InstallSampleDataWithoutWebGL ends with kSamples and no "WebGL/" entry.
        EXPECT_EQ(c.withWebGL ? InstallSampleData() : InstallSampleDataWithoutWebGL(), c.result);
        // Failing rows expect nullopt even when part of the tree was written. The missing-folder
        // row still leaves WebGL/ behind, but no version is recorded.
        EXPECT_EQ(UserDataVersion(), c.userVersionAfter);
        // The whole tree: also shows that no temporary file was left behind.
        EXPECT_EQ(ReadTree(documents), c.userFilesAfter);
    }
}

// CopyFolderTree takes the destination first and the source second. A missing destination, a
// missing source, or a source that is a file each returns -1 and leaves "plain" empty. Afterwards
// the same destination takes a real copy, and a trailing separator on the source gives the
// identical tree.
TEST(CopyFolderTree, RefusesMissingFoldersAndTakesTheSourceWithOrWithoutSeparator) {
    TempEnvironment environment;
    const fs::path source = environment.Root() / "source";
    MakeTree(source, kSamples);
    fs::create_directories(environment.Root() / "plain");
    fs::create_directories(environment.Root() / "separated");
    EXPECT_EQ(CopyFolderTree(environment.Root() / "missing", source), -1);
    EXPECT_EQ(CopyFolderTree(environment.Root() / "plain", environment.Root() / "missing"), -1);
    EXPECT_EQ(CopyFolderTree(environment.Root() / "plain", source / "leaves1.gif"), -1);
    EXPECT_TRUE(ReadTree(environment.Root() / "plain").empty());

    EXPECT_EQ(CopyFolderTree(environment.Root() / "plain", source), 0);
    EXPECT_EQ(CopyFolderTree(environment.Root() / "separated", source.string() + "/"), 0);
    EXPECT_EQ(ReadTree(environment.Root() / "plain"), kSamples);
    EXPECT_EQ(ReadTree(environment.Root() / "separated"), kSamples);
}

// The source holds a link back to itself, a second name for "sub", a file link, a broken link and
// a named pipe. The expected tree shows folder and file links copied as real content, while the
// loop, the broken link and the pipe are left out.
TEST(CopyFolderTree, FollowsLinksButEndsLoopsAndSkipsSpecialFiles) {
    TempEnvironment environment;
    const fs::path source = environment.Root() / "source";
    MakeTree(source, {{"a.gif", "a"}, {"sub/b.gif", "b"}});
    // ".." seen from inside sub is the source itself, so following it without a stop would recurse
    // forever.
    fs::create_directory_symlink("..", source / "sub" / "loop");     // back to the source
    fs::create_directory_symlink("sub", source / "alias");           // a second name for a folder
    fs::create_symlink("a.gif", source / "link.gif");                // a file under another name
    fs::create_symlink("nowhere", source / "broken");                // leads nowhere
    // Opening a named pipe for reading blocks until a writer appears, so it must be skipped rather
    // than copied.
    ASSERT_EQ(mkfifo((source / "pipe").c_str(), 0600), 0);           // no file to copy
    const fs::path destination = environment.Root() / "destination";
    fs::create_directories(destination);

    EXPECT_EQ(CopyFolderTree(destination, source), 0);
    const Tree expected{{"a.gif", "a"},          {"sub/", ""},  {"sub/b.gif", "b"}, {"alias/", ""},
                        {"alias/b.gif", "b"},    {"link.gif", "a"}};
    EXPECT_EQ(ReadTree(destination), expected);
    // symlink_status does not follow links, so this fails if link.gif was recreated as a link
    // instead of a file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination / "link.gif")));

    // A destination inside the source is not copied into itself.
    fs::create_directories(source / "sub" / "inner");
    // The destination source/sub/inner lies inside the source. The copy must include sub/b.gif but
    // not the inner folder again, which would otherwise grow inside itself.
    EXPECT_EQ(CopyFolderTree(source / "sub" / "inner", source), 0);
    EXPECT_TRUE(fs::exists(source / "sub" / "inner" / "sub" / "b.gif"));
    EXPECT_FALSE(fs::exists(source / "sub" / "inner" / "sub" / "inner"));
}

// Four threads copy the same tree into one destination at once. Every call must return 0, and the
// result must equal the source exactly, with no partial or extra files.
TEST(CopyFolderTree, ProgramsCopyingAtOnceGiveOneWholeTree) {
    TempEnvironment environment;
    Tree tree;
    // With i % 4, the 24 files spread over four folders, six in each. Sizes differ by one byte and
    // each file uses its own fill letter, so a write mixed up between files changes the contents.
    for (int i = 0; i < 24; ++i) {
        const std::string folder = "folder" + std::to_string(i % 4) + "/";
        tree[folder] = "";
        tree[folder + "file" + std::to_string(i)] = std::string(64 * 1024 + i, static_cast<char>('a' + i));
    }
    const fs::path source = environment.Root() / "source";
    MakeTree(source, tree);
    const fs::path destination = environment.Root() / "destination";
    fs::create_directories(destination);

    // Starts at 1 rather than 0, so a thread that never stored its result shows as a mismatch.
    std::vector<int> results(4, 1);
    std::vector<std::thread> programs;
    // Each lambda holds a reference to its own element. results is never resized afterwards, so
    // those references stay valid until the joins.
    for (int& result : results) programs.emplace_back([&] { result = CopyFolderTree(destination, source); });
    for (std::thread& program : programs) program.join();
    EXPECT_EQ(results, std::vector<int>(4, 0));
    EXPECT_EQ(ReadTree(destination), tree);
}
