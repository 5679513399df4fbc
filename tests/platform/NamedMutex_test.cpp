#include "platform/win/NamedMutex.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(NamedMutex, OneHolderAtATimeAndWaitsEndAtTheirTimeOut) {
    TempEnvironment environment;
    auto first = NamedMutex::Create("test_mutex");
    auto second = NamedMutex::Create("test_mutex");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->Release());

    ASSERT_EQ(first->Wait(0), WaitResult::Signaled);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second->Wait(100), WaitResult::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(second->Release());

    EXPECT_TRUE(first->Release());
    EXPECT_EQ(second->Wait(100), WaitResult::Signaled);
    // Closing a holder lets go of the mutex, as the end of its process does.
    second.reset();
    EXPECT_EQ(first->Wait(0), WaitResult::Signaled);
}

TEST(NamedMutex, NoMutexWhereTheRuntimeFolderIsRefused) {
    TempEnvironment environment;
    environment.Set("QUILLON_RUNTIME_DIR", "/proc/self");
    EXPECT_EQ(NamedMutex::Create("test_mutex"), nullptr);
}
