#pragma once

// What the launcher's benchmarks share: waiting on the event loop, and their main().

#include "Platform/Qt/QtMainQueue.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tessra::bench {

/// Handles events, waiting up to `sliceMilliseconds` at a time for more, until `condition` holds.
inline void handleEventsUntil(const std::function<bool()>& condition, int sliceMilliseconds = 5)
{
    while (!condition())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, sliceMilliseconds);
}

/// Runs the registered benchmarks on the X server of DISPLAY, else offscreen, with the
/// built-in plug-ins' texts registered; `beforeStart` runs before the application exists
/// (what it reads at its start), `beforeExit` ends what must go before the application.
inline int runLauncherBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {},
                                 const std::function<void()>& beforeStart = {})
{
    const char* display = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", display != nullptr && *display != '\0' ? "xcb" : "offscreen", 0);
    if (beforeStart)
        beforeStart();
    QApplication application(argc, argv);
    MainQueue::install(std::make_shared<QtMainQueue>());
    TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}

} // namespace tessra::bench
