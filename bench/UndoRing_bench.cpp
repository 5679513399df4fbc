// 21 Pen strokes on a 7680 x 4320 picture through the document's undo ring, as the view draws
// and commits them: the memory that the picture and the ring hold after them against the
// picture plus the tiles the strokes changed, and the cost of finishing a stroke (the check that it changed the picture
// and storing the new state) against the cost of drawing it.
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/UndoSnapshot.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/PenStroke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>

namespace {

constexpr int kWidth = 7680;
constexpr int kHeight = 4320;
constexpr int kStrokes = 21;
constexpr double kMegabyte = 1024.0 * 1024.0;

// The memory the process holds now. Not the peak: resizing into the picture held the old and
// the new picture for a moment, which says nothing of the ring.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Canvas {
    Canvas() {
        auto image = std::make_unique<CDib8Bit>();
        image->CreateDib(kWidth, kHeight, 5906, 5906, nullptr);
        const BYTE ground = 3;
        image->FillRectangle(0, 0, kWidth, kHeight, &ground);
        document.m_pImage = std::move(image);
        document.ResizeImage(kWidth, kHeight);
        brush = MakeBrush(8, false, false, false, 256);
        const CSize side = brush->GetSize();
        work.CreateDib(side.cx, side.cy, 5906, 5906, nullptr);
    }

    // A free-hand stroke of 60 segments wandering from a random point.
    void Draw() {
        POINT from{static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight)};
        BYTE color = 1;
        int count = 0;
        for (int segment = 0; segment < 60; ++segment) {
            const POINT to{std::clamp(from.x + static_cast<int>(random() % 201) - 100, 0, kWidth - 1),
                           std::clamp(from.y + static_cast<int>(random() % 201) - 100, 0, kHeight - 1)};
            DrawStroke(document.m_pImage.get(), from.x, from.y, to.x, to.y, &color, 4, 1, &count, brush.get(), &work);
            const CSize side = brush->GetSize();
            document.m_changedTiles.MarkSegment(kWidth, kHeight, from, to, side.cx, side.cy);
            from = to;
        }
    }

    // What the view does on release.
    void Finish() {
        const auto* shown = static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(document.m_nUndoPos));
        if (!shown->Matches(*document.m_pImage, &document.m_changedTiles)) document.PushUndoSnapshot();
    }

    // Tiles held by the newest state and by none of the states before it.
    int NewTiles(int state) const {
        const auto* newest = static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(static_cast<unsigned>(state)));
        const auto* before =
            static_cast<const CUndoSnapshot*>(document.m_pUndo->GetAt(static_cast<unsigned>(state - 1)));
        const int tiles = ((kWidth + CTileSet::kTileSide - 1) / CTileSet::kTileSide) *
                          ((kHeight + CTileSet::kTileSide - 1) / CTileSet::kTileSide);
        int fresh = 0;
        for (int tile = 0; tile < tiles; ++tile) fresh += !newest->SharesTile(*before, tile);
        return fresh;
    }

    CCorvane_paintDoc document;
    std::unique_ptr<CNovaDib> brush;
    CDib8Bit work;
    std::mt19937 random{27};
};

void BM_UndoRingPenStrokes(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        Canvas canvas;
        std::chrono::steady_clock::duration drawing{};
        std::chrono::steady_clock::duration finishing{};
        double changed = 0;
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            const auto start = std::chrono::steady_clock::now();
            canvas.Draw();
            const auto drawn = std::chrono::steady_clock::now();
            canvas.Finish();
            finishing += std::chrono::steady_clock::now() - drawn;
            drawing += drawn - start;
            const int count = canvas.document.m_pUndo->GetCount();
            changed += canvas.NewTiles(count - 1) * double{CTileSet::kTileSide * CTileSet::kTileSide} / kMegabyte;
        }
        const double picture = double{kWidth} * kHeight / kMegabyte;
        // Memory only grows while strokes are added, so this is the ring's peak.
        const double held = ResidentMegabytes() - before;
        state.counters["picture_MB"] = picture;
        state.counters["changed_MB"] = changed;
        state.counters["held_MB"] = held;
        state.counters["held_per_picture"] = held / picture;
        state.counters["held_minus_changed_per_picture"] = (held - changed) / picture;
        state.counters["draw_ms"] = Milliseconds(drawing) / kStrokes;
        state.counters["finish_ms"] = Milliseconds(finishing) / kStrokes;
        state.counters["finish_per_draw"] = Milliseconds(finishing) / Milliseconds(drawing);
    }
}

}  // namespace

// One run, in a fresh process: memory a process has freed is not always given back.
BENCHMARK(BM_UndoRingPenStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);
