/*
 * Owns a zero-filled run of bytes from calloc, released with free through the unique_ptr deleter.
 * Moving hands over the pointer and the size and leaves the source empty with size 0. Allocate
 * counts down a per-thread failure counter and passes each result to AdviseHugePages.
 */
#include "platform/win/GlobalBlock.h"

#include "platform/win/HugePages.h"

#include <cstdlib>
#include <utility>

namespace {
thread_local int allocationsBeforeFailure = -1;
}

void GlobalBlock::FreeDeleter::operator()(BYTE* bytes) const { std::free(bytes); }

GlobalBlock::GlobalBlock(GlobalBlock&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)) {}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
    m_bytes = std::move(other.m_bytes);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

GlobalBlock GlobalBlock::Allocate(std::size_t bytes) {
    GlobalBlock block;
    if (bytes == 0) return block;
    // At zero the counter goes back to -1 before failing, so exactly one allocation fails: a count
    // of 2 lets two succeed and fails the third.
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        return block;
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    // calloc leaves large blocks to the kernel's zero pages instead of writing them.
    block.m_bytes.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
    if (block.m_bytes) block.m_size = bytes;
    AdviseHugePages(block.m_bytes.get(), block.m_size);
    return block;
}

void GlobalBlock::Free() {
    m_bytes.reset();
    m_size = 0;
}

void GlobalBlock::FailAllocationAfterForTesting(int count) { allocationsBeforeFailure = count; }
