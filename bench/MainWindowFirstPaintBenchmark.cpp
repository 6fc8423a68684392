// From the start of the main window's content to its first paint, over a data root with
// 50 installed plug-ins: the model with its container and start-up load, the sidebar
// and the first page. Against a bare Qt window shown and painted in the same run.
// Runs on the X server of DISPLAY, else on an Xvfb of its own.
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/StandardWindowContent.h"

#include "bench/InstalledDataRoot.h"
#include "bench/WindowBenchmarkMain.h"

#include "bench/FirstPaintProbe.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

using namespace tessra;


/// Shows a top-level window around `content` and handles events until it was painted.
std::unique_ptr<QWidget> showUntilPainted(QWidget* content)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (content != nullptr)
        layout->addWidget(content);
    window->resize(1180, 760);
    bench::FirstPaintProbe probe;
    window->installEventFilter(&probe);
    window->show();
    while (!probe.painted)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    window->removeEventFilter(&probe);
    return window;
}

void BM_MainWindowFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = showUntilPainted(StandardWindowContent::makeRootView(nullptr));
        state.PauseTiming();
        // Closing the window and what it left queued are not measured.
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["plugins"] = bench::kInstalledPluginCount;
}
BENCHMARK(BM_MainWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

/// The share of the first measurement that the model's creation takes (container, start-up
/// load of every plug-in, lists and built-in icons), without any widget.
void BM_ModelCreation(benchmark::State& state)
{
    for (auto _ : state) {
        auto model = std::make_unique<TessraAppModel>();
        benchmark::DoNotOptimize(model.get());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelCreation)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareWindowFirstPaintReference(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = showUntilPainted(nullptr);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowFirstPaintReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return tessra::bench::runWindowBenchmarks(argc, argv, tessra::bench::dataRoot().paths.root());
}
