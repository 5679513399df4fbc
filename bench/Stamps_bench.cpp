// Stamp builds and Pen strokes, each against a plain fill of the same pixels: the Nova stamp at
// sizes 40 to 2000, the Neutron Star at 2000, and a 1000-pixel stroke with a brush of radius 20.
#include "lib/core/IntegerTables.h"
#include "lib/image/Dib8Bit.h"
#include "paint/tools/NebulaDib.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/PenStroke.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kStrokeLength = 1000;
constexpr int kBrushRadius = 20;

void EnsureTables() {
    static const int built = BuildIntegerTables();
    benchmark::DoNotOptimize(built);
}

// Fills size x size pixels of a padded block, as a stamp build writes them.
void BM_PlainFill(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::size_t stride = (size + 3) / 4 * 4;
    std::vector<BYTE> pixels(stride * size);
    BYTE value = 0;
    for (auto _ : state) {
        for (std::size_t y = 0; y < size; ++y) std::memset(pixels.data() + y * stride, ++value, size);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size * size));
}

void BM_NovaBuild(benchmark::State& state) {
    const auto size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CNovaDib nova(256);
        benchmark::DoNotOptimize(nova.BuildStamp(size, 1, 1, 1, 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size * size);
}

void BM_NebulaBuild(benchmark::State& state) {
    EnsureTables();
    const auto size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CNebulaDib star(256);
        benchmark::DoNotOptimize(star.BuildStamp(size, 1, 1, 1, 0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size * size);
}

CDib8Bit& StrokeCanvas() {
    static CDib8Bit canvas;
    if (canvas.IsEmpty()) canvas.CreateDib(kStrokeLength + 4 * kBrushRadius, 4 * kBrushRadius, 0, 0, nullptr);
    return canvas;
}

// The brush square filled at each point of the stroke.
void BM_StrokeFill(benchmark::State& state) {
    CDib8Bit& canvas = StrokeCanvas();
    const int side = 2 * kBrushRadius + 3;
    BYTE value = 0;
    for (auto _ : state) {
        for (int k = 0; k < kStrokeLength; ++k) {
            ++value;
            for (int row = 0; row < side; ++row) std::memset(canvas.GetPixelAddress(k, row), value, side);
        }
        benchmark::DoNotOptimize(canvas.GetPixelAddress(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kStrokeLength);
}

// Pixels per colour: 1 recolours the brush at every point, 15 is the Pen's usual speed.
void BM_DrawStroke(benchmark::State& state) {
    CDib8Bit& canvas = StrokeCanvas();
    const auto brush = MakeBrush(kBrushRadius, true, true, false, 256);
    std::unique_ptr<CDib> work = brush->CreateCompatible(0, 0);
    const auto pixelsPerColor = static_cast<int>(state.range(0));
    const int y = 2 * kBrushRadius;
    BYTE color = 1;
    int count = 0;
    for (auto _ : state) {
        DrawStroke(&canvas, 2 * kBrushRadius, y, 2 * kBrushRadius + kStrokeLength - 1, y, &color, pixelsPerColor, 1,
                   &count, brush.get(), static_cast<CDib8Bit*>(work.get()));
        benchmark::DoNotOptimize(canvas.GetPixelAddress(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kStrokeLength);
}

}  // namespace

BENCHMARK(BM_PlainFill)->Arg(40)->Arg(400)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NovaBuild)->Arg(40)->Arg(400)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NebulaBuild)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawStroke)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond);
