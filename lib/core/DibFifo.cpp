/*
 * Keeps a circular vector of capacity + 1 items, indexed by head (the oldest committed item) and
 * current (the spare slot just after the newest). The count is their distance modulo the size, so
 * one slot always stays free and a full ring never looks empty. Callers fill GetCurrent and then
 * Push it. StepBackN and DropOldest only move the two indices and never touch the items.
 */
#include "lib/core/DibFifo.h"

#include <climits>
#include <cstdint>

CDibFifo::~CDibFifo() {
    if (!m_deleter) return;
    for (void* item : m_items) {
        if (item) m_deleter(item);
    }
}

int CDibFifo::Init(unsigned capacity, Factory factory, void* arg, Deleter deleter) {
    // The slot indices are ints.
    if (!m_items.empty() || !factory || !deleter || capacity == 0 || capacity >= INT_MAX) return -1;
    m_deleter = deleter;
    int result = 0;
    // i runs in 64 bits, so capacity + 1 passes cannot wrap; capacity 3 makes 4 items.
    for (std::uint64_t i = 0; i <= capacity; ++i) {
        void* item = factory(arg);
        if (!item) {
            result = -1;
            break;
        }
        m_items.push_back(item);
    }
    m_nSize = static_cast<int>(m_items.size());
    m_nHead = 0;
    m_nCurrent = 0;
    return result;
}

int CDibFifo::GetCount() const {
    if (m_nSize == 0) return 0;
    // With size 4, head 3 and current 1 give (1 - 3 + 4) % 4 = 2 committed items.
    return (m_nCurrent - m_nHead + m_nSize) % m_nSize;
}

void* CDibFifo::GetCurrent() const { return m_nSize == 0 ? nullptr : m_items[static_cast<std::size_t>(m_nCurrent)]; }

int CDibFifo::Push(void* item, bool force) {
    // Only the spare slot's own item is accepted, so the caller must have filled GetCurrent rather
    // than some other item.
    if (m_nSize == 0 || item != m_items[static_cast<std::size_t>(m_nCurrent)]) return -1;
    if (GetCount() == GetCapacity()) {
        if (!force) return -1;
        // Head moves first so the count stays at capacity: size 4, head 0 and current 3 become
        // head 1 and current 0, still 3 items.
        m_nHead = Next(m_nHead);
    }
    m_nCurrent = Next(m_nCurrent);
    return 0;
}

void* CDibFifo::GetAt(unsigned i) const {
    if (i >= static_cast<unsigned>(GetCount())) return nullptr;
    return m_items[(static_cast<std::size_t>(m_nHead) + i) % static_cast<std::size_t>(m_nSize)];
}

int CDibFifo::Reset() {
    m_nHead = 0;
    m_nCurrent = 0;
    return 0;
}

int CDibFifo::DropOldest() {
    if (GetCount() == 0) return -1;
    m_nHead = Next(m_nHead);
    return 0;
}

int CDibFifo::StepBack() { return StepBackN(1); }

int CDibFifo::StepBackN(unsigned n) {
    if (n == 0 || n > static_cast<unsigned>(GetCount())) return -1;
    m_nCurrent = static_cast<int>((static_cast<unsigned>(m_nCurrent) + static_cast<unsigned>(m_nSize) - n) %
                                  static_cast<unsigned>(m_nSize));
    return 0;
}
