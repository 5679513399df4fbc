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

TEST(RuntimeFileWatch, AFolderThatCannotBeWatchedGivesNone) {
    TempEnvironment environment;
    WriteFixtureFile(environment.Root() / "not-a-folder", "x");
    environment.Set("QUILLON_RUNTIME_DIR", (environment.Root() / "not-a-folder").string());
    EXPECT_FALSE(RuntimeFileWatch::Create("block", [] {}));
}

}  // namespace
