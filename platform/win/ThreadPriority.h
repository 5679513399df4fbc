#pragma once
// Thread priorities. Raising a thread needs privileges that a desktop program does not have
// here, and the lock it guarded is short anyway: the calls keep their shape and do nothing.

inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The calling thread's priority: always normal.
inline int GetThreadPriority() { return THREAD_PRIORITY_NORMAL; }

// Leaves the calling thread as it is.
inline bool SetThreadPriority(int /*priority*/) { return true; }
