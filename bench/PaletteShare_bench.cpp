// Palette round trips through the shared block, within one process and between two, against
// an unlocked copy of the same 1028 bytes in and out.
#include "lib/palette/PaletteShare.h"

#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

LOGPALETTE Grey(BYTE level) {
    LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
    for (PALETTEENTRY& entry : palette.palPalEntry) entry = {level, level, level, PC_RESERVED};
    return palette;
}

void BM_UnlockedCopy(benchmark::State& state) {
    LOGPALETTE palette = Grey(1);
    LOGPALETTE block{};
    LOGPALETTE read{};
    for (auto _ : state) {
        ++palette.palPalEntry[0].peRed;
        std::memcpy(&block, &palette, sizeof block);
        benchmark::ClobberMemory();
        std::memcpy(&read, &block, sizeof read);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}

// Write then read back under the lock, with no one else attached.
void BM_WriteReadOneProcess(benchmark::State& state) {
    TempEnvironment environment;
    CPaletteShare share;
    if (share.Connect(1, 0) != 0) return state.SkipWithError("cannot connect");
    LOGPALETTE palette = Grey(1);
    LOGPALETTE read{};
    DWORD counter = 0;
    for (auto _ : state) {
        ++palette.palPalEntry[0].peRed;
        share.WritePalette(&palette, &counter, 0, kMaxPaletteEntries);
        share.ReadPalette(&read, &counter, nullptr);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}

// One round trip: this process writes, the probe sees the counter move, reads the palette
// and writes it back, and this process sees that and reads it.
void BM_RoundTripBetweenProcesses(benchmark::State& state) {
    TempEnvironment environment;
    CPaletteShare share;
    if (share.Connect(1, 0) != 0) return state.SkipWithError("cannot connect");
    PaletteShareProbeProcess echo;
    if (echo.Ask("connect") != "ok" || echo.Ask("echo") != "echoing") return state.SkipWithError("no probe");
    LOGPALETTE palette = Grey(1);
    LOGPALETTE read{};
    DWORD counter = 0;
    for (auto _ : state) {
        ++palette.palPalEntry[0].peRed;
        share.WritePalette(&palette, &counter, 0, kMaxPaletteEntries);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (share.PeekChangeCount() == counter) {
            if (std::chrono::steady_clock::now() > deadline) return state.SkipWithError("no echo");
        }
        share.ReadPalette(&read, &counter, nullptr);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
    echo.Finish();
}

}  // namespace

BENCHMARK(BM_UnlockedCopy);
BENCHMARK(BM_WriteReadOneProcess);
BENCHMARK(BM_RoundTripBetweenProcesses)->UseRealTime();
