// One palette tick's conversion of a 3840 x 2160 picture through the new palette into the
// kept 32-bit buffer, for the whole picture and for a 1920 x 1080 exposed area, and the whole
// repaint of a window's visible area (device context, palette, StretchDIBits straight into the
// 32-bit memory the window is painted in), against a plain copy of the same output bytes.
// Wall time, because large areas use several threads, and the CPU time of all the process's
// threads, which a loaded machine disturbs less.
#include "platform/mfc/DC.h"
#include "platform/mfc/Palette.h"
#include "platform/mfc/PaletteBlitter.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kStride = kWidth;

struct Scene {
    Scene() : bits(static_cast<std::size_t>(kStride) * kHeight) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) bits[static_cast<std::size_t>(y) * kStride + x] = static_cast<BYTE>(x ^ y);
        }
        LOGPALETTE grey{kPaletteVersion, kMaxPaletteEntries, {}};
        for (int i = 0; i < kMaxPaletteEntries; ++i) {
            grey.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), PC_RESERVED};
        }
        palette.CreatePalette(&grey);
        for (int i = 0; i < 256; ++i) info.indices[i] = indices[i] = static_cast<WORD>(i);
        info.header = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    }

    // The palette moves one entry.
    void Rotate() {
        PALETTEENTRY entries[kMaxPaletteEntries];
        palette.GetPaletteEntries(0, kMaxPaletteEntries, entries);
        palette.SetPaletteEntries(1, kMaxPaletteEntries - 1, entries);
        palette.SetPaletteEntries(0, 1, &entries[kMaxPaletteEntries - 1]);
    }

    // The tick: the palette moves, then the area is converted through it.
    void Tick(PaletteBlitter& blitter, const QRect& area) {
        Rotate();
        const QRect whole(0, 0, kWidth, kHeight);
        blitter.Convert({bits.data(), kWidth, kHeight, kStride}, whole, whole, area, palette.Lookup(indices, 256));
    }

    // The tick as a window sees it: the palette moves and the picture, scrolled so that the
    // area's corner is at the window's, is drawn into the window's memory.
    void Repaint(QImage& window, const QRect& area) {
        Rotate();
        CDC dc(&window);
        dc.SetViewportOrg(-area.x(), -area.y());
        CPalette* previous = dc.SelectPalette(&palette, FALSE);
        dc.RealizePalette();
        dc.StretchDIBits(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, bits.data(),
                         reinterpret_cast<const BITMAPINFO*>(&info), DIB_PAL_COLORS, SRCCOPY);
        dc.SelectPalette(previous, FALSE);
    }

    std::vector<BYTE> bits;
    CPalette palette;
    WORD indices[256];
    // The drawing header: DIB_PAL_COLORS indices follow it.
    struct {
        BITMAPINFOHEADER header;
        WORD indices[256];
    } info{};
};

QRect Area(const benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    return QRect((kWidth - width) / 2, (kHeight - height) / 2, width, height);
}

void BM_CopyOutputBytes(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(1) * 4;
    std::vector<BYTE> source(bytes, 7);
    std::vector<BYTE> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_PaletteTickConversion(benchmark::State& state) {
    Scene scene;
    PaletteBlitter blitter;
    const QRect area = Area(state);
    scene.Tick(blitter, area);
    for (auto _ : state) {
        scene.Tick(blitter, area);
        benchmark::DoNotOptimize(blitter.Buffer().constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * area.width() * area.height() * 4);
}

void BM_PaletteTickRepaint(benchmark::State& state) {
    Scene scene;
    const QRect area = Area(state);
    QImage window(area.size(), QImage::Format_RGB32);
    scene.Repaint(window, area);
    for (auto _ : state) {
        scene.Repaint(window, area);
        benchmark::DoNotOptimize(window.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * area.width() * area.height() * 4);
}

// The repaint as it was before it wrote in place: conversion into the kept buffer, then a
// second pass that copies the buffer into the window's memory.
void BM_PaletteTickRepaintThroughBuffer(benchmark::State& state) {
    Scene scene;
    PaletteBlitter blitter;
    const QRect area = Area(state);
    QImage window(area.size(), QImage::Format_RGB32);
    const auto repaint = [&] {
        scene.Tick(blitter, area);
        QPainter painter(&window);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), blitter.Buffer(), QRect(QPoint(0, 0), area.size()));
    };
    // The first pass touches the buffer's and the window's memory for the first time.
    repaint();
    for (auto _ : state) {
        repaint();
        benchmark::DoNotOptimize(window.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * area.width() * area.height() * 4);
}

}  // namespace

BENCHMARK(BM_CopyOutputBytes)
    ->Args({kWidth, kHeight})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PaletteTickConversion)
    ->Args({kWidth, kHeight})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PaletteTickRepaint)
    ->Args({1920, 1080})
    ->Args({kWidth, kHeight})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PaletteTickRepaintThroughBuffer)
    ->Args({1920, 1080})
    ->Args({kWidth, kHeight})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
