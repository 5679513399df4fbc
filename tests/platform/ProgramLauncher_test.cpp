/*
 * Checks that the detached launcher starts a program only when given the absolute path of an
 * executable regular file. It also checks that the process-wide launcher can be swapped for a test
 * double and then put back.
 */
#include "platform/win/ProgramLauncher.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(ProgramLauncher, StartsOnlyAnExecutableFileGivenByItsFullPath) {
    TempEnvironment environment;
    const fs::path folder = environment.Root() / "bin";
    fs::create_directories(folder / "folder");
    WriteFixtureFile(folder / "plain", "#!/bin/sh\n");
    WriteFixtureFile(folder / "runnable", "#!/bin/sh\n");
    // Both files hold the same script, so only the owner execute bit added here tells "runnable"
    // apart from "plain".
    fs::permissions(folder / "runnable", fs::perms::owner_exec, fs::perm_options::add);

    struct Case {
        const char* what;
        fs::path program;
    };
    // A bare name is refused even though a shell would find it in PATH, and a relative path is
    // refused whatever the working directory is.
    const Case refused[] = {
        {"missing", folder / "missing"},
        {"not executable", folder / "plain"},
        {"a folder", folder / "folder"},
        {"a bare name looked up in PATH", "sh"},
        {"relative", fs::path("bin") / "runnable"},
    };
    DetachedProcessLauncher launcher;
    for (const Case& c : refused) EXPECT_FALSE(launcher.Start(c.program, {})) << c.what;
    EXPECT_TRUE(launcher.Start(folder / "runnable", {}));
}

TEST(ProgramLauncher, ATestCanPutItsOwnLauncherInPlace) {
    struct Recorder : ProgramLauncher {
        bool Start(const fs::path& program, const QStringList&) override {
            started = program;
            return true;
        }
        fs::path started;
    } recorder;
    // Current returns the recorder itself until Replace(nullptr), so the recorder has to be taken
    // out before this local goes out of scope.
    ProgramLauncher::Replace(&recorder);
    EXPECT_TRUE(ProgramLauncher::Current().Start("/nowhere/program", {}));
    EXPECT_EQ(recorder.started, "/nowhere/program");
    ProgramLauncher::Replace(nullptr);
    // After Replace(nullptr), Current returns some launcher other than the recorder.
    EXPECT_NE(&ProgramLauncher::Current(), &recorder);
}
