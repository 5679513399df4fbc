// Flood fill of an empty 3840 x 2160 picture against a plain scan of it, with the fill's peak
// heap use; the box blur at each size against a plain copy of the same bytes.
#include "lib/image/Dib8Bit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {

// The picture is 3840 x 2160 at one byte a pixel, 8,294,400 bytes, which is the byte count every
// benchmark here reports per iteration.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// Heap bytes in use through operator new, and the most since the last reset.
std::size_t heapInUse = 0;
// operator new raises it whenever use grows past it, and ResetHeapPeak pulls it back down.
std::size_t heapPeak = 0;

// Pulling the peak down to current use makes heapPeak minus the use before a call count only what
// that call held at its most.
void ResetHeapPeak() { heapPeak = heapInUse; }

// Both pictures are statics, created on first use and kept for the process, so changes one
// benchmark makes stay for the later ones.
CDib8Bit& Picture(bool noise) {
    static CDib8Bit blank;
    static CDib8Bit grainy;
    CDib8Bit& image = noise ? grainy : blank;
    if (image.IsEmpty()) {
        image.CreateDib(kWidth, kHeight, 0, 0, nullptr);
        std::mt19937 random(7);
        // The noise test sits in the loop condition, so the blank picture is never written after
        // CreateDib.
        for (int y = 0; noise && y < kHeight; ++y) {
            BYTE* row = image.GetPixelAddress(0, y);
            // The generator is seeded with 7, so every run gets the same noise.
            for (int x = 0; x < kWidth; ++x) row[x] = static_cast<BYTE>(random());
        }
    }
    return image;
}

void BM_PlainScan(benchmark::State& state) {
    CDib8Bit& image = Picture(false);
    for (auto _ : state) {
        std::size_t matching = 0;
        for (int y = 0; y < kHeight; ++y) {
            const BYTE* row = image.GetPixelAddress(0, y);
            matching += static_cast<std::size_t>(std::count(row, row + kWidth, BYTE{0}));
        }
        benchmark::DoNotOptimize(matching);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_FloodFill(benchmark::State& state) {
    CDib8Bit& image = Picture(false);
    // The fill gets held and held ^ 1 and then held flips, so successive iterations alternate
    // between two values, for example 0 to 1 and then 1 back to 0.
    BYTE held = *image.GetPixelAddress(0, 0);
    std::size_t peak = 0;
    for (auto _ : state) {
        ResetHeapPeak();
        const std::size_t before = heapInUse;
        image.FloodFill(kWidth / 2, kHeight / 2, held, static_cast<BYTE>(held ^ 1));
        // Heap peak during the fill above what was in use before it, as the largest over all
        // iterations.
        peak = std::max(peak, heapPeak - before);
        held ^= 1;
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_PlainCopy(benchmark::State& state) {
    CDib8Bit& image = Picture(true);
    // The buffer is sized from GetRowBytes rather than kWidth, so it also holds any padding at the
    // end of each row.
    std::vector<BYTE> target(static_cast<std::size_t>(image.GetRowBytes()) * kHeight);
    for (auto _ : state) {
        image.CopyBitsOut(target.data(), 0, -1);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_BoxBlur(benchmark::State& state) {
    CDib8Bit& image = Picture(true);
    for (auto _ : state) {
        // The blur works on the shared grainy picture in place, so each iteration blurs the
        // previous one's result.
        image.BoxBlur(static_cast<int>(state.range(0)), 52);
        benchmark::DoNotOptimize(image.GetPixelAddress(0, 0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

}  // namespace

// Counts the heap through the global allocation functions; each block carries its size in front.
void* operator new(std::size_t bytes) {
    // The header is a full max_align_t, so the returned pointer keeps malloc's alignment while the
    // size sits in front of it.
    auto* block = static_cast<std::size_t*>(std::malloc(bytes + sizeof(std::max_align_t)));
    if (!block) throw std::bad_alloc();
    *block = bytes;
    // Only the requested bytes are counted, not the header.
    heapInUse += bytes;
    heapPeak = std::max(heapPeak, heapInUse);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
    if (!pointer) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    // The size stored by operator new is read back, so the count falls by exactly what was added.
    heapInUse -= *block;
    std::free(block);
}

// Sized delete forwards to the plain one, so both forms lower the count.
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlur)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
