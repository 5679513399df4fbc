#include "platform/win/FileMapping.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kSize = 2780;

bool AllZero(const FileMapping& mapping) {
    BYTE bytes[kSize];
    return mapping.Read(0, bytes, kSize) && std::all_of(bytes, bytes + kSize, [](BYTE b) { return b == 0; });
}

TEST(FileMapping, ExistsWhileAHolderIsPresent) {
    TempEnvironment environment;
    auto first = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->AlreadyExisted());
    EXPECT_TRUE(AllZero(*first));
    EXPECT_EQ(std::filesystem::file_size(environment.RuntimeDir() / "Quillon" / "test_mapping"), kSize);
    BYTE fill[kSize];
    std::memset(fill, 0x42, kSize);
    ASSERT_TRUE(first->Write(0, fill, kSize));
    EXPECT_FALSE(first->Write(kSize - 1, fill, 2));  // nothing beyond the mapping
    ASSERT_TRUE(first->MarkPresent(7));

    auto second = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->AlreadyExisted());
    BYTE last = 0;
    ASSERT_TRUE(second->Read(kSize - 1, &last, 1));
    EXPECT_EQ(last, 0x42);
    EXPECT_TRUE(second->IsPresent(7));
    EXPECT_FALSE(second->IsPresent(8));
    EXPECT_FALSE(second->MarkPresent(7));
    // A holder mixed up with another size is refused before anything is mapped.
    EXPECT_EQ(FileMapping::Create("test_mapping", kSize * 2), nullptr);
    EXPECT_EQ(FileMapping::Create("test_mapping", kSize / 2), nullptr);

    // The last holder gone, the mapping starts again from zeros.
    first.reset();
    EXPECT_FALSE(second->IsPresent(7));
    second.reset();
    auto third = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->AlreadyExisted());
    EXPECT_TRUE(AllZero(*third));
}

TEST(FileMapping, AShrunkFileFailsCopiesAndADeletedOneIsNoLongerNamed) {
    TempEnvironment environment;
    auto mapping = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(mapping);
    EXPECT_TRUE(mapping->IsStillNamed());
    const auto path = environment.RuntimeDir() / "Quillon" / "test_mapping";
    std::filesystem::resize_file(path, 100);
    BYTE bytes[kSize] = {};
    EXPECT_TRUE(mapping->Read(0, bytes, 100));
    EXPECT_FALSE(mapping->Read(0, bytes, kSize));  // short: no fault, no bytes taken for whole
    EXPECT_FALSE(mapping->Write(0, bytes, kSize));
    EXPECT_EQ(std::filesystem::file_size(path), 100u);  // not grown back with zeros

    std::filesystem::remove(path);
    EXPECT_FALSE(mapping->IsStillNamed());
    auto other = FileMapping::Create("test_mapping", kSize);
    ASSERT_TRUE(other);
    EXPECT_FALSE(mapping->IsStillNamed());
    EXPECT_TRUE(other->IsStillNamed());
}

}  // namespace
