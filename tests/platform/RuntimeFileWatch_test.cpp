#include "platform/win/RuntimeFileWatch.h"

#include "platform/win/RuntimeFolder.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

template <typename Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 400 && !condition(); ++i) std::this_thread::sleep_for(5ms);
    return condition();
}

void WriteAt(const std::string& name, const char* bytes) {
    const int fd = OpenRuntimeFile(name, O_RDWR | O_CREAT);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwrite(fd, bytes, 2, 0), 2);
    close(fd);
}

TEST(RuntimeFileWatch, TellsOfWritesMakingAndReplacingOfItsFileOnly) {
    TempEnvironment environment;
    // Made first: the watch makes the folder when it is missing.
    std::atomic<int> changes{0};
    const auto watch = RuntimeFileWatch::Create("block", [&] { ++changes; });
    ASSERT_TRUE(watch);

    WriteAt("block", "ab");
    ASSERT_TRUE(WaitFor([&] { return changes > 0; }));
    for (const char* bytes : {"cd", "ef"}) {
        const int before = changes;
        WriteAt("block", bytes);
        EXPECT_TRUE(WaitFor([&] { return changes > before; })) << bytes;
    }

    const int before = changes;
    WriteAt("other", "gh");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(changes, before);

    // Replaced under its name: heard, and so are the writes to the new file.
    const std::filesystem::path folder = GetRuntimeFolderPath();
    std::filesystem::rename(folder / "other", folder / "block");
    EXPECT_TRUE(WaitFor([&] { return changes > before; }));
    const int replaced = changes;
    WriteAt("block", "ij");
    EXPECT_TRUE(WaitFor([&] { return changes > replaced; }));
}

// The folder removed and made again under the same name: the watch follows it on asking,
// tells once for what it may have missed, and hears the new folder's file from then on.
TEST(RuntimeFileWatch, FollowsTheFolderMadeAgainUnderItsName) {
    TempEnvironment environment;
    std::atomic<int> changes{0};
    const auto watch = RuntimeFileWatch::Create("block", [&] { ++changes; });
    ASSERT_TRUE(watch);
    EXPECT_TRUE(watch->Follow());
    EXPECT_EQ(changes, 0);

    const std::filesystem::path folder = GetRuntimeFolderPath();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    WriteAt("block", "ab");
    std::this_thread::sleep_for(50ms);
    const int unheard = changes;
    EXPECT_TRUE(watch->Follow());
    EXPECT_EQ(changes, unheard + 1);
    WriteAt("block", "cd");
    EXPECT_TRUE(WaitFor([&] { return changes > unheard + 1; }));

    // Removed and not made again: the watch makes it, as the folder's files do.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(watch->Follow());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    const int remade = changes;
    WriteAt("block", "ef");
    EXPECT_TRUE(WaitFor([&] { return changes > remade; }));

    // A file in its place cannot be watched.
    std::filesystem::remove_all(folder);
    WriteFixtureFile(folder, "x");
    EXPECT_FALSE(watch->Follow());
}

TEST(RuntimeFileWatch, AFolderThatCannotBeWatchedGivesNone) {
    TempEnvironment environment;
    WriteFixtureFile(environment.Root() / "not-a-folder", "x");
    environment.Set("QUILLON_RUNTIME_DIR", (environment.Root() / "not-a-folder").string());
    EXPECT_FALSE(RuntimeFileWatch::Create("block", [] {}));
}

}  // namespace
