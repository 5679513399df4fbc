#include "lib/palette/PaletteShareLock.h"

#include "platform/win/DebugOutput.h"

bool PaletteShareLock::Lock(int* savedPriority, DWORD timeoutMs) {
    if (!m_hMutex) return false;
    *savedPriority = GetThreadPriority();
    if (*savedPriority < m_boostPriority) SetThreadPriority(m_boostPriority);
    if (m_hMutex->Wait(timeoutMs) == WaitResult::Signaled) return true;
    if (*savedPriority < m_boostPriority) SetThreadPriority(*savedPriority);
    OutputDebugString("Mutex lock failed");
    return false;
}

bool PaletteShareLock::Unlock(int savedPriority) {
    if (!m_hMutex) return false;
    const bool released = m_hMutex->Release();
    if (GetThreadPriority() != savedPriority) SetThreadPriority(savedPriority);
    return released;
}
