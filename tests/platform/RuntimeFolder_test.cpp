/*
 * Tests how the runtime folder is chosen and how OpenRuntimeFile guards it. The folder comes from
 * QUILLON_RUNTIME_DIR, else RuntimeDir()/Quillon, else /tmp/Quillon-<euid>, and an empty variable
 * counts as unset. Files open only in a folder owned by this user that is closed to group and
 * others, only by plain names, and each refusal is written once to stderr.
 */
#include "platform/win/RuntimeFolder.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Opens with create and closes at once; the result only says whether a descriptor was obtained.
bool Opens(const std::string& name) {
    const int fd = OpenRuntimeFile(name, O_RDWR | O_CREAT);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

TEST(RuntimeFolder, ChosenFromTheEnvironmentAndMadePrivate) {
    TempEnvironment environment;
    EXPECT_EQ(GetRuntimeFolderPath(), environment.RuntimeDir() / "Quillon");
    environment.Set("QUILLON_RUNTIME_DIR", "");
    EXPECT_EQ(GetRuntimeFolderPath(), environment.RuntimeDir() / "Quillon");
    environment.Set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(GetRuntimeFolderPath(), fs::path("/tmp/Quillon-" + std::to_string(geteuid())));

    environment.Set("QUILLON_RUNTIME_DIR", (environment.Root() / "own").string());
    ASSERT_TRUE(Opens("lock"));
    // A missing folder is made with mode 0700 and a new file with 0600.
    EXPECT_EQ(fs::status(environment.Root() / "own").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(environment.Root() / "own" / "lock").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RuntimeFolder, RefusesWhatOthersCouldHaveMadeOrReach) {
    TempEnvironment environment;
    const fs::path good = environment.Root() / "good";
    fs::create_directory(good);
    fs::permissions(good, fs::perms::owner_all);
    WriteFixtureFile(good / "target", "x");
    // "linked" is a symbolic link to a good folder, and "link" is a symbolic link to a good file;
    // both are refused.
    fs::create_directory_symlink(good, environment.Root() / "linked");
    fs::create_symlink(good / "target", good / "link");
    WriteFixtureFile(environment.Root() / "plain", "x");
    // Open to others, or to the group in any way: read, write or search.
    const struct {
        const char* name;
        fs::perms extra;
    } opened[] = {{"open", fs::perms::others_exec},
                  {"group-read", fs::perms::group_read | fs::perms::group_exec},
                  {"group-write", fs::perms::group_all},
                  {"group-search", fs::perms::group_exec}};
    for (const auto& folder : opened) {
        fs::create_directory(environment.Root() / folder.name);
        fs::permissions(environment.Root() / folder.name, fs::perms::owner_all | folder.extra);
    }

    struct Case {
        const char* folder;
        const char* name;
    };
    // Refused: a linked folder, a plain file, each permission variant, a linked file, and names
    // that leave the folder or are empty.
    for (const Case& c : {Case{"linked", "lock"}, Case{"plain", "lock"}, Case{"open", "lock"}, Case{"group-read", "lock"},
                          Case{"group-write", "lock"}, Case{"group-search", "lock"}, Case{"good", "link"},
                          Case{"good", "../plain"}, Case{"good", ".."}, Case{"good", ""}}) {
        environment.Set("QUILLON_RUNTIME_DIR", (environment.Root() / c.folder).string());
        EXPECT_FALSE(Opens(c.name)) << c.folder << " / " << c.name;
    }
    environment.Set("QUILLON_RUNTIME_DIR", good.string());
    // A regular file in the good folder still opens, so the refusals above come from the case, not
    // the folder.
    EXPECT_TRUE(Opens("target"));
}

TEST(RuntimeFolder, EachRefusalIsToldOnceUntilTheFolderIsAcceptedAgain) {
    TempEnvironment environment;
    const fs::path folder = environment.RuntimeDir() / "Quillon";
    const auto Told = [](int attempts) {
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < attempts; ++i) Opens("lock");
        return ::testing::internal::GetCapturedStderr();
    };
    ASSERT_TRUE(Opens("lock"));
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
    const std::string once = "Runtime folder: refused " + folder.string() + ": open to other users\n";
    // Three refused opens write a single line.
    EXPECT_EQ(Told(3), once);
    // Another cause is told at once; the same one again only after the folder was accepted.
    fs::remove_all(folder);
    WriteFixtureFile(folder, "x");
    // The reason comes from the system error text for a file where the folder should be.
    EXPECT_EQ(Told(3), "Runtime folder: refused " + folder.string() + ": Not a directory\n");
    fs::remove(folder);
    // With the file gone the folder is made and accepted again, writing nothing, and the
    // remembered refusal is cleared.
    EXPECT_EQ(Told(1), "");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
    // The same cause as before is written again now that the folder was accepted in between.
    EXPECT_EQ(Told(3), once);
}

TEST(RuntimeFolder, RefusesAFolderOfAnotherUser) {
    TempEnvironment environment;
    const fs::path foreign = environment.Root() / "foreign";
    fs::create_directory(foreign);
    fs::permissions(foreign, fs::perms::owner_all);
    // Giving a folder to another user needs privilege, so the test is skipped when chown fails.
    if (chown(foreign.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "only a privileged user can give a folder away";
    }
    environment.Set("QUILLON_RUNTIME_DIR", foreign.string());
    EXPECT_FALSE(Opens("lock"));
}

}  // namespace
