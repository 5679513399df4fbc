// Time and CPU from the start of a program to its first frame on the screen, against a Qt hello
// window built beside it, measured alternately in the same run on a virtual display of their
// own: the paint program empty, with a 3840 x 2160 and a 7680 x 4320 GIF, and empty again with
// a 20 MB settings file (400000 stray keys, planted for that case only). That case also measures
// one load of the settings file with a first lookup (load_ms), and reports its goal: at most the
// empty case's program_ms of the same run plus one and a half loads (goal_program_ms).
//
// The first frame is the program's first backing-store flush to the X server, seen by a probe
// preloaded into both programs alike (FirstFrameProbe), which then ends the program.
// Environment: QUILLON_BENCH_ROUNDS (7; the medians count), QUILLON_BENCH_STAGE (a staged
// installation to measure instead of this build's, for a before-and-after comparison).
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/ShellConstants.h"
#include "platform/codec/GifFile.h"
#include "platform/win/RegistryStore.h"

#include "bench/BenchProcess.h"
#include "bench/StraySettings.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

struct FirstFrame {
    double seconds = 0;
    double cpuSeconds = 0;
};

// A home of its own and a display of its own, shared by every start of this process.
struct StartUpWorld {
    StartUpWorld() : home(std::filesystem::temp_directory_path() / ("quillon-startup-" + std::to_string(getpid()))) {
        UsePrivateHome(home, display.name);

        const wchar_t* key = kCorvanePaintConstants.settingsKey;
        RegWriteDword(HKEY_CURRENT_USER, key, L"AlreadyRanOnceFlag", 1);
        RegWriteDword(HKEY_CURRENT_USER, key, L"left", 0);
        RegWriteDword(HKEY_CURRENT_USER, key, L"top", 0);
        RegWriteDword(HKEY_CURRENT_USER, key, L"width", kWindowWidth);
        RegWriteDword(HKEY_CURRENT_USER, key, L"height", kWindowHeight);
        RegWriteDword(HKEY_CURRENT_USER, key, L"MaximizedFlag", 0);
    }
    ~StartUpWorld() { std::filesystem::remove_all(home); }

    std::filesystem::path home;
    VirtualDisplay display{1920, 1080};
};

StartUpWorld& World() {
    static StartUpWorld world;
    return world;
}

// Starts the program with the probe and waits for its first frame; zero seconds when it ended
// without one, or showed none within a minute.
FirstFrame Start(const std::vector<std::string>& command) {
    const std::filesystem::path report = World().home / "first-frame";
    std::filesystem::remove(report);
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LD_PRELOAD", FIRST_FRAME_PROBE, 1);
        setenv("QUILLON_FIRST_FRAME_FILE", report.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 60000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {};
        }
        usleep(1000);
    }
    FirstFrame frame;
    std::ifstream file(report);
    if (file >> frame.seconds >> frame.cpuSeconds) frame.seconds -= start;
    return frame;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A picture of bands and fine texture over the whole palette, as GIF.
std::filesystem::path MakeGif(int width, int height) {
    const std::filesystem::path path = World().home / ("picture-" + std::to_string(width) + ".gif");
    if (std::filesystem::exists(path)) return path;
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        picture.palette.push_back({level, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)});
    }
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x + y) / 16 + ((x ^ y) & 3));
        }
    }
    WriteGif(path, picture);
    return path;
}

// The settings file with stray keys added for the object's life, then as it was.
class StraySettings {
public:
    explicit StraySettings(long keys) : m_file(RegistryStore::UserStoreFile()) {
        std::ifstream in(m_file, std::ios::binary);
        m_saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        AppendStraySettings(m_file, keys);
    }
    ~StraySettings() { std::ofstream(m_file, std::ios::binary | std::ios::trunc) << m_saved; }
    StraySettings(const StraySettings&) = delete;
    StraySettings& operator=(const StraySettings&) = delete;

    // One load of the file, with the first lookup that builds its index, in seconds.
    double LoadSeconds() const {
        const double start = Now();
        const RegistryStore store(m_file, RegistryStore::Access::ReadOnly);
        RegistryValue value;
        store.Query(QString::fromWCharArray(kCorvanePaintConstants.settingsKey), QStringLiteral("left"), value);
        return Now() - start;
    }

private:
    std::filesystem::path m_file;
    std::string m_saved;
};

// The empty case's median, which the large settings case's goal is measured against.
double g_emptyProgramSeconds = 0;

void BM_StartUp(benchmark::State& state, int pictureWidth, int pictureHeight, long strayKeys) {
    if (World().display.name.empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const std::filesystem::path stage = Setting("QUILLON_BENCH_STAGE", QUILLON_STAGE_DIR);
    std::vector<std::string> program{(stage / "bin" / "corvane_paint").string()};
    if (pictureWidth > 0) program.push_back(MakeGif(pictureWidth, pictureHeight).string());
    const std::vector<std::string> hello{HELLO_WINDOW,
                                         std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
    const int rounds = std::stoi(Setting("QUILLON_BENCH_ROUNDS", "7"));
    std::optional<StraySettings> straySettings;
    if (strayKeys > 0) straySettings.emplace(strayKeys);

    // One start of each first, so that every measured start finds its files in memory.
    Start(hello);
    Start(program);
    std::vector<double> helloSeconds, helloCpu, programSeconds, programCpu, loadSeconds;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (straySettings) loadSeconds.push_back(straySettings->LoadSeconds());
            const FirstFrame helloFrame = Start(hello);
            const FirstFrame programFrame = Start(program);
            if (helloFrame.seconds <= 0 || programFrame.seconds <= 0) {
                state.SkipWithError("a program ended or hung without showing a frame");
                return;
            }
            helloSeconds.push_back(helloFrame.seconds);
            helloCpu.push_back(helloFrame.cpuSeconds);
            programSeconds.push_back(programFrame.seconds);
            programCpu.push_back(programFrame.cpuSeconds);
        }
    }
    state.counters["hello_ms"] = Median(helloSeconds) * 1000;
    state.counters["program_ms"] = Median(programSeconds) * 1000;
    state.counters["time_ratio"] = Median(programSeconds) / Median(helloSeconds);
    state.counters["hello_cpu_ms"] = Median(helloCpu) * 1000;
    state.counters["program_cpu_ms"] = Median(programCpu) * 1000;
    state.counters["cpu_ratio"] = Median(programCpu) / Median(helloCpu);
    if (!straySettings) {
        if (pictureWidth == 0) g_emptyProgramSeconds = Median(programSeconds);
        return;
    }
    state.counters["load_ms"] = Median(loadSeconds) * 1000;
    if (g_emptyProgramSeconds > 0) {
        state.counters["goal_program_ms"] = (g_emptyProgramSeconds + 1.5 * Median(loadSeconds)) * 1000;
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartUp, empty, 0, 0, 0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartUp, gif_3840x2160, 3840, 2160, 0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartUp, gif_7680x4320, 7680, 4320, 0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartUp, settings_20MB, 0, 0, 400000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
