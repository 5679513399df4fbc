// The four real programs at rest: each started from the staged installation on a virtual
// display of its own, rotation halted and nobody changing the palette; after a while to settle,
// the CPU time of each of a program's threads (/proc/PID/task/*/schedstat, nanoseconds) over
// the measured time, as a share of one core.
//
// Environment: QUILLON_BENCH_SECONDS (30), QUILLON_BENCH_SETTLE_SECONDS (5),
// QUILLON_BENCH_BEFORE_BIN (a second installation's bin folder, say an older build's: its
// programs rest beside these in the same run, in a home of their own, and are reported as
// before_*).
#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapConstants.h"
#include "paint/shell/ShellConstants.h"

#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kPrograms[] = {"corvane_paint", "lumimap", "swatchPicker", "hue_ramp"};

std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Nanoseconds on a CPU of each thread of the process so far, by thread id; empty once it ended.
std::map<std::string, double> CpuNanoseconds(pid_t pid) {
    std::map<std::string, double> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream file(task.path() / "schedstat");
        double onCpu = 0;
        if (file >> onCpu) threads[task.path().filename().string()] = onCpu;
    }
    return threads;
}

// What the threads spent between two readings. A thread that ended meanwhile (Qt's pool
// lets idle ones go) took its time with it: it counts from neither reading.
double SpentBetween(const std::map<std::string, double>& before, const std::map<std::string, double>& after) {
    double spent = 0;
    for (const auto& [thread, onCpu] : after) {
        const auto earlier = before.find(thread);
        spent += onCpu - (earlier == before.end() ? 0 : earlier->second);
    }
    return spent;
}

// A program of an installation, in a home of its own shared with the others of that
// installation: one palette exchange, no one else's settings. Started past the first run.
struct RestingProgram {
    RestingProgram(const std::filesystem::path& bin, const char* program, const std::filesystem::path& home,
                   const std::string& display) {
        pid = fork();
        if (pid != 0) return;
        UsePrivateHome(home, display);
        // Past the first run's welcome, as a program is most of its life.
        for (const ShellConstants* shell : {&kCorvanePaintConstants, &kLumimapConstants}) {
            RegWriteDword(HKEY_CURRENT_USER, shell->settingsKey, L"AlreadyRanOnceFlag", 1);
        }
        const std::string path = (bin / program).string();
        execl(path.c_str(), program, static_cast<char*>(nullptr));
        _exit(127);
    }
    ~RestingProgram() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    RestingProgram(const RestingProgram&) = delete;
    RestingProgram& operator=(const RestingProgram&) = delete;

    pid_t pid = -1;
    std::map<std::string, double> before;
    std::map<std::string, double> after;
};

std::filesystem::path MakeHome(const std::string& name) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillon-rest-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    return home;
}

void BM_ProgramsAtRest(benchmark::State& state) {
    const double seconds = std::stod(Setting("QUILLON_BENCH_SECONDS", "30"));
    const double settle = std::stod(Setting("QUILLON_BENCH_SETTLE_SECONDS", "5"));
    struct Installation {
        std::string label;
        std::filesystem::path bin;
    };
    std::vector<Installation> installations{{"", QUILLON_STAGED_BIN}};
    const std::string older = Setting("QUILLON_BENCH_BEFORE_BIN", "");
    if (!older.empty()) installations.push_back({"before_", older});

    VirtualDisplay display(1920, 1080);
    if (display.name.empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    std::vector<std::filesystem::path> homes;
    for (auto _ : state) {
        std::vector<std::unique_ptr<RestingProgram>> programs;
        for (const Installation& installation : installations) {
            homes.push_back(MakeHome(installation.label.empty() ? "after" : "before"));
            for (const char* program : kPrograms) {
                programs.push_back(
                    std::make_unique<RestingProgram>(installation.bin, program, homes.back(), display.name));
            }
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        const auto start = std::chrono::steady_clock::now();
        for (auto& program : programs) program->before = CpuNanoseconds(program->pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (auto& program : programs) program->after = CpuNanoseconds(program->pid);

        std::size_t next = 0;
        for (const Installation& installation : installations) {
            for (const char* program : kPrograms) {
                const RestingProgram& resting = *programs[next++];
                int status = 0;
                if (resting.before.empty() || resting.after.empty() || waitpid(resting.pid, &status, WNOHANG) != 0) {
                    state.SkipWithError((installation.label + program + " ended before the measurement").c_str());
                    continue;
                }
                state.counters[installation.label + program + "_cpu_pct"] =
                    100.0 * SpentBetween(resting.before, resting.after) / (elapsed * 1e9);
            }
        }
    }
    for (const auto& home : homes) std::filesystem::remove_all(home);
}

}  // namespace

BENCHMARK(BM_ProgramsAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
