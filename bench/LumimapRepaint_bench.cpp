// One palette tick's repaint in Lumimap of a 24-megapixel picture (6000 x 4000): the palette
// turns one step and the window that shows the picture is invalidated with erasing and painted
// at once, as the main frame's tick does. Two windows: the view, 1920 pixels wide and 1080 high,
// fitting the picture to its width, and the full-screen window on a 3840 x 2160 monitor at fit
// to width. The reference is a memcpy of the bytes the window shows (its client area at 4
// bytes a pixel), measured in the same run: x_memcpy is the repaint's time over the copy's.
// The second argument chooses the palette the picture is drawn through: 0 the document's, 1
// the mapping filter's preview (the filter open on a run of 81 indices), rebuilt from the
// turned document palette at every paint.
// The windows are Qt's offscreen ones, whose backing store is memory as a desktop's is.
#include "mapper/LumimapFullScreenWnd.h"
#include "mapper/MappingFilterDlg.h"

#include "bench/BenchTiming.h"
#include "tests/mapper/LumimapWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPictureWidth = 6000;
constexpr int kPictureHeight = 4000;

enum Target { kView = 0, kFullScreen = 1 };

QApplication& Application() {
    static int argc = 1;
    static char name[] = "LumimapRepaint_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(argc, argv);
    return application;
}

// The program's windows on the picture: the view at 1920 x 1080, the full-screen window over
// a 3840 x 2160 monitor when asked for; the mapping filter open when asked for.
struct Scene {
    Scene(Target target, bool preview) {
        if (preview) {
            filter.m_nInputIndexMin = 40;
            filter.m_nInputIndexMax = 120;
            filter.m_nOutputIndex = 200;
            g_pMappingFilterDlg = &filter;
        }
        windows.metrics.monitors = {{0, 0, 3840, 2160}};
        windows.Frame()->viewMode = kViewModeFitToWidth;
        windows.SetPicture({kPictureWidth, kPictureHeight},
                           [](int x, int y) { return static_cast<BYTE>(1 + (x / 7 + y / 5) % 255); });
        windows.SetViewWindowSize({1920, 1080});
        window = windows.View();
        if (target == kFullScreen) {
            window = CFullScreenWnd::Open(new CLumimapFullScreenWnd, windows.Frame(), {0, 0, 3840, 2160});
        }
        QCoreApplication::processEvents();
    }
    ~Scene() {
        g_pMappingFilterDlg = nullptr;
        if (CFullScreenWnd* open = CFullScreenWnd::GetOpen()) open->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Tick() {
        windows.Document()->RotatePalette(1);
        window->Invalidate(TRUE);
        window->UpdateWindow();
    }

    QSize Client() const {
        RECT client{};
        if (window) window->GetClientRect(&client);
        return QSize(client.right, client.bottom);
    }

    QApplication& application = Application();
    LumimapWindows windows;
    // Its values only: the windows read them, its own window is not needed.
    CMappingFilterDlg filter;
    CWnd* window = nullptr;
};

void BM_LumimapRepaint(benchmark::State& state) {
    const auto target = static_cast<Target>(state.range(0));
    const bool preview = state.range(1) != 0;
    Scene scene(target, preview);
    const QSize client = scene.Client();
    if (client.isEmpty()) {
        state.SkipWithError("the window has no client area");
        return;
    }
    scene.Tick();
    double spent = 0;
    for (auto _ : state) spent += SecondsOf([&] { scene.Tick(); });

    const std::size_t bytes = static_cast<std::size_t>(client.width()) * client.height() * 4;
    std::vector<BYTE> source(bytes, 7);
    std::vector<BYTE> copy(bytes);
    const double reference = ReferenceSeconds([&] {
        std::memcpy(copy.data(), source.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
    const double perTick = spent / static_cast<double>(state.iterations());
    state.SetLabel(QStringLiteral("%1 x %2 %3, %4")
                       .arg(client.width())
                       .arg(client.height())
                       .arg(target == kView ? "view" : "full screen")
                       .arg(preview ? "preview palette" : "document palette")
                       .toStdString());
    state.counters["tick_ms"] = perTick * 1000;
    state.counters["memcpy_ms"] = reference * 1000;
    state.counters["x_memcpy"] = perTick / reference;
}

}  // namespace

BENCHMARK(BM_LumimapRepaint)
    ->ArgNames({"full_screen", "preview"})
    ->Args({kView, 0})
    ->Args({kFullScreen, 0})
    ->Args({kView, 1})
    ->Args({kFullScreen, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
