// The real paint program on a virtual display of its own, its palette rotating for a fixed
// time at a given frame period: palette ticks achieved per second, the CPU of the program and
// of the X server, the program's peak memory, against a plain copy of the visible area's
// 32-bit bytes per tick measured in the same run.
//
// The program runs in this process, so that the ticks can be counted; everything it does is
// its own: application object, frame, view, timer, repaint and the X connection.
// Environment: QUILLON_BENCH_SCREEN ("3840x2160"), QUILLON_BENCH_PERIOD_MS (30),
// QUILLON_BENCH_SECONDS (10), QUILLON_BENCH_PICTURE (a file to open; else a new picture of the
// screen's size). One configuration per process: the program's application object is static.
#include "lib/palette/RotationTimerBlock.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/PaintMessages.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WindowDefs.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WindowMessage.h"

#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// User and system CPU seconds of a process, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Run when the program makes its application, before its start-up.
std::function<void()> g_onStart;
void OnApplicationMade() {
    if (g_onStart) g_onStart();
}

// Counts the palette ticks the program handles.
struct TickCounter : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == PostedMessageEvent::EventType() &&
            static_cast<PostedMessageEvent*>(event)->message == WM_PALETTE_TICK) {
            ++ticks;
        }
        return QObject::eventFilter(watched, event);
    }
    long ticks = 0;
};

void BM_WholeProgramPaletteRotation(benchmark::State& state) {
    int width = 3840;
    int height = 2160;
    std::sscanf(Setting("QUILLON_BENCH_SCREEN", "3840x2160").c_str(), "%dx%d", &width, &height);
    const int period = std::stoi(Setting("QUILLON_BENCH_PERIOD_MS", "30"));
    const double seconds = std::stod(Setting("QUILLON_BENCH_SECONDS", "10"));
    const std::string picture = Setting("QUILLON_BENCH_PICTURE", "");

    // A home of its own: settings, runtime folder and exchange are nobody else's.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(getpid()));
    VirtualDisplay display(width, height);
    if (display.name.empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    UsePrivateHome(home, display.name);

    const wchar_t* key = kCorvanePaintConstants.settingsKey;
    RegWriteDword(HKEY_CURRENT_USER, key, L"AlreadyRanOnceFlag", 1);
    RegWriteDword(HKEY_CURRENT_USER, key, L"PaletteRotationFramePeriodMs", static_cast<DWORD>(period));
    RegWriteDword(HKEY_CURRENT_USER, key, L"bFileNewImageIsFullscreen", 1);
    RegWriteDword(HKEY_CURRENT_USER, key, L"left", 0);
    RegWriteDword(HKEY_CURRENT_USER, key, L"top", 0);
    RegWriteDword(HKEY_CURRENT_USER, key, L"width", static_cast<DWORD>(width));
    RegWriteDword(HKEY_CURRENT_USER, key, L"height", static_cast<DWORD>(height));
    RegWriteDword(HKEY_CURRENT_USER, key, L"MaximizedFlag", 0);

    // The reference: a plain copy of the visible area's 32-bit bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 2);
    std::memcpy(to.data(), from.data(), bytes);
    const auto copyStart = std::chrono::steady_clock::now();
    constexpr int kCopies = 20;
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double copySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count() / kCopies;

    static CCorvane_paintApp app(kCorvanePaintConstants);
    std::vector<std::string> arguments{"corvane_paint"};
    if (!picture.empty()) arguments.push_back(picture);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    TickCounter counter;
    long ticks = 0;
    double programCpu = 0;
    double serverCpu = 0;
    double elapsed = 0;
    for (auto _ : state) {
        // Once the program runs: rotation on, a second to settle, then the measured time.
        g_onStart = [&] {
            QTimer::singleShot(0, [&] {
                QCoreApplication::instance()->installEventFilter(&counter);
                if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_COMMAND, ID_ROTATE_PALETTE_FORWARD);
                QTimer::singleShot(1000, [&] {
                    const long ticksBefore = counter.ticks;
                    const double programBefore = CpuSeconds(getpid());
                    const double serverBefore = CpuSeconds(display.pid);
                    const auto start = std::chrono::steady_clock::now();
                    QTimer::singleShot(
                        static_cast<int>(seconds * 1000), [&, ticksBefore, programBefore, serverBefore, start] {
                            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                            ticks = counter.ticks - ticksBefore;
                            programCpu = CpuSeconds(getpid()) - programBefore;
                            serverCpu = CpuSeconds(display.pid) - serverBefore;
                            if (CWnd* frame = AfxGetMainWnd()) frame->PostMessage(WM_CLOSE);
                            // Should anything keep the window open, the run ends all the same.
                            QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
                        });
                });
            });
        };
        qAddPreRoutine(&OnApplicationMade);
        AfxWinMain(argc, argv.data());
        g_onStart = nullptr;
    }
    if (elapsed <= 0) {
        state.SkipWithError("the program ended before the measurement");
        return;
    }
    const double ticksPerSecond = static_cast<double>(ticks) / elapsed;
    state.counters["ticks_per_s"] = ticksPerSecond;
    state.counters["ticks_due_per_s"] = 1000.0 / period;
    state.counters["program_cpu_pct"] = 100.0 * programCpu / elapsed;
    state.counters["xserver_cpu_pct"] = 100.0 * serverCpu / elapsed;
    state.counters["memcpy_ms"] = copySeconds * 1000.0;
    // A copy of the visible area on every tick achieved, as a share of one core.
    state.counters["memcpy_cpu_pct"] = 100.0 * copySeconds * ticksPerSecond;
    state.counters["program_per_memcpy"] = programCpu / (copySeconds * static_cast<double>(ticks));
    state.counters["peak_MB"] = PeakMegabytes();
    std::filesystem::remove_all(home);
}

}  // namespace

BENCHMARK(BM_WholeProgramPaletteRotation)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
