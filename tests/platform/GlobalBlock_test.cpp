/*
 * Checks GlobalBlock as a movable owner of a zero-filled byte block. It covers the size and
 * content of a new block, a move that leaves the source null with size 0 while the target keeps
 * the same locked address, null results for zero or impossible sizes, and a hook that fails one
 * chosen allocation.
 */
#include "platform/win/GlobalBlock.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(GlobalBlock, AllocatesZeroedBytesThatMoveWithTheOwner) {
    GlobalBlock block = GlobalBlock::Allocate(100);
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 100u);
    BYTE* bytes = block.Lock();
    EXPECT_TRUE(std::all_of(bytes, bytes + 100, [](BYTE b) { return b == 0; }));

    GlobalBlock moved = std::move(block);
    EXPECT_TRUE(block.IsNull());
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(moved.Lock(), bytes);
    moved.Free();
    EXPECT_TRUE(moved.IsNull());
}

TEST(GlobalBlock, EmptyForZeroBytesAndForAnImpossibleSize) {
    EXPECT_TRUE(GlobalBlock::Allocate(0).IsNull());
    // 2^62 bytes cannot be had, so a null block is expected rather than a throw.
    EXPECT_TRUE(GlobalBlock::Allocate(std::size_t{1} << 62).IsNull());
}

TEST(GlobalBlock, InjectedFailureHitsOnlyTheChosenAllocation) {
    // With 1, the first allocation succeeds, the second fails, and the third succeeds again.
    GlobalBlock::FailAllocationAfterForTesting(1);
    EXPECT_TRUE(GlobalBlock::Allocate(8));
    EXPECT_TRUE(GlobalBlock::Allocate(8).IsNull());
    EXPECT_TRUE(GlobalBlock::Allocate(8));
}
