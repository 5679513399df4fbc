// Closing a frame with a large settings file: the values a frame and the application write
// when the program closes (the window's placement and the recent files), against a plain
// read of the same file's bytes measured in the same run. Peak memory is reported above the
// file's own size. Environment: QUILLON_BENCH_STRAY_KEYS (400000, about 20 MB).
#include "lib/system/RegistryHelpers.h"

#include "bench/BenchProcess.h"
#include "bench/StraySettings.h"
#include "tests/support/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kFrameKey[] = L"Software\\Quillon\\Corvane Paint\\Settings";
constexpr wchar_t kRecentFilesKey[] = L"Software\\Quillon\\Corvane Paint\\Recent File List";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CloseFrameWithLargeSettings(benchmark::State& state) {
    const char* setting = std::getenv("QUILLON_BENCH_STRAY_KEYS");
    const long strayKeys = setting && *setting ? std::stol(setting) : 400000;
    TempEnvironment environment;
    const std::filesystem::path file = environment.ConfigHome() / "Quillon" / "registry.ini";
    AppendStraySettings(file, strayKeys);
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);

    const double peakBefore = PeakMegabytes();
    double closeSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // As the application holds the writes from the main window's destruction to the
            // end of its exit.
            const RegistryWriteBatch exit;
            {
                // As the frame writes its placement.
                const RegistryWriteBatch batch;
                RegWriteDword(HKEY_CURRENT_USER, kFrameKey, L"MaximizedFlag", 0);
                RegWriteDword(HKEY_CURRENT_USER, kFrameKey, L"left", 10);
                RegWriteDword(HKEY_CURRENT_USER, kFrameKey, L"top", 20);
                RegWriteDword(HKEY_CURRENT_USER, kFrameKey, L"width", 800);
                RegWriteDword(HKEY_CURRENT_USER, kFrameKey, L"height", 600);
            }
            // As the application writes its recent files at exit.
            const RegistryWriteBatch batch;
            for (const wchar_t* entry : {L"File1", L"File2", L"File3", L"File4"}) {
                RegWriteString(HKEY_CURRENT_USER, kRecentFilesKey, entry, L"/home/someone/Pictures/picture.bmp");
            }
        }
        closeSeconds = SecondsSince(start);
    }
    const double peakAfter = PeakMegabytes();

    // The reference, last, so that its buffer does not count in the peak above.
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    benchmark::DoNotOptimize(bytes.data());
    const double readSeconds = SecondsSince(start);

    state.counters["file_MB"] = fileMegabytes;
    state.counters["close_s"] = closeSeconds;
    state.counters["file_read_s"] = readSeconds;
    state.counters["close_per_file_read"] = closeSeconds / readSeconds;
    state.counters["peak_above_file_MB"] = peakAfter - peakBefore - fileMegabytes;
}

}  // namespace

BENCHMARK(BM_CloseFrameWithLargeSettings)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
