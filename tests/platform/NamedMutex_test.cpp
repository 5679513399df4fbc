/*
 * Checks a mutex that is shared by name through a lock file under the runtime folder, each Create
 * giving a separate holder. The tests cover exclusion and timed waits, debug text held back until
 * release, refusal of a bad runtime folder, and holders that stay mutually exclusive when the lock
 * file is deleted or replaced under them.
 */
#include "platform/win/NamedMutex.h"

#include "platform/win/DebugOutput.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

TEST(NamedMutex, OneHolderAtATimeAndWaitsEndAtTheirTimeOut) {
    TempEnvironment environment;
    auto first = NamedMutex::Create("test_mutex");
    auto second = NamedMutex::Create("test_mutex");
    ASSERT_TRUE(first && second);
    // Release on a handle that has not waited for the mutex returns false, so a handle cannot free
    // a lock that it does not hold.
    EXPECT_FALSE(first->Release());

    ASSERT_EQ(first->Wait(0), WaitResult::Signaled);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second->Wait(100), WaitResult::TimedOut);
    // Requires the full 100 ms to pass, so a timed-out wait must not return early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(second->Release());

    EXPECT_TRUE(first->Release());
    EXPECT_EQ(second->Wait(100), WaitResult::Signaled);
    // Closing a holder lets go of the mutex, as the end of its process does.
    second.reset();
    // Wait(0) succeeds at once, so closing the handle frees the mutex right away and not at some
    // later timeout.
    EXPECT_EQ(first->Wait(0), WaitResult::Signaled);
}

TEST(NamedMutex, NothingGoesToStandardErrorWhileTheLockIsHeld) {
    TempEnvironment environment;
    auto mutex = NamedMutex::Create("test_mutex");
    ASSERT_TRUE(mutex);
    ASSERT_EQ(mutex->Wait(0), WaitResult::Signaled);
    ::testing::internal::CaptureStderr();
    // Text written while the lock is held goes nowhere yet; it appears on standard error, with a
    // newline added, only when Release runs.
    OutputDebugString("told while held");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(mutex->Release());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "told while held\n");
}

TEST(NamedMutex, NoMutexWhereTheRuntimeFolderIsRefused) {
    TempEnvironment environment;
    // With "/proc/self" as the runtime folder, Create returns nullptr instead of a handle.
    environment.Set("QUILLON_RUNTIME_DIR", "/proc/self");
    EXPECT_EQ(NamedMutex::Create("test_mutex"), nullptr);
}

TEST(NamedMutex, ALockFileDeletedOrReplacedStillExcludes) {
    TempEnvironment environment;
    // The lock file sits at the runtime folder, then "Quillon", then the mutex name; the loop
    // removes it while the first handle is still open.
    const auto path = environment.RuntimeDir() / "Quillon" / "test_mutex";
    auto first = NamedMutex::Create("test_mutex");
    ASSERT_TRUE(first);
    // The first pass only deletes the file; the second also puts a new one-byte file at the same
    // path.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        std::filesystem::remove(path);
        if (replace) std::ofstream(path).put('x');
        // A program started now opens what the name leads to; one running for a while finds
        // its file gone when it locks, and both end up on the same file.
        auto late = NamedMutex::Create("test_mutex");
        ASSERT_TRUE(late);
        ASSERT_EQ(late->Wait(0), WaitResult::Signaled);
        // The older handle, whose file was removed, still times out while the new one holds the
        // lock.
        EXPECT_EQ(first->Wait(50), WaitResult::TimedOut);
        EXPECT_TRUE(late->Release());
        ASSERT_EQ(first->Wait(0), WaitResult::Signaled);
        EXPECT_EQ(late->Wait(50), WaitResult::TimedOut);
        EXPECT_TRUE(first->Release());
    }
}
