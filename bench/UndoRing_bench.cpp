// 21 Pen strokes on a 7680 x 4320 picture through the document's undo ring, as the view draws
// and commits them, 21 more once the ring is full, then undo back to the oldest state and redo to
// the newest: the memory that the picture and the ring hold after the first 21 strokes against
// the picture plus the tiles the strokes changed, the cost of finishing a stroke (the check that
// it changed the picture and storing the new state) against the cost of drawing it, in each
// round, and the cost of an undo or redo step. The reference,
// in the same run on the same strokes, is a ring of whole pictures: every slot a full copy,
// a finished stroke compared with the shown picture and copied whole, a step copied back whole.
#include "lib/core/DibFifo.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/UndoSnapshot.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/PenStroke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 7680;
constexpr int kHeight = 4320;
constexpr int kStrokes = 21;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kPictureMegabytes = double{kWidth} * kHeight / kMegabyte;

// The memory the process holds now. Not the peak: resizing into the picture held the old and
// the new picture for a moment, which says nothing of the ring.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

std::unique_ptr<CDib8Bit> NewPicture() {
    auto image = std::make_unique<CDib8Bit>();
    image->CreateDib(kWidth, kHeight, 5906, 5906, nullptr);
    const BYTE ground = 3;
    image->FillRectangle(0, 0, kWidth, kHeight, &ground);
    return image;
}

// Free-hand strokes of 60 segments wandering from random points; the same ones in every run.
struct Strokes {
    Strokes() {
        brush = MakeBrush(8, false, false, false, 256);
        const CSize side = brush->GetSize();
        work.CreateDib(side.cx, side.cy, 5906, 5906, nullptr);
    }

    // Draws the next stroke, marking what it touched when given a set.
    void Draw(CDib8Bit* picture, CTileSet* marks) {
        POINT from{static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight)};
        BYTE color = 1;
        int count = 0;
        const CSize side = brush->GetSize();
        for (int segment = 0; segment < 60; ++segment) {
            const POINT to{std::clamp(from.x + static_cast<int>(random() % 201) - 100, 0, kWidth - 1),
                           std::clamp(from.y + static_cast<int>(random() % 201) - 100, 0, kHeight - 1)};
            DrawStroke(picture, from.x, from.y, to.x, to.y, &color, 4, 1, &count, brush.get(), &work);
            if (marks) marks->MarkSegment(kWidth, kHeight, from, to, side.cx, side.cy);
            from = to;
        }
    }

    std::unique_ptr<CNovaDib> brush;
    CDib8Bit work;
    std::mt19937 random{27};
};

// What one run of strokes, undos and redos cost.
struct Figures {
    double heldMegabytes = 0;
    // While the ring fills, and once it is full (its slots are used again).
    Clock::duration drawing[2]{};
    Clock::duration finishing[2]{};
    Clock::duration stepping{};
    int steps = 0;
};

void Report(benchmark::State& state, const Figures& figures) {
    state.counters["picture_MB"] = kPictureMegabytes;
    state.counters["held_MB"] = figures.heldMegabytes;
    state.counters["held_per_picture"] = figures.heldMegabytes / kPictureMegabytes;
    for (const int round : {0, 1}) {
        const std::string full = round == 0 ? "" : "full_ring_";
        state.counters[full + "draw_ms"] = Milliseconds(figures.drawing[round]) / kStrokes;
        state.counters[full + "finish_ms"] = Milliseconds(figures.finishing[round]) / kStrokes;
        state.counters[full + "finish_per_draw"] =
            Milliseconds(figures.finishing[round]) / Milliseconds(figures.drawing[round]);
    }
    state.counters["undo_redo_step_ms"] = Milliseconds(figures.stepping) / figures.steps;
}

// Undo to the first state one step at a time, then redo to the last.
template <typename Show>
void StepThrough(int count, Figures& figures, Show&& show) {
    const auto start = Clock::now();
    for (int position = count - 2; position >= 0; --position) show(position);
    for (int position = 1; position < count; ++position) show(position);
    figures.stepping = Clock::now() - start;
    figures.steps = 2 * (count - 1);
}

void BM_UndoRingPenStrokes(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        CCorvane_paintDoc document;
        document.m_pImage = NewPicture();
        document.ResizeImage(kWidth, kHeight);
        Strokes strokes;
        Figures figures;
        double changed = 0;
        for (int stroke = 0; stroke < 2 * kStrokes; ++stroke) {
            // The ring is full: the first state and 21 strokes.
            if (stroke == kStrokes) figures.heldMegabytes = ResidentMegabytes() - before;
            const int round = stroke / kStrokes;
            const auto start = Clock::now();
            strokes.Draw(document.m_pImage.get(), &document.m_changedTiles);
            const auto drawn = Clock::now();
            // What the view does on release.
            const auto* shown = static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(document.m_nUndoPos));
            if (!shown->Matches(*document.m_pImage, &document.m_changedTiles)) document.PushUndoSnapshot();
            figures.finishing[round] += Clock::now() - drawn;
            figures.drawing[round] += drawn - start;
            if (round > 0) continue;
            // Tiles held by the newest state and by none of the states before it.
            const int count = document.m_pUndo->GetCount();
            const auto* newest = static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(count - 1));
            const auto* previous = static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(count - 2));
            const int tiles = ((kWidth + CTileSet::kTileSide - 1) / CTileSet::kTileSide) *
                              ((kHeight + CTileSet::kTileSide - 1) / CTileSet::kTileSide);
            int fresh = 0;
            for (int tile = 0; tile < tiles; ++tile) fresh += !newest->SharesTile(*previous, tile);
            changed += fresh * double{CTileSet::kTileSide * CTileSet::kTileSide} / kMegabyte;
        }
        StepThrough(document.m_pUndo->GetCount(), figures,
                    [&](int position) { document.ShowUndoPosition(static_cast<unsigned>(position)); });
        Report(state, figures);
        state.counters["changed_MB"] = changed;
        state.counters["held_minus_changed_per_picture"] = (figures.heldMegabytes - changed) / kPictureMegabytes;
    }
}

bool SamePixels(const CDib8Bit& a, const CDib8Bit& b) {
    for (int y = 0; y < kHeight; ++y) {
        if (std::memcmp(a.GetPixelAddress(0, y), b.GetPixelAddress(0, y), kWidth) != 0) return false;
    }
    return true;
}

// A slot as the ring made them: memory that becomes resident when a state is first stored in it.
void* NewSlot(void* /*arg*/) {
    auto image = std::make_unique<CDib8Bit>();
    return image->CreateDib(kWidth, kHeight, 5906, 5906, nullptr) == 0 ? image.release() : nullptr;
}
void DeleteSlot(void* item) { delete static_cast<CDib8Bit*>(item); }

// The reference: every state a whole picture.
void BM_UndoRingOfWholePictures(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        std::unique_ptr<CDib8Bit> picture = NewPicture();
        CDibFifo ring;
        ring.Init(kUndoCapacity, &NewSlot, nullptr, &DeleteSlot);
        const auto store = [&] {
            auto* slot = static_cast<CDib8Bit*>(ring.GetCurrent());
            slot->Blt(0, 0, kWidth, kHeight, picture.get(), 0, 0);
            ring.Push(slot, true);
        };
        store();
        Strokes strokes;
        Figures figures;
        for (int stroke = 0; stroke < 2 * kStrokes; ++stroke) {
            if (stroke == kStrokes) figures.heldMegabytes = ResidentMegabytes() - before;
            const int round = stroke / kStrokes;
            const auto start = Clock::now();
            strokes.Draw(picture.get(), nullptr);
            const auto drawn = Clock::now();
            const auto* shown = static_cast<const CDib8Bit*>(ring.GetAt(static_cast<unsigned>(ring.GetCount() - 1)));
            if (!SamePixels(*shown, *picture)) store();
            figures.finishing[round] += Clock::now() - drawn;
            figures.drawing[round] += drawn - start;
        }
        StepThrough(ring.GetCount(), figures, [&](int position) {
            picture->Blt(0, 0, kWidth, kHeight, static_cast<const CDib8Bit*>(ring.GetAt(static_cast<unsigned>(position))),
                         0, 0);
        });
        Report(state, figures);
    }
}

}  // namespace

// One run each, best each in a process of its own (--benchmark_filter): memory a process has
// freed is not always given back.
BENCHMARK(BM_UndoRingPenStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRingOfWholePictures)->Iterations(1)->Unit(benchmark::kMillisecond);
