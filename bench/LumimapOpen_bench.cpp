// Lumimap started with a 12 and a 24 megapixel JPEG on the command line, and the 24 megapixel one
// as a progressive 4:4:4 file, up to the first frame its view paints, against decoding the same
// file alone. Each run is a fresh process forked for it, so that its time counts from its very
// start and its peak memory (peak_MB, VmHWM) is its own: x_decode is the program's time over the
// decoder's, peak_per_decode the same for memory. picture_MB is the peak less the program's own
// peak with a 16 x 16 picture, against the decode cap (cap_MB). The program runs on a virtual
// display of the benchmark's own, in a home of its own.
#include "lib/image/GdiplusSession.h"
#include "mapper/LumimapApp.h"
#include "platform/codec/ImageCodec.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

#include "bench/BenchPhotos.h"
#include "bench/BenchProcess.h"
#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Photo {
    int width;
    int height;
    bool progressive;  // 4:4:4, rather than Qt's baseline 4:2:0
};
const Photo kPhotos[] = {{4000, 3000, false}, {6000, 4000, false}, {6000, 4000, true}};

// What one forked run measured: seconds from its start, and its peak memory.
struct Measure {
    double seconds = -1;
    double peakMegabytes = 0;
};

// In a child: hands the measure to the parent and ends the process on the spot.
int g_reportFd = -1;
[[noreturn]] void Report(const Measure& measure) {
    (void)!write(g_reportFd, &measure, sizeof measure);
    _exit(0);
}

// Runs the work in a child process, which reports its Measure through a pipe; seconds < 0 on failure.
template <typename Work>
Measure InChild(Work&& work) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        g_reportFd = fds[1];
        Report(work());
    }
    close(fds[1]);
    Measure measure;
    if (read(fds[0], &measure, sizeof measure) != sizeof measure) measure = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return measure;
}

struct Fixture {
    QTemporaryDir home;
    VirtualDisplay display{1920, 1080};
    std::filesystem::path photos[std::size(kPhotos)];
    std::filesystem::path tiny;

    Fixture() {
        const std::filesystem::path root = home.path().toStdString();
        UsePrivateHome(root, display.name);
        const auto write = [](const std::filesystem::path& path, const QByteArray& bytes) {
            std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        };
        for (std::size_t i = 0; i < std::size(kPhotos); ++i) {
            const Photo& photo = kPhotos[i];
            photos[i] = root / ("photo" + std::to_string(i) + ".jpg");
            write(photos[i], photo.progressive ? MakeProgressivePhotoJpeg(photo.width, photo.height)
                                               : MakePhotoJpeg(photo.width, photo.height, false));
        }
        tiny = root / "tiny.jpg";
        write(tiny, MakePhotoJpeg(16, 16, false));
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

Measure DecodeAlone(const std::filesystem::path& path) {
    GdiplusSession::Program().Startup();  // as Lumimap keeps it, outside the time
    const auto start = BenchClock::now();
    const auto decoded = DecodeImageFile(path, DecodeAs::Rgb24);
    benchmark::DoNotOptimize(decoded);
    return {decoded ? std::chrono::duration<double>(BenchClock::now() - start).count() : -1, PeakMegabytes()};
}

// Once the view has painted: the time and the peak are reported and the process ends there,
// before the program could ask about saving the converted picture.
BenchClock::time_point g_start;
struct FirstViewPaint : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        if (event->type() == QEvent::Paint && frame && frame->GetActiveView() &&
            watched == frame->GetActiveView()->GetWidget()) {
            // After the paint has been handled and flushed.
            QTimer::singleShot(0, [] {
                Report({std::chrono::duration<double>(BenchClock::now() - g_start).count(), PeakMegabytes()});
            });
        }
        return false;
    }
};
void WatchPaints() { QCoreApplication::instance()->installEventFilter(new FirstViewPaint); }

Measure OpenInLumimap(const std::filesystem::path& path) {
    g_start = BenchClock::now();
    qAddPreRoutine(&WatchPaints);
    static CLumimapApp app;
    std::string program = "lumimap";
    std::string file = path.string();
    char* argv[] = {program.data(), file.data(), nullptr};
    AfxWinMain(2, argv);
    // The program ended without painting its view.
    return {};
}

// The program's own peak, with a picture too small to count; measured once.
const Measure& WithoutPicture() {
    static const Measure measure = InChild([] { return OpenInLumimap(Shared().tiny); });
    return measure;
}

void BM_LumimapOpenToFirstFrame(benchmark::State& state) {
    Fixture& fixture = Shared();
    if (fixture.display.name.empty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const auto index = static_cast<std::size_t>(state.range(0));
    const Photo& photo = kPhotos[index];
    const std::filesystem::path& path = fixture.photos[index];
    Measure best{1e9, 0};
    Measure decode{1e9, 0};
    for (auto _ : state) {
        const Measure program = InChild([&] { return OpenInLumimap(path); });
        const Measure alone = InChild([&] { return DecodeAlone(path); });
        if (program.seconds < 0 || alone.seconds < 0 || WithoutPicture().seconds < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        best = {std::min(best.seconds, program.seconds), std::max(best.peakMegabytes, program.peakMegabytes)};
        decode = {std::min(decode.seconds, alone.seconds), std::max(decode.peakMegabytes, alone.peakMegabytes)};
    }
    state.SetLabel(std::to_string(photo.width * photo.height / 1000000) + " MP" +
                   (photo.progressive ? " progressive 4:4:4" : ""));
    state.counters["open_s"] = best.seconds;
    state.counters["decode_s"] = decode.seconds;
    state.counters["x_decode"] = best.seconds / decode.seconds;
    state.counters["peak_MB"] = best.peakMegabytes;
    state.counters["decode_peak_MB"] = decode.peakMegabytes;
    state.counters["peak_per_decode"] = best.peakMegabytes / decode.peakMegabytes;
    state.counters["picture_MB"] = best.peakMegabytes - WithoutPicture().peakMegabytes;
    state.counters["cap_MB"] = static_cast<double>(kMaxDecodedBytes >> 20);
}

}  // namespace

BENCHMARK(BM_LumimapOpenToFirstFrame)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
