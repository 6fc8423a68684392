#pragma once

// The main() of the benchmarks that show the main window over the installed data root.

#include "Platform/Qt/QtMainQueue.h"
#include "TessraCore/Foundation/MainQueue.h"

#include "bench/InstalledDataRoot.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace tessra::bench {

/// Runs the registered benchmarks in a real X window when there is a display, else
/// offscreen. The model reads its data root and repository address from the
/// environment; the default repository meets a closed local port.
inline int runWindowBenchmarks(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", display != nullptr && *display != '\0' ? "xcb" : "offscreen", 0);
    setenv("TESSRA_HOME", dataRoot().paths.root().c_str(), 1);
    setenv("TESSRA_API_BASE", "http://127.0.0.1:9", 1);
    QApplication application(argc, argv);
    MainQueue::install(std::make_shared<QtMainQueue>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tessra::bench
