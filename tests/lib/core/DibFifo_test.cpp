/*
 * Checks CDibFifo, a bounded ring of snapshot items made by a caller's factory and freed by a
 * caller's deleter, against its refusals, a failing factory and a std::deque model of a bounded
 * queue. The ring keeps one spare item outside the queue: GetCurrent hands it out, the caller
 * fills it and gives it back through Push. StepBackN, DropOldest and Reset shrink the queue, and
 * the item a forced Push or StepBackN frees is what GetCurrent offers next. ItemCounter and the
 * file-wide counter pointer tally made and deleted items, so each test can check that the ring
 * frees exactly what was made. The last test drives the ring as undo history over small CDib8Bit
 * pictures.
 */
#include "lib/core/DibFifo.h"
#include "lib/image/Dib8Bit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace {

// Counts what the ring makes and destroys; fails the factory from a chosen call on.
struct ItemCounter {
    int made = 0;
    int deleted = 0;
    int failFrom = -1;
};
// DeleteItem receives only the item, so it reaches the tally through this pointer. The fixture
// sets it in SetUp and clears it in TearDown, so a deletion outside a fixture would dereference
// null.
ItemCounter* counter = nullptr;

void* MakeItem(void* arg) {
    auto* items = static_cast<ItemCounter*>(arg);
    // made counts only successes, so with failFrom 3 the first three calls succeed and the fourth
    // returns nullptr. Each item is a fresh int holding its order of making, so every item is a
    // distinct pointer.
    if (items->failFrom >= 0 && items->made >= items->failFrom) return nullptr;
    ++items->made;
    return new int(items->made);
}

void DeleteItem(void* item) {
    ++counter->deleted;
    delete static_cast<int*>(item);
}

class DibFifoTest : public ::testing::Test {
protected:
    void SetUp() override { counter = &m_items; }
    void TearDown() override { counter = nullptr; }
    ItemCounter m_items;
};

void* MakePicture(void*) {
    auto* image = new CDib8Bit;
    image->CreateDib(4, 4, 0, 0, nullptr);
    return image;
}

void DeletePicture(void* item) { delete static_cast<CDib8Bit*>(item); }

// A snapshot fills every pixel with one index, so pixel (0,0) tells which snapshot an item is.
BYTE Shown(void* item) { return *static_cast<CDib8Bit*>(item)->GetPixelAddress(0, 0); }

}  // namespace

TEST_F(DibFifoTest, AnUnbuiltRingAnswersEmpty) {
    CDibFifo ring;
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_EQ(ring.GetCapacity(), 0);
    EXPECT_EQ(ring.GetCurrent(), nullptr);
    EXPECT_EQ(ring.GetAt(0), nullptr);
    EXPECT_EQ(ring.Push(nullptr, true), -1);
    EXPECT_EQ(ring.StepBack(), -1);
    EXPECT_EQ(ring.DropOldest(), -1);
}

TEST_F(DibFifoTest, InitRefusalsBuildNothing) {
    {
        CDibFifo ring;
        EXPECT_EQ(ring.Init(0, MakeItem, &m_items, DeleteItem), -1);
        EXPECT_EQ(ring.Init(3, nullptr, &m_items, DeleteItem), -1);
        EXPECT_EQ(ring.Init(3, MakeItem, &m_items, nullptr), -1);
        EXPECT_EQ(m_items.made, 0);
        EXPECT_EQ(ring.GetCurrent(), nullptr);

        ASSERT_EQ(ring.Init(3, MakeItem, &m_items, DeleteItem), 0);
        void* spare = ring.GetCurrent();
        EXPECT_EQ(ring.Init(5, MakeItem, &m_items, DeleteItem), -1);
        EXPECT_EQ(ring.GetCapacity(), 3);
        EXPECT_EQ(ring.GetCurrent(), spare);
        // Capacity 3 made four items: three queue slots plus the spare. The refused second Init
        // made none and kept the spare, and destroying the ring frees all four.
        EXPECT_EQ(m_items.made, 4);
    }
    EXPECT_EQ(m_items.deleted, 4);
}

TEST_F(DibFifoTest, AFailingFactoryLeavesTheItemsMadeToTheRing) {
    m_items.failFrom = 3;
    {
        CDibFifo ring;
        // The fourth make fails, so Init answers -1 yet keeps the three items already made and
        // reports capacity 2. The ring's destruction then frees all three.
        EXPECT_EQ(ring.Init(21, MakeItem, &m_items, DeleteItem), -1);
        EXPECT_EQ(ring.GetCapacity(), 2);
        EXPECT_EQ(ring.GetCount(), 0);
    }
    EXPECT_EQ(m_items.made, 3);
    EXPECT_EQ(m_items.deleted, 3);
}

TEST_F(DibFifoTest, BehavesLikeABoundedQueueOverRandomOperations) {
    for (unsigned capacity : {1u, 2u, 5u, 21u}) {
        SCOPED_TRACE(capacity);
        CDibFifo ring;
        ASSERT_EQ(ring.Init(capacity, MakeItem, &m_items, DeleteItem), 0);
        std::deque<void*> model;
        std::mt19937 random(capacity);
        for (int step = 0; step < 3000; ++step) {
            const auto size = static_cast<int>(model.size());
            const bool full = size == static_cast<int>(capacity);
            void* spare = ring.GetCurrent();
            switch (random() % 7) {
                case 0:
                case 1:
                case 2: {
                    const bool force = random() % 2 == 0;
                    const int result = ring.Push(spare, force);
                    // Only the spare may be pushed. A full ring refuses an unforced push, while a
                    // forced one drops the oldest entry.
                    ASSERT_EQ(result, full && !force ? -1 : 0);
                    if (result == 0) {
                        if (full) {
                            // The forgotten oldest snapshot's memory is the next one reused.
                            ASSERT_EQ(ring.GetCurrent(), model.front());
                            model.pop_front();
                        }
                        model.push_back(spare);
                    }
                    break;
                }
                case 3: {
                    // n runs from 0 to capacity+1, so both refusals are reached: n of 0 and n
                    // beyond the count.
                    const unsigned n = random() % (capacity + 2);
                    const int result = ring.StepBackN(n);
                    ASSERT_EQ(result, n == 0 || static_cast<int>(n) > size ? -1 : 0);
                    if (result == 0) {
                        // Stepping back n drops the n newest entries, and the oldest of them
                        // becomes the spare. With 5 entries and n of 2, model[3] is offered next.
                        void* oldestDiscarded = model[model.size() - n];
                        model.resize(model.size() - n);
                        ASSERT_EQ(ring.GetCurrent(), oldestDiscarded);
                    }
                    break;
                }
                case 4:
                    ASSERT_EQ(ring.DropOldest(), size == 0 ? -1 : 0);
                    if (size != 0) model.pop_front();
                    break;
                case 5: {
                    int other = 0;
                    // Pushing anything but the spare is refused even when forced, whether a
                    // foreign pointer or an item already queued.
                    ASSERT_EQ(ring.Push(size == 0 ? static_cast<void*>(&other) : model.back(), true), -1);
                    break;
                }
                default:
                    // Reset is drawn in only one of ten default draws, so the queue still gets the
                    // chance to fill.
                    if (random() % 10 == 0) {
                        ASSERT_EQ(ring.Reset(), 0);
                        model.clear();
                    }
                    break;
            }
            // After every step the ring must match the model entry by entry, answer nullptr one
            // past the end, and keep its spare out of the queue.
            ASSERT_EQ(ring.GetCount(), static_cast<int>(model.size()));
            for (unsigned i = 0; i < model.size(); ++i) ASSERT_EQ(ring.GetAt(i), model[i]);
            ASSERT_EQ(ring.GetAt(static_cast<unsigned>(model.size())), nullptr);
            ASSERT_TRUE(std::find(model.begin(), model.end(), ring.GetCurrent()) == model.end());
        }
    }
    // Each ring is destroyed at the end of its loop pass, so by now every made item must have been
    // deleted.
    EXPECT_EQ(m_items.deleted, m_items.made);
}

TEST(DibFifo, UndoAndRedoOverPictures) {
    CDibFifo ring;
    ASSERT_EQ(ring.Init(21, MakePicture, nullptr, DeletePicture), 0);
    // Snapshot n shows index n.
    const auto snapshot = [&](BYTE n) {
        auto* picture = static_cast<CDib8Bit*>(ring.GetCurrent());
        picture->FillRectangle(0, 0, 4, 4, &n);
        return ring.Push(picture, true);
    };
    // 25 pushes into capacity 21 forget snapshots 1 to 4, so the oldest left shows 5 and the
    // newest shows 25.
    for (int n = 1; n <= 25; ++n) ASSERT_EQ(snapshot(static_cast<BYTE>(n)), 0);
    EXPECT_EQ(ring.GetCount(), 21);
    EXPECT_EQ(Shown(ring.GetAt(0)), 5);
    EXPECT_EQ(Shown(ring.GetAt(20)), 25);
    EXPECT_EQ(ring.GetAt(21), nullptr);
    // The ring is full, so an unforced push is refused.
    EXPECT_EQ(ring.Push(ring.GetCurrent(), false), -1);

    // Two undos, then a change: the redo tail goes and the change becomes the newest snapshot.
    int position = ring.GetCount() - 1 - 2;
    // position is 21-1-2 = 18, and index 18 holds snapshot 5+18 = 23.
    EXPECT_EQ(Shown(ring.GetAt(static_cast<unsigned>(position))), 23);
    // StepBackN(2) drops 24 and 25, leaving 19 entries. Pushing 99 then makes 20 entries, with 99
    // at index 19 right after 23.
    ASSERT_EQ(ring.StepBackN(static_cast<unsigned>(ring.GetCount() - 1 - position)), 0);
    ASSERT_EQ(snapshot(99), 0);
    position = ring.GetCount() - 1;
    EXPECT_EQ(position, 19);
    EXPECT_EQ(Shown(ring.GetAt(19)), 99);
    EXPECT_EQ(Shown(ring.GetAt(18)), 23);

    ASSERT_EQ(ring.Reset(), 0);
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_EQ(ring.GetCapacity(), 21);
    // Reset empties the queue but keeps the capacity and a spare to fill.
    EXPECT_NE(ring.GetCurrent(), nullptr);
}
