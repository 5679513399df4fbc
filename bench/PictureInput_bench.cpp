// Opening a photograph as Lumimap does, stage by stage, at 12, 24 and 48 megapixels: decoding
// the JPEG, loading it into a 24-bit image (decoding included) upright and turned by its EXIF
// orientation, and mapping it to grey indices. Each reports its time against a plain read of
// the file's bytes measured in the same run (x_plain), and the most memory the stage took at
// its peak above what was held before it (peak_MB; later runs may reuse memory freed by earlier ones).
#include "lib/image/Dib24Bit.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/GdiplusSession.h"
#include "lib/image/ImageHelpers.h"

#include "bench/BenchPhotos.h"
#include "bench/BenchTiming.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Size {
    int width;
    int height;
};
const Size kSizes[] = {{4000, 3000}, {6000, 4000}, {8000, 6000}};

// The process's resident and peak resident kilobytes; writing 5 to clear_refs sets the peak
// back to what is resident now.
long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

template <typename F>
double PeakMegabytesOf(F&& stage) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS:");
    stage();
    return static_cast<double>(std::max(0L, StatusKilobytes("VmHWM:") - before)) / 1024;
}

struct Fixture {
    QTemporaryDir folder;
    std::map<std::pair<int, bool>, std::filesystem::path> paths;

    Fixture() { GdiplusSession::Program().Startup(); }  // as Lumimap keeps it

    const std::filesystem::path& PathOf(int size, bool turned) {
        auto& path = paths[{size, turned}];
        if (path.empty()) {
            path = folder.filePath(QStringLiteral("photo%1%2.jpg").arg(size).arg(turned ? "t" : "")).toStdString();
            const QByteArray bytes = MakePhotoJpeg(kSizes[size].width, kSizes[size].height, turned);
            std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        }
        return path;
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

double PlainReadSeconds(const std::filesystem::path& path) {
    std::vector<char> bytes(std::filesystem::file_size(path));
    return ReferenceSeconds([&] {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    });
}

void Report(benchmark::State& state, const std::filesystem::path& path, double spent, double peak,
            const char* kind = "") {
    const Size& size = kSizes[state.range(0)];
    state.SetLabel(std::to_string(size.width * size.height / 1000000) + " MP" + kind);
    state.counters["x_plain"] = spent / static_cast<double>(state.iterations()) / PlainReadSeconds(path);
    state.counters["peak_MB"] = peak;
}

void BM_Decode(benchmark::State& state) {
    const auto& path = Shared().PathOf(static_cast<int>(state.range(0)), false);
    double spent = 0;
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakMegabytesOf([&] {
            spent += SecondsOf([&] { benchmark::DoNotOptimize(DecodeImageFile(path, DecodeAs::Rgb24)); });
        }));
    }
    Report(state, path, spent, peak);
}

// Decoding and filling the 24-bit image; turned, the orientation stage as well.
void BM_Load(benchmark::State& state) {
    const bool turned = state.range(1) != 0;
    const auto& path = Shared().PathOf(static_cast<int>(state.range(0)), turned);
    double spent = 0;
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakMegabytesOf([&] {
            CDib24Bit image;
            spent += SecondsOf([&] { image.LoadImageFile(path); });
            benchmark::DoNotOptimize(image.GetPixelAddress(0, 0));
        }));
    }
    Report(state, path, spent, peak, turned ? ", turned" : ", upright");
}

void BM_GreyMapping(benchmark::State& state) {
    const auto& path = Shared().PathOf(static_cast<int>(state.range(0)), false);
    CDib24Bit photo;
    photo.LoadImageFile(path);
    const CSize size = photo.GetSize();
    double spent = 0;
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakMegabytesOf([&] {
            CDib8Bit grey;
            spent += SecondsOf([&] {
                grey.CreateDib(size.cx, size.cy, 5906, 5906, nullptr);
                MapRgbToGrayIndex(&grey, &photo, 1, 255);
            });
            benchmark::DoNotOptimize(grey.GetPixelAddress(0, 0));
        }));
    }
    Report(state, path, spent, peak);
}

}  // namespace

BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GreyMapping)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
