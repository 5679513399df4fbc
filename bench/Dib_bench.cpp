// Building and cloning a 3840 x 2160 picture, against a plain copy of the same bytes.
#include "lib/image/Dib8Bit.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// The reference for BM_Clone: one memcpy of the same 3840 x 2160 = 8,294,400 bytes, from a source
// filled with 7 before the timing starts.
void BM_PlainCopy(benchmark::State& state) {
    std::vector<BYTE> source(static_cast<std::size_t>(kWidth) * kHeight, 7);
    std::vector<BYTE> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_CreateDib(benchmark::State& state) {
    for (auto _ : state) {
        CDib8Bit image;
        image.CreateDib(kWidth, kHeight, 0, 0, nullptr);
        // Taking the address of the last row keeps the creation from being optimised away; each
        // picture is destroyed at the end of its iteration, so both allocation and release are
        // timed.
        benchmark::DoNotOptimize(image.GetPixelAddress(0, kHeight - 1));
    }
}

void BM_Clone(benchmark::State& state) {
    CDib8Bit image;
    image.CreateDib(kWidth, kHeight, 0, 0, nullptr);
    // Filled before the timing, so each clone copies written bytes, as the plain copy does.
    std::memset(image.GetPixelAddress(0, 0), 7, static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        auto clone = image.Clone();
        benchmark::DoNotOptimize(clone.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateDib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clone)->Unit(benchmark::kMillisecond);
