#pragma once
// A movable memory block: an owning, zero-filled run of bytes. "Locking" it only
// returns its address, which stays the same for the block's whole life.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <memory>

class GlobalBlock {
public:
    GlobalBlock() = default;
    GlobalBlock(GlobalBlock&& other) noexcept;
    GlobalBlock& operator=(GlobalBlock&& other) noexcept;
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock() = default;

    // Zero-filled block of the given size; an empty block when the size is 0 or memory runs out.
    static GlobalBlock Allocate(std::size_t bytes);

    bool IsNull() const { return m_bytes == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    BYTE* Lock() const { return m_bytes.get(); }
    std::size_t Size() const { return m_size; }
    void Free();

    // Tests make the allocation after the next `count` ones fail; -1 switches that off.
    // Applies to the calling thread only.
    static void FailAllocationAfterForTesting(int count);

private:
    struct FreeDeleter {
        void operator()(BYTE* bytes) const;
    };
    std::unique_ptr<BYTE, FreeDeleter> m_bytes;
    std::size_t m_size = 0;
};
