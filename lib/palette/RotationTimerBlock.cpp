#include "lib/palette/RotationTimerBlock.h"

#include <new>

GlobalBlock RotationTimerBlock::Allocate(HWND window) {
    GlobalBlock block = GlobalBlock::Allocate(sizeof(RotationTimerBlock));
    if (block) new (block.Lock()) RotationTimerBlock{window};
    return block;
}

RotationTimerBlock* RotationTimerBlock::From(const GlobalBlock& block) {
    return block ? std::launder(reinterpret_cast<RotationTimerBlock*>(block.Lock())) : nullptr;
}

void PostPaletteTick(RotationTimerBlock& block) {
    // One exchange tests and sets the word, so that no two ticks are ever posted at once.
    if (block.busy.exchange(1, std::memory_order_acq_rel) != 0) return;
    PostMessageW(block.hwnd, WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
}

void TimerCallback(UINT /*timerId*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR /*reserved1*/,
                   DWORD_PTR /*reserved2*/) {
    PostPaletteTick(*reinterpret_cast<RotationTimerBlock*>(user));
}
