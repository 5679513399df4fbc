/*
 * Takes and gives back the named mutex that guards the shared palette block, raising the thread's
 * priority while it waits and holds, and putting the saved priority back on failure or release.
 */
#include "lib/palette/PaletteShareLock.h"

#include "platform/win/DebugOutput.h"

bool PaletteShareLock::Lock(int* savedPriority, DWORD timeoutMs) {
    if (!m_hMutex) return false;
    *savedPriority = GetThreadPriority();
    if (*savedPriority < m_boostPriority) SetThreadPriority(m_boostPriority);
    if (m_hMutex->Wait(timeoutMs) == WaitResult::Signaled) {
        m_failureTold = false;
        return true;
    }
    // Put back only when it was raised, matching the test before the wait.
    if (*savedPriority < m_boostPriority) SetThreadPriority(*savedPriority);
    if (!m_failureTold) OutputDebugString("Mutex lock failed");
    m_failureTold = true;
    return false;
}

bool PaletteShareLock::Unlock(int savedPriority) {
    if (!m_hMutex) return false;
    const bool released = m_hMutex->Release();
    // Any priority other than the saved one is reset, whatever changed it meanwhile.
    if (GetThreadPriority() != savedPriority) SetThreadPriority(savedPriority);
    return released;
}
