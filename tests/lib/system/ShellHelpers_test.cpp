/*
 * Checks the shell-style file helpers: copying, deleting and renaming files and folders, making
 * temporary file names, creating and closing lock files beside a file, and removing a folder of
 * PNG pictures. The fixture builds a fresh folder for each case with a file, a small tree holding
 * a relative link to a file outside it, an empty folder and a read-only file. RunCases runs each
 * case's operation, compares its bool result and then its own checks. After every case the outside
 * file must still read "keep", so no operation wrote or deleted through the link.
 */
#include "lib/system/ShellHelpers.h"

#include "platform/win/WinError.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads a whole file into a string, for comparison with short literal contents.
std::string Text(const fs::path& path) {
    const Bytes bytes = ReadFixtureFile(path);
    return {bytes.begin(), bytes.end()};
}

// A fresh folder with: "src.txt" ("a"); "tree/one.txt", "tree/sub/two.txt" and "tree/link", a
// link to "../outside.txt" ("keep"); an empty folder "into"; "readonly.txt" ("old", mode 0444).
class ShellHelpers : public ::testing::Test {
protected:
    // Each call uses a new name under the environment root, so cases never see each other's
    // changes. The link target is relative, so from inside tree it resolves to root/outside.txt.
    fs::path Fresh(const std::string& name) {
        const fs::path root = m_environment.Root() / name;
        WriteFixtureFile(root / "src.txt", "a");
        WriteFixtureFile(root / "outside.txt", "keep");
        WriteFixtureFile(root / "tree" / "one.txt", "1");
        WriteFixtureFile(root / "tree" / "sub" / "two.txt", "2");
        fs::create_symlink("../outside.txt", root / "tree" / "link");
        fs::create_directory(root / "into");
        WriteFixtureFile(root / "readonly.txt", "old");
        // Only read bits remain, so writing over this file fails for a non-root user. Deleting it
        // still depends only on the folder's permissions.
        fs::permissions(root / "readonly.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return root;
    }

    // run performs the operation on the fresh root and returns its result; check then inspects the
    // files that are left.
    struct Case {
        const char* name;
        std::function<bool(const fs::path& root)> run;
        bool result;
        std::function<void(const fs::path& root)> check;
    };
    // number counts from 1, giving each case its own folder "case1", "case2" and so on.
    void RunCases(std::initializer_list<Case> cases) {
        int number = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path root = Fresh("case" + std::to_string(++number));
            EXPECT_EQ(c.run(root), c.result);
            c.check(root);
            EXPECT_EQ(Text(root / "outside.txt"), "keep");  // never reached through a link
        }
    }

    TempEnvironment m_environment;
};

// Destination comes first, source second. A folder named with a trailing slash copies to a new
// name and keeps its link as a link. A missing source, a read-only destination, a destination that
// is a link, and a folder copied into its own sub-folder must each return false and leave the
// destination as it was.
TEST_F(ShellHelpers, CopyFilesAndFolders) {
    RunCases({
        {"a file to a new name", [](const fs::path& r) { return CopyPathWithShell(r / "copy.txt", r / "src.txt"); },
         true, [](const fs::path& r) { EXPECT_EQ(Text(r / "copy.txt"), "a"); }},
        {"a file into a folder", [](const fs::path& r) { return CopyPathWithShell(r / "into", r / "src.txt"); }, true,
         [](const fs::path& r) { EXPECT_EQ(Text(r / "into" / "src.txt"), "a"); }},
        {"a file over another",
         [](const fs::path& r) { return CopyPathWithShell(r / "tree" / "one.txt", r / "src.txt"); }, true,
         [](const fs::path& r) { EXPECT_EQ(Text(r / "tree" / "one.txt"), "a"); }},
        {"a folder to a new name, links as links",
         [](const fs::path& r) { return CopyPathWithShell(r / "copy", r / "tree/"); }, true,
         [](const fs::path& r) {
             EXPECT_EQ(Text(r / "copy" / "sub" / "two.txt"), "2");
             // read_symlink returns the stored target text, so this shows the link itself was
             // copied, not the file it points to.
             EXPECT_EQ(fs::read_symlink(r / "copy" / "link"), "../outside.txt");
         }},
        {"a folder into a folder", [](const fs::path& r) { return CopyPathWithShell(r / "into", r / "tree"); }, true,
         [](const fs::path& r) { EXPECT_EQ(Text(r / "into" / "tree" / "one.txt"), "1"); }},
        {"a missing source", [](const fs::path& r) { return CopyPathWithShell(r / "copy", r / "missing"); }, false,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "copy")); }},
        {"over a read-only file",
         [](const fs::path& r) { return CopyPathWithShell(r / "readonly.txt", r / "src.txt"); }, false,
         [](const fs::path& r) { EXPECT_EQ(Text(r / "readonly.txt"), "old"); }},
        {"over a link, which is not written through",
         [](const fs::path& r) { return CopyPathWithShell(r / "tree" / "link", r / "src.txt"); }, false,
         [](const fs::path& r) { EXPECT_TRUE(fs::is_symlink(r / "tree" / "link")); }},
        {"a folder into itself", [](const fs::path& r) { return CopyPathWithShell(r / "tree" / "sub", r / "tree"); },
         false, [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "tree" / "sub" / "tree")); }},
    });
}

// A read-only file is still deleted. Deleting the tree removes the link inside it without touching
// its target, and a path that does not exist returns false.
TEST_F(ShellHelpers, DeleteFilesFoldersAndLinks) {
    RunCases({
        {"a file", [](const fs::path& r) { return DeletePathWithShell(r / "src.txt"); }, true,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "src.txt")); }},
        {"a read-only file", [](const fs::path& r) { return DeletePathWithShell(r / "readonly.txt"); }, true,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "readonly.txt")); }},
        {"a folder with a link out of it", [](const fs::path& r) { return DeletePathWithShell(r / "tree"); }, true,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "tree")); }},
        {"a link", [](const fs::path& r) { return DeletePathWithShell(r / "tree" / "link"); }, true,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(fs::symlink_status(r / "tree" / "link"))); }},
        {"nothing there", [](const fs::path& r) { return DeletePathWithShell(r / "missing"); }, false,
         [](const fs::path&) {}},
    });
}

// Rename takes the destination first. It can move a folder into another folder under a new name,
// but it refuses to replace an existing file and leaves both files unchanged.
TEST_F(ShellHelpers, RenameFilesAndFolders) {
    RunCases({
        {"a file", [](const fs::path& r) { return RenamePathWithShell(r / "b.txt", r / "src.txt"); }, true,
         [](const fs::path& r) {
             EXPECT_EQ(Text(r / "b.txt"), "a");
             EXPECT_FALSE(fs::exists(r / "src.txt"));
         }},
        {"a folder into another folder",
         [](const fs::path& r) { return RenamePathWithShell(r / "into" / "moved", r / "tree"); }, true,
         [](const fs::path& r) { EXPECT_EQ(Text(r / "into" / "moved" / "sub" / "two.txt"), "2"); }},
        {"a missing source", [](const fs::path& r) { return RenamePathWithShell(r / "b.txt", r / "missing"); }, false,
         [](const fs::path& r) { EXPECT_FALSE(fs::exists(r / "b.txt")); }},
        {"onto a name in use", [](const fs::path& r) { return RenamePathWithShell(r / "readonly.txt", r / "src.txt"); },
         false,
         [](const fs::path& r) {
             EXPECT_EQ(Text(r / "readonly.txt"), "old");
             EXPECT_EQ(Text(r / "src.txt"), "a");
         }},
    });
}

// Twelve levels of 40-character names add 12 × 41 = 492 characters to the root, well past the
// asserted 400. Copy, rename and delete must all work at that depth.
TEST_F(ShellHelpers, PathsOfAnyLength) {
    const fs::path root = Fresh("long");
    fs::path deep = root;
    for (int i = 0; i < 12; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    WriteFixtureFile(deep / "file.txt", "deep");
    ASSERT_GT(deep.string().size(), 400u);
    // The first level is the folder of 40 "a" characters, so this copies the whole deep tree.
    EXPECT_TRUE(CopyPathWithShell(root / "copy", root / "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_TRUE(RenamePathWithShell(deep / "renamed.txt", deep / "file.txt"));
    EXPECT_TRUE(DeletePathWithShell(deep / "renamed.txt"));
    EXPECT_FALSE(fs::exists(deep / "renamed.txt"));
}

// MakeTempFileName takes its folder from TMPDIR, so pointing TMPDIR at a fresh folder shows where
// files land. The name must start with the prefix's first three characters and end in .tmp. The
// file must exist and be empty, and a second call must give a different name.
TEST_F(ShellHelpers, TempFileNamesAreNewEmptyFilesInTheTemporaryFolder) {
    const fs::path folder = m_environment.Root() / "tmp";
    fs::create_directory(folder);
    m_environment.Set("TMPDIR", folder.string());
    fs::path first;
    fs::path second;
    MakeTempFileName(QStringLiteral("quorbine"), first);
    MakeTempFileName(QStringLiteral("quorbine"), second);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_TRUE(first.filename().string().starts_with("quo"));
    EXPECT_EQ(first.extension(), ".tmp");
    EXPECT_EQ(fs::file_size(first), 0u);

    // A prefix containing a separator or a parent reference must yield an empty path instead of a
    // file elsewhere. out starts as "stale", so an empty result proves it was cleared.
    for (const char* prefix : {"../", "a/b"}) {
        fs::path out = "stale";
        MakeTempFileName(QString::fromUtf8(prefix), out);
        EXPECT_TRUE(out.empty()) << prefix;
    }
    // A TMPDIR that does not exist also leaves out empty.
    m_environment.Set("TMPDIR", (folder / "missing").string());
    fs::path out = "stale";
    MakeTempFileName(QStringLiteral("q"), out);
    EXPECT_TRUE(out.empty());
}

// LockFileNameOf replaces the extension with ".lock_quorbine", or appends it when there is none.
// CreateLockFile makes that file and holds it. A second attempt while it is held fails with
// ERROR_SHARING_VIOLATION, and CloseLockFile removes the file.
TEST_F(ShellHelpers, LockFilePair) {
    const fs::path root = Fresh("locks");
    EXPECT_EQ(LockFileNameOf(root / "picture.gif"), root / "picture.lock_quorbine");
    EXPECT_EQ(LockFileNameOf(root / "noextension"), root / "noextension.lock_quorbine");

    // error starts at -1, so reading 0 afterwards proves the call wrote it.
    int error = -1;
    const LockFileHandle lock = CreateLockFile(root / "src.txt", &error);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(fs::exists(root / "src.lock_quorbine"));
    EXPECT_EQ(CreateLockFile(root / "src.txt", &error), kInvalidLockFile);  // held
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(CloseLockFile(lock, root / "src.txt"), 0);
    EXPECT_FALSE(fs::exists(root / "src.lock_quorbine"));

    EXPECT_EQ(CreateLockFile(root / "missing.txt", &error), kInvalidLockFile);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    // A read-only target gets kNoLockFile with error 0 and no file on disk, and closing
    // kNoLockFile succeeds. Closing kInvalidLockFile returns -1.
    EXPECT_EQ(CreateLockFile(root / "readonly.txt", &error), kNoLockFile);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(fs::exists(root / "readonly.lock_quorbine"));
    EXPECT_EQ(CloseLockFile(kNoLockFile, root / "readonly.txt"), 0);
    EXPECT_EQ(CloseLockFile(kInvalidLockFile, root / "src.txt"), -1);

    // A folder or a link where the lock file goes: refused, and nothing behind the link emptied.
    fs::create_directory(root / "tree" / "one.lock_quorbine");
    EXPECT_EQ(CreateLockFile(root / "tree" / "one.txt", &error), kInvalidLockFile);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    // The link resolves to root/outside.txt. The final check shows CreateLockFile neither wrote
    // through it nor truncated it.
    fs::create_symlink("outside.txt", root / "into.lock_quorbine");
    WriteFixtureFile(root / "into.txt", "x");
    EXPECT_EQ(CreateLockFile(root / "into.txt", &error), kInvalidLockFile);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(Text(root / "outside.txt"), "keep");
}

TEST_F(ShellHelpers, RemovePngFolderOnlyWhenItHoldsAtMostTwoPictures) {
    const struct {
        const char* name;
        std::vector<std::string> files;  // a name ending in "/" is a folder, one in "@" a link out
        bool removed;
    } cases[] = {
        {"empty", {}, true},
        {"one picture", {"a.png"}, true},
        {"two pictures, any case", {"a.png", "B.PNG"}, true},
        {"three pictures", {"a.png", "b.png", "c.png"}, false},
        {"another file", {"a.png", "notes.txt"}, false},
        {"a sub-folder", {"a.png", "sub/"}, false},
        {"a link named as a picture", {"a.png@"}, false},
    };
    const fs::path root = m_environment.Root();
    WriteFixtureFile(root / "outside.png", "keep");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / c.name;
        fs::create_directory(folder);
        for (const std::string& name : c.files) {
            if (name.ends_with('/')) {
                fs::create_directory(folder / name);
            } else if (name.ends_with('@')) {
                // The link targets outside.png beyond the folder, so the final check shows the
                // target survived.
                fs::create_symlink(root / "outside.png", folder / name.substr(0, name.size() - 1));
            } else {
                WriteFixtureFile(folder / name, "png");
            }
        }
        EXPECT_EQ(RemovePngFolder(folder), c.removed);
        EXPECT_EQ(fs::exists(folder), !c.removed);
        if (!c.removed) {
            // std::distance over a directory_iterator counts the entries still in the folder.
            EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})), c.files.size());
        }
    }
    EXPECT_EQ(Text(root / "outside.png"), "keep");

    // A folder that is itself a link, and one that is not there.
    fs::create_directory(root / "real");
    WriteFixtureFile(root / "real" / "a.png", "png");
    // The folder given is a link to a real folder holding one picture. RemovePngFolder must refuse
    // it and leave the picture in place, and a missing folder also returns false.
    fs::create_directory_symlink(root / "real", root / "linked");
    EXPECT_FALSE(RemovePngFolder(root / "linked"));
    EXPECT_TRUE(fs::exists(root / "real" / "a.png"));
    EXPECT_FALSE(RemovePngFolder(root / "missing"));
}

}  // namespace
