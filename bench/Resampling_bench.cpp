// Resampling a 3840 x 2160 palette picture to 1920 x 1080: by nearest pixel, through the tent
// filter into 24 bits, and the filtered map in two passes. Each reports its time against a
// plain copy of the picture's bytes measured in the same run (x_plain).
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// source and indexedTarget share the palette in which entry i is (i, 255 - i, i / 2), while
// scratch is half the width but the full height and is passed to MapCopyTo as its second image.
struct Fixture {
    CDib8Bit source;
    CDib8Bit indexedTarget;
    CDib24Bit rgbTarget;
    CDib24Bit scratch;

    Fixture() {
        LOGPALETTE palette{kPaletteVersion, 256, {}};
        for (int i = 0; i < 256; ++i)
            palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        source.CreateDib(kWidth, kHeight, 0, 0, &palette);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) *source.GetPixelAddress(x, y) = static_cast<BYTE>((x / 3 + y / 5) & 0xFF);
        indexedTarget.CreateDib(kWidth / 2, kHeight / 2, 0, 0, &palette);
        rgbTarget.CreateDib(kWidth / 2, kHeight / 2, 0, 0, nullptr);
        scratch.CreateDib(kWidth / 2, kHeight, 0, 0, nullptr);
    }
};

// Built on first use and shared by all three benchmarks, so the setup is never timed.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The copy covers 3840 x 2160 bytes, one per source pixel, and is measured again at each call.
double PlainCopySeconds() {
    const std::vector<char> from(static_cast<std::size_t>(kWidth) * kHeight, 7);
    std::vector<char> to(from.size());
    return ReferenceSeconds([&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    });
}

template <typename F>
void Measure(benchmark::State& state, F&& copy) {
    double spent = 0;
    // Each call is timed alone and summed; x_plain divides the mean by the copy time, for example
    // 4 ms over 2 ms gives 2.
    for (auto _ : state) spent += SecondsOf([&] { benchmark::DoNotOptimize(copy()); });
    state.counters["x_plain"] = spent / static_cast<double>(state.iterations()) / PlainCopySeconds();
}

void BM_StretchNearest(benchmark::State& state) {
    Fixture& f = Shared();
    Measure(state, [&] {
        // The whole source is drawn into the 1920 x 1080 indexed target at its origin, with 0 as
        // the last argument, where the filtered run passes its filter number.
        return f.source.StretchCopyTo(&f.indexedTarget, 0, 0, kWidth / 2, kHeight / 2, 0, 0, kWidth, kHeight, 1, 0);
    });
}

void BM_StretchFiltered(benchmark::State& state) {
    Fixture& f = Shared();
    const int filter = static_cast<int>(state.range(0));
    Measure(state, [&] {
        return f.source.StretchCopyTo(&f.rgbTarget, 0, 0, kWidth / 2, kHeight / 2, 0, 0, kWidth, kHeight, 1, filter);
    });
}

void BM_MapFilteredTwoPasses(benchmark::State& state) {
    Fixture& f = Shared();
    const POINT targetFrom{-10, -10}, targetTo{0, 0}, sourceFrom{-20, -20}, sourceTo{0, 0};
    Measure(state, [&] {
        return f.source.MapCopyTo(&f.rgbTarget, &f.scratch, &targetFrom, &targetTo, 2, 2, kWidth / 2 - 4,
                                  kHeight / 2 - 4, &sourceFrom, &sourceTo, 2);
    });
}

}  // namespace

BENCHMARK(BM_StretchNearest)->Unit(benchmark::kMillisecond);
// DenseRange runs the filtered stretch with the last argument set to 1 and to 2.
BENCHMARK(BM_StretchFiltered)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFilteredTwoPasses)->Unit(benchmark::kMillisecond);
