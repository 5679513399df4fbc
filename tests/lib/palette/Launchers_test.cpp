/*
 * Tests that each launch function reads a program folder from the machine registry store and
 * starts the program named there with its fixed arguments, returning 0. It returns -1 when the
 * folder value is missing or empty, or when the program is absent or not executable. WriteStub
 * makes a shell script that records its arguments, and RecordedArguments polls for that record.
 */
#include "lib/palette/Launchers.h"

#include "platform/win/RegistryStore.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A stand-in program that writes each of its arguments on a line of "<itself>.args".
void WriteStub(const fs::path& program) {
    // The stub writes to a temporary file and then renames it, so the poll sees the record only
    // once it is complete and never reads a half-written one.
    WriteFixtureFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                              "mv \"$0.args.tmp\" \"$0.args\"\n");
    // Without the execute bit the launch would return -1, which is the "not executable" case
    // below.
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
}

// What the stub recorded, once it has run; nullopt when it did not run within a few seconds.
std::optional<std::string> RecordedArguments(const fs::path& program, std::chrono::milliseconds wait) {
    const fs::path record = program.string() + ".args";
    // Checks every 10 ms until the wait is used up. A 10 s wait allows about 1000 checks.
    for (auto waited = std::chrono::milliseconds(0); waited < wait; waited += std::chrono::milliseconds(10)) {
        if (fs::exists(record)) {
            const Bytes bytes = ReadFixtureFile(record);
            return std::string(bytes.begin(), bytes.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// An ASSERT failure here returns only from this helper, so the calling test goes on.
void SetMachineFolder(const TempEnvironment& environment, const char* key, const char* value, const QString& folder) {
    RegistryStore store(environment.MachineStore(), RegistryStore::Access::ReadWrite);
    ASSERT_EQ(store.Set(key, value, folder), ERROR_SUCCESS);
}

}  // namespace

TEST(Launchers, StartTheProgramFromTheRecordedFolderWithItsArguments) {
    struct Case {
        const char* what;
        bool trailingSeparator;
        int (*launch)();
        const char* key;
        const char* value;
        const char* program;
        const char* arguments;
    };
    // The first two cases differ only in the trailing '/', so the folder must join the program
    // name either way. The third expects an empty record, because the shell redirect creates the
    // file even when there are no arguments.
    const Case cases[] = {
        {"palette holder", true, LaunchSwatchPicker, "Software\\Quillon\\Swatch_Picker", "swatch_picker_exe_folder",
         "swatchPicker", "remote\n"},
        {"palette holder, folder without separator", false, LaunchSwatchPicker, "Software\\Quillon\\Swatch_Picker",
         "swatch_picker_exe_folder", "swatchPicker", "remote\n"},
        {"gradient designer", true, LaunchHueRamp, "Software\\Quillon\\Hue_Ramp", "Hue_Ramp_exe_folder", "hue_ramp",
         ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own environment, so one case's registry value or stub cannot leak
        // into the next.
        TempEnvironment environment;
        // A folder name that a shell would split and expand.
        const fs::path folder = environment.Root() / "in stall; $(touch hacked)";
        fs::create_directories(folder);
        WriteStub(folder / c.program);
        QString recorded = QString::fromStdString(folder.string());
        if (c.trailingSeparator) recorded += QLatin1Char('/');
        SetMachineFolder(environment, c.key, c.value, recorded);

        EXPECT_EQ(c.launch(), 0) << c.what;
        // A nullopt result, when the stub never ran, compares unequal and fails.
        EXPECT_EQ(RecordedArguments(folder / c.program, std::chrono::seconds(10)), c.arguments) << c.what;
        // A file named "hacked" would mean a shell ran the command inside the folder name.
        EXPECT_FALSE(fs::exists(environment.Root() / "hacked")) << c.what;
    }
}

TEST(Launchers, StartNothingWithoutAnExecutableProgram) {
    TempEnvironment environment;
    const fs::path folder = environment.Root() / "bin";
    fs::create_directories(folder);
    // No folder value has been set yet at this point.
    EXPECT_EQ(LaunchSwatchPicker(), -1) << "no folder value";
    EXPECT_EQ(LaunchHueRamp(), -1) << "no folder value";

    SetMachineFolder(environment, "Software\\Quillon\\Swatch_Picker", "swatch_picker_exe_folder",
                     QString::fromStdString(folder.string()) + QLatin1Char('/'));
    EXPECT_EQ(LaunchSwatchPicker(), -1) << "no program in the folder";
    WriteFixtureFile(folder / "swatchPicker", "#!/bin/sh\ntouch \"$0.ran\"\n");
    EXPECT_EQ(LaunchSwatchPicker(), -1) << "not executable";

    // The empty value is stored for the other program, which still has no stub of its own.
    SetMachineFolder(environment, "Software\\Quillon\\Hue_Ramp", "Hue_Ramp_exe_folder", "");
    EXPECT_EQ(LaunchHueRamp(), -1) << "an empty folder would be looked up in PATH";
    // Gives a wrongly started stub time to create its ".ran" marker before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(folder / "swatchPicker.ran"));
}
