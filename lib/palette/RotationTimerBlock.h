#pragma once
// The palette tick: a periodic timer whose callback posts WM_PALETTE_TICK to a window, at
// most one at a time. The busy word is set when a tick is posted and cleared when the
// window has handled it, so ticks that fall due meanwhile are dropped, not queued. A notice
// of a write to the shared palette is never dropped: one that comes while a tick is posted
// or handled is remembered, and the handler's end posts one more tick for it.
//
// A window runs it so: allocate the block for itself, timeSetEvent(interval, 0,
// TimerCallback, the block, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS); handle the message
// inside a HandlerScope; kill the timer before the window goes and the block is freed.

#include "platform/win/GlobalBlock.h"
#include "platform/win/MultimediaTimer.h"
#include "platform/win/RuntimeFileWatch.h"
#include "platform/win/WindowMessage.h"

#include <atomic>

inline constexpr UINT WM_PALETTE_TICK = WM_USER + 5;
// Ticks in a row that find nothing to do before a window lets its timer rest: a short while,
// so that commands and changes in quick succession do not stop and start it at every step.
inline constexpr int kQuietTicksBeforeRest = 10;

struct RotationTimerBlock {
    // The busy word's values.
    static constexpr WORD kIdle = 0;
    static constexpr WORD kTickPosted = 1;
    static constexpr WORD kNoticedDuringTick = 2;

    HWND hwnd = nullptr;
    // kTickPosted from the moment a tick is posted until its handler has finished;
    // kNoticedDuringTick when a notice came meanwhile.
    std::atomic<WORD> busy{kIdle};

    // A block for the window in movable memory, busy 0; empty when memory runs out.
    static GlobalBlock Allocate(HWND window);
    // The block that Allocate made.
    static RotationTimerBlock* From(const GlobalBlock& block);

    // Wraps a tick handler: gives the block of the message (null for a null lParam) and
    // clears its busy word when the handler ends, whatever path it took, or posts the tick
    // that a notice during the handler asked for.
    class HandlerScope {
    public:
        explicit HandlerScope(LPARAM lParam) : m_pBlock(reinterpret_cast<RotationTimerBlock*>(lParam)) {}
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

        RotationTimerBlock* Block() const { return m_pBlock; }

    private:
        RotationTimerBlock* m_pBlock;
    };
};

// Posts a tick unless one is pending; from any thread.
void PostPaletteTick(RotationTimerBlock& block);

// Posts a tick for a write to the shared palette, or, while one is pending, has its handler's
// end post one more; from any thread.
void PostPaletteNotice(RotationTimerBlock& block);

// The timer's callback, on the timer's thread: posts a tick unless one is pending.
void TimerCallback(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

// Called at every tick with the quiet ticks in a row so far: the watch follows the block's
// folder, and the timer rests once kQuietTicksBeforeRest have come while the watch is on
// the folder where the block now is. Without that, nothing would tell of another program's
// write: the timer ticks on, or again.
void RestPaletteTimerWhenQuiet(MMRESULT timerId, int quietTicks, RuntimeFileWatch* watch);
