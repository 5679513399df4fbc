#include "lib/palette/RotationTimerBlock.h"

#include <new>

namespace {

void PostTick(RotationTimerBlock& block) {
    PostMessageW(block.hwnd, WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
}

}  // namespace

GlobalBlock RotationTimerBlock::Allocate(HWND window) {
    GlobalBlock block = GlobalBlock::Allocate(sizeof(RotationTimerBlock));
    if (block) new (block.Lock()) RotationTimerBlock{window};
    return block;
}

RotationTimerBlock* RotationTimerBlock::From(const GlobalBlock& block) {
    return block ? std::launder(reinterpret_cast<RotationTimerBlock*>(block.Lock())) : nullptr;
}

RotationTimerBlock::HandlerScope::~HandlerScope() {
    if (!m_pBlock) return;
    // A notice came meanwhile, perhaps after the handler had read the block: one more tick.
    if (m_pBlock->busy.exchange(kIdle, std::memory_order_acq_rel) == kNoticedDuringTick) PostPaletteTick(*m_pBlock);
}

void PostPaletteTick(RotationTimerBlock& block) {
    // One step tests and sets the word, so that no two ticks are ever posted at once; a word
    // already set keeps what it holds, a remembered notice too.
    WORD idle = RotationTimerBlock::kIdle;
    if (block.busy.compare_exchange_strong(idle, RotationTimerBlock::kTickPosted, std::memory_order_acq_rel)) {
        PostTick(block);
    }
}

void PostPaletteNotice(RotationTimerBlock& block) {
    using Block = RotationTimerBlock;
    // One step from whatever the word holds, so that the handler's end cannot slip between
    // the test and the set: either this notice posts a tick, or that end sees the notice.
    WORD seen = block.busy.load(std::memory_order_acquire);
    while (!block.busy.compare_exchange_weak(seen, seen == Block::kIdle ? Block::kTickPosted : Block::kNoticedDuringTick,
                                             std::memory_order_acq_rel)) {
    }
    if (seen == Block::kIdle) PostTick(block);
}

void TimerCallback(UINT /*timerId*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR /*reserved1*/,
                   DWORD_PTR /*reserved2*/) {
    PostPaletteTick(*reinterpret_cast<RotationTimerBlock*>(user));
}

void RestPaletteTimerWhenQuiet(MMRESULT timerId, int quietTicks, RuntimeFileWatch* watch) {
    const bool watched = watch && watch->Follow();
    if (timerId == 0) return;
    // A timer already in the state asked for is left as it is.
    if (!watched) {
        timePauseEvent(timerId, false);
    } else if (quietTicks >= kQuietTicksBeforeRest) {
        timePauseEvent(timerId, true);
    }
}
