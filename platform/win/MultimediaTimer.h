#pragma once
// The periodic multimedia timer: each timer is a thread that sleeps to its next deadline
// and calls the callback there. Killing a timer waits for a running callback, so the
// callback's data may be freed as soon as timeKillEvent returns.

#include "platform/win/WinTypes.h"

#include <cstdint>

using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;
using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};

inline constexpr UINT TIME_PERIODIC = 0x0001;
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;
inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
// Periods only check their range: the system's sleeps are already fine-grained.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
// Starts a periodic timer (TIME_PERIODIC is required); 0 when the delay is out of range.
// Every kill is synchronous, with or without TIME_KILL_SYNCHRONOUS.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(MMRESULT timerId);
// Not in the original interface: a paused timer's thread sleeps with no deadline at all, so
// that a window with nothing to animate costs no wake-ups. Resuming calls back at once, then
// every period again; a kill ends a paused timer as any other.
MMRESULT timePauseEvent(MMRESULT timerId, bool paused);
