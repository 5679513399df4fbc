// The Bucket's fill of an empty 3840 x 2160 picture per pattern family, and its flood step
// alone, against a plain scan of the picture; every pattern built at that size against a plain
// fill; the median cut of a 24-megapixel photograph against a plain copy of its bytes, with the
// process's peak resident memory.
#include "lib/core/IntegerTables.h"
#include "lib/image/ColorReduction.h"
#include "lib/image/Dib24Bit.h"
#include "paint/tools/BucketFillDib.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;

void EnsureTables() {
    if (!GetRandomTable()) BuildIntegerTables();
}

std::unique_ptr<CDib8Bit> Blank() {
    auto image = std::make_unique<CDib8Bit>();
    image->CreateDib(kWidth, kHeight, 0, 0, nullptr);
    return image;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PlainScan(benchmark::State& state) {
    const auto image = Blank();
    for (auto _ : state) {
        std::size_t matching = 0;
        for (int y = 0; y < kHeight; ++y) {
            const BYTE* row = image->GetPixelAddress(0, y);
            matching += static_cast<std::size_t>(std::count(row, row + kWidth, BYTE{0}));
        }
        benchmark::DoNotOptimize(matching);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_PlainFill(benchmark::State& state) {
    const auto image = Blank();
    BYTE value = 1;
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) std::memset(image->GetPixelAddress(0, y), value, kWidth);
        benchmark::DoNotOptimize(image->GetPixelAddress(0, 0));
        value ^= 3;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

// A click into the empty picture with a pattern of the family (the id given): the picture is
// emptied again outside the timing.
void BM_DrawOnDib(benchmark::State& state) {
    EnsureTables();
    CBucketFillDib pattern(256);
    pattern.CreatePattern(static_cast<int>(state.range(0)), kWidth, kHeight, 10, 3, {});
    const auto target = Blank();
    const auto work = Blank();
    const POINT click{kWidth / 2, kHeight / 2};
    const BYTE background = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pattern.DrawOnDib(target.get(), work.get(), &click));
        state.PauseTiming();
        target->FillRectangle(0, 0, kWidth, kHeight, &background);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

// The flood step of a click alone: the masked work image's background becomes the region.
void BM_DrawOnDibFloodStep(benchmark::State& state) {
    const auto work = Blank();
    BYTE held = 0;
    for (auto _ : state) {
        work->FloodFill(kWidth / 2, kHeight / 2, held, static_cast<BYTE>(held ^ 200));
        held ^= 200;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_CreatePattern(benchmark::State& state) {
    EnsureTables();
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CBucketFillDib pattern(256);
        benchmark::DoNotOptimize(pattern.CreatePattern(id, kWidth, kHeight, 10, 3, {}));
    }
    state.SetLabel(CBucketFillDib::Patterns()[static_cast<std::size_t>(id - 1)].name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

// A smooth photograph-like picture: gradients with a ripple, every channel its own.
const CDib24Bit& Photograph() {
    static CDib24Bit photo;
    if (photo.IsEmpty()) {
        photo.CreateDib(kPhotoWidth, kPhotoHeight, 0, 0, nullptr);
        for (int y = 0; y < kPhotoHeight; ++y) {
            BYTE* pixel = photo.GetPixelAddress(0, y);
            for (int x = 0; x < kPhotoWidth; ++x, pixel += 3) {
                pixel[0] = static_cast<BYTE>(128 + 127 * std::sin(x * 0.0011 + y * 0.0007));
                pixel[1] = static_cast<BYTE>(y * 255 / kPhotoHeight);
                pixel[2] = static_cast<BYTE>((x * 255 / kPhotoWidth + (x ^ y) % 17) % 256);
            }
        }
    }
    return photo;
}

void BM_PhotographCopy(benchmark::State& state) {
    const CDib24Bit& photo = Photograph();
    std::vector<BYTE> copy(static_cast<std::size_t>(photo.GetRowBytes()) * kPhotoHeight);
    for (auto _ : state) {
        photo.CopyBitsOut(copy.data(), 0, -1);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPhotoWidth * kPhotoHeight * 3);
}

// Histogram, median cut to 256 colours and the mapping of every pixel to its box.
void BM_MedianCutPhotograph(benchmark::State& state) {
    const CDib24Bit& photo = Photograph();
    for (auto _ : state) {
        const GlobalBlock histogram = photo.ColorHistogram();
        GlobalBlock map;
        GlobalBlock palette;
        MedianCutQuantize(256, true, histogram, &map, &palette);
        benchmark::DoNotOptimize(photo.ConvertTo8Bit(map, palette));
    }
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPhotoWidth * kPhotoHeight * 3);
}

}  // namespace

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);
// Families: solid, gas, noise, a flow, a weave, a masked weave.
BENCHMARK(BM_DrawOnDib)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnDibFloodStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePattern)->DenseRange(1, 19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotographCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MedianCutPhotograph)->Unit(benchmark::kMillisecond);
