/*
 * Tests FileMapping as a named, fixed-size block shared through a file under the runtime folder.
 * The first Create makes it zero-filled, and a later Create of the same name attaches to the same
 * bytes. A Create with a different size is refused. MarkPresent and IsPresent track holders by
 * number, and once every holder is released a new Create starts from zeros again.
 */
#include "platform/win/FileMapping.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kSize = 2780;

// Checks the first kSize bytes of a view.
bool AllZero(const void* view) {
    const auto* bytes = static_cast<const BYTE*>(view);
    return std::all_of(bytes, bytes + kSize, [](BYTE b) { return b == 0; });
}

TEST(FileMapping, ExistsWhileAHolderIsPresent) {
    TempEnvironment environment;
    auto first = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->AlreadyExisted());
    ASSERT_TRUE(first->MapView());
    // MapView returns the same address on every call.
    EXPECT_EQ(first->MapView(), first->MapView());
    EXPECT_TRUE(AllZero(first->MapView()));
    // The backing file lives at RuntimeDir()/Quillon/<name> and is exactly kSize bytes long.
    EXPECT_EQ(std::filesystem::file_size(environment.RuntimeDir() / "Quillon" / "test_mapping"), kSize);
    // Fills the block so the second holder can show it sees the same bytes.
    std::memset(first->MapView(), 0x42, kSize);
    ASSERT_TRUE(first->MarkPresent(7));

    auto second = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->AlreadyExisted());
    EXPECT_EQ(static_cast<BYTE*>(second->MapView())[kSize - 1], 0x42);
    EXPECT_TRUE(second->IsPresent(7));
    EXPECT_FALSE(second->IsPresent(8));
    // 7 is already marked, so marking it again fails.
    EXPECT_FALSE(second->MarkPresent(7));
    // A holder mixed up with another size is refused before anything is mapped.
    EXPECT_EQ(FileMapping::Create("test_mapping", kSize * 2), nullptr);
    EXPECT_EQ(FileMapping::Create("test_mapping", kSize / 2), nullptr);

    // The last holder gone, the mapping starts again from zeros.
    first.reset();
    // Releasing the first holder drops its mark of 7 as seen by the second.
    EXPECT_FALSE(second->IsPresent(7));
    second.reset();
    auto third = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(third && third->MapView());
    EXPECT_FALSE(third->AlreadyExisted());
    EXPECT_TRUE(AllZero(third->MapView()));
}

}  // namespace
