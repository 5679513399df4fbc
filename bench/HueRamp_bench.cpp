// hue_ramp's waveforms: rendering a 3840 x 128 gradient against a plain fill of the same
// bytes, and sampling a 256-colour palette with ColorAt against a plain fill of its entries.
#include "gradient/Hue_rampDoc.h"
#include "lib/image/PackedDib.h"

#include "tests/gradient/HueRampFixture.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kWidth = 3840;
constexpr int kRows = 128;
constexpr int kSamples = 256;

// The document with a channel of each kind, as the main frame's dialogs would hold them.
struct Model {
    // Each channel gets a different waveform kind, so one render covers three kinds.
    Model() {
        app.frame.channels[kRedChannel].wave = {kSinusoid, 700, 30, 100};
        app.frame.channels[kGreenChannel].wave = {kTriangle, 333, 45, 90};
        app.frame.channels[kBlueChannel].wave = {kLeftSawTooth, 960, 0, 100};
        // No palette is passed (nullptr), and the image has 128 rows at the default resolution.
        image.CreateDib(kWidth, kRows, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr);
    }

    // Members are built in declaration order, so app exists before document is constructed.
    FakeApp app;
    CHue_rampDoc document;
    CDib24Bit image;
};

// Built on first use and shared by every benchmark, so the FakeApp and document setup stays
// outside all timings.
Model& TheModel() {
    static Model model;
    return model;
}

// The row stride times 128 rows: the whole pixel buffer from row 0, padding included, which is
// what the plain fill overwrites.
std::int64_t ImageBytes(const CDib24Bit& image) { return std::int64_t{image.GetRowBytes()} * kRows; }

void BM_PlainFill(benchmark::State& state) {
    CDib24Bit& image = TheModel().image;
    BYTE value = 0;
    for (auto _ : state) {
        // The byte changes on every iteration, and ClobberMemory forces the write to happen, so
        // the fill cannot be dropped or hoisted.
        std::memset(image.GetPixelAddress(0, 0), value++, static_cast<std::size_t>(ImageBytes(image)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ImageBytes(image));
}

void BM_RenderGradient(benchmark::State& state) {
    Model& model = TheModel();
    for (auto _ : state) {
        model.document.RenderGradient(&model.image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * ImageBytes(model.image));
}

void BM_PlainPaletteFill(benchmark::State& state) {
    LOGPALETTE palette{};
    BYTE value = 0;
    for (auto _ : state) {
        // Every entry is rewritten with a value that changes per iteration, matching the work of
        // the ColorAt loop without its computation.
        for (PALETTEENTRY& entry : palette.palPalEntry) entry = {value, value, value, PC_RESERVED};
        ++value;
        benchmark::DoNotOptimize(&palette);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_ColorAt256(benchmark::State& state) {
    Model& model = TheModel();
    LOGPALETTE palette{};
    // 3839 / 255 ≈ 15.055, so the samples run evenly from x = 0 to x = 3839, the last pixel
    // column.
    const double step = (kWidth - 1) / static_cast<double>(kSamples - 1);
    for (auto _ : state) {
        double x = 0;
        for (PALETTEENTRY& entry : palette.palPalEntry) {
            // ColorAt writes the gradient's colour at position x into the entry.
            model.document.ColorAt(x, &entry);
            x += step;
        }
        benchmark::DoNotOptimize(&palette);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

BENCHMARK(BM_PlainFill);
BENCHMARK(BM_RenderGradient);
BENCHMARK(BM_PlainPaletteFill);
BENCHMARK(BM_ColorAt256);
