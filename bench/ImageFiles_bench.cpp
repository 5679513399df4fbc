// Loading and saving a 3840 x 2160 8-bit picture as BMP, PNG and GIF. Each benchmark
// reports its time against a plain write or read of the picture's 3840 x 2160 bytes,
// measured in the same run (x_plain).
#include "lib/image/Dib8Bit.h"
#include "lib/image/GdiplusSession.h"

#include "bench/BenchTiming.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
// An entry's position is the format number handed to SaveImageFile and the benchmark argument, 0
// to 2.
const char* const kNames[] = {"picture.bmp", "picture.png", "picture.gif"};

struct Fixture {
    QTemporaryDir folder;
    CDib8Bit image;

    Fixture() {
        GdiplusSession::Program().Startup();  // as the programs keep it
        // Entry i is (i, 255 - i, i / 2), so all 256 entries differ and indices cannot be merged
        // by the encoders.
        LOGPALETTE palette{kPaletteVersion, 256, {}};
        for (int i = 0; i < 256; ++i) {
            palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        }
        image.CreateDib(kWidth, kHeight, 0, 0, &palette);
        // Rings of consecutive indices, 4 pixels wide: the kind of picture palette rotation animates.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The index is the distance from the centre divided by 4, wrapped at 256; for
                // example, a radius of 40 gives 10, and a radius of 1024 gives 256 & 0xFF = 0. The
                // corners, about 2203 away, wrap twice.
                const double radius = std::hypot(x - kWidth / 2, y - kHeight / 2);
                *image.GetPixelAddress(x, y) = static_cast<BYTE>(static_cast<int>(radius / 4) & 0xFF);
            }
    }
    std::filesystem::path PathOf(const char* name) const { return folder.filePath(name).toStdString(); }
};

// One fixture is shared by both benchmarks, so the slow per-pixel build above runs once.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Writes the raw bytes with no encoding: the reference against which each save is set.
void PlainWrite(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Reads as many bytes as the vector already holds, so it must be sized to the file written
// beforehand.
void PlainRead(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
}

void BM_Save(benchmark::State& state) {
    Fixture& fixture = Shared();
    const int format = static_cast<int>(state.range(0));
    const auto path = fixture.PathOf(kNames[format]);
    double spent = 0;
    // Only the save call is summed into spent; the ratio below is built from it, not from the
    // state's own timing.
    for (auto _ : state) spent += SecondsOf([&] { fixture.image.SaveImageFile(path, format); });
    const std::vector<char> bytes(static_cast<std::size_t>(kWidth) * kHeight, 7);
    // The reference is measured after the loop, as the best of five writes of the same 8,294,400
    // bytes.
    const double plain = ReferenceSeconds([&] { PlainWrite(fixture.PathOf("plain"), bytes); });
    state.SetLabel(kNames[format]);
    // The size of the file left by the last save.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    // Mean seconds per save over the best plain write; for example, a 40 ms save against an 8 ms
    // write gives 5.
    state.counters["x_plain"] = spent / static_cast<double>(state.iterations()) / plain;
}

void BM_Load(benchmark::State& state) {
    Fixture& fixture = Shared();
    const int format = static_cast<int>(state.range(0));
    const auto path = fixture.PathOf(kNames[format]);
    // Saved once before the loop, so that there is a file in this format to load.
    fixture.image.SaveImageFile(path, format);
    double spent = 0;
    for (auto _ : state) {
        CDib8Bit image;
        // Only the load is timed; the fresh picture is destroyed after SecondsOf returns, so
        // freeing it is not counted.
        spent += SecondsOf([&] { image.LoadImageFile(path); });
        benchmark::DoNotOptimize(image.GetPixelAddress(0, 0));
    }
    std::vector<char> bytes(static_cast<std::size_t>(kWidth) * kHeight, 7);
    // The plain file must exist with the full byte count before the read reference runs, and the
    // same vector is reused as the read buffer.
    PlainWrite(fixture.PathOf("plain"), bytes);
    const double plain = ReferenceSeconds([&] { PlainRead(fixture.PathOf("plain"), bytes); });
    state.SetLabel(kNames[format]);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["x_plain"] = spent / static_cast<double>(state.iterations()) / plain;
}

}  // namespace

// DenseRange(0, 2) runs arguments 0, 1 and 2, one per entry of kNames.
BENCHMARK(BM_Save)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
