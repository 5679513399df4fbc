#pragma once
// The ring of snapshots behind undo and redo. Every item is made once, by Init, and is then
// only overwritten: a snapshot costs one copy into the spare slot and no allocation. The ring
// holds opaque items that the owner's factory makes and its deleter destroys; which snapshot is
// on screen is the owner's business.

#include <vector>

class CDibFifo {
public:
    using Factory = void* (*)(void* arg);
    using Deleter = void (*)(void* item);

    CDibFifo() = default;
    ~CDibFifo();
    CDibFifo(const CDibFifo&) = delete;
    CDibFifo& operator=(const CDibFifo&) = delete;

    // Makes capacity + 1 items: the committed ones and a spare. -1 when already built, without a
    // factory or deleter, for capacity 0, or when the factory fails (the items made so far stay
    // in the ring and are deleted with it).
    int Init(unsigned capacity, Factory factory, void* arg, Deleter deleter);

    int GetCapacity() const { return m_nSize == 0 ? 0 : m_nSize - 1; }
    // Committed items, 0 to capacity; 0 for a ring that was never built.
    int GetCount() const;
    // The spare slot's item, the one to fill before Push; null when the ring is not built.
    void* GetCurrent() const;
    // Commits the spare slot; a full ring forgets its oldest item when forced, else refuses.
    int Push(void* item, bool force);
    // The i-th committed item from the oldest; null when i >= GetCount().
    void* GetAt(unsigned i) const;
    int Reset();
    int DropOldest();
    // Discards the newest committed item; its slot becomes the spare one.
    int StepBack();
    // StepBack n times; -1 (nothing moves) when n is 0 or above GetCount().
    int StepBackN(unsigned n);

private:
    int Next(int slot) const { return (slot + 1) % m_nSize; }

    std::vector<void*> m_items;
    int m_nHead = 0;
    int m_nCurrent = 0;
    int m_nSize = 0;
    Deleter m_deleter = nullptr;
};
