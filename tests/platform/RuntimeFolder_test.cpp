#include "platform/win/RuntimeFolder.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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
    for (const Case& c : {Case{"linked", "lock"}, Case{"plain", "lock"}, Case{"open", "lock"}, Case{"group-read", "lock"},
                          Case{"group-write", "lock"}, Case{"group-search", "lock"}, Case{"good", "link"},
                          Case{"good", "../plain"}, Case{"good", ".."}, Case{"good", ""}}) {
        environment.Set("QUILLON_RUNTIME_DIR", (environment.Root() / c.folder).string());
        EXPECT_FALSE(Opens(c.name)) << c.folder << " / " << c.name;
    }
    environment.Set("QUILLON_RUNTIME_DIR", good.string());
    EXPECT_TRUE(Opens("target"));
}

TEST(RuntimeFolder, RefusesAFolderOfAnotherUser) {
    TempEnvironment environment;
    const fs::path foreign = environment.Root() / "foreign";
    fs::create_directory(foreign);
    fs::permissions(foreign, fs::perms::owner_all);
    if (chown(foreign.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "only a privileged user can give a folder away";
    }
    environment.Set("QUILLON_RUNTIME_DIR", foreign.string());
    EXPECT_FALSE(Opens("lock"));
}

}  // namespace
