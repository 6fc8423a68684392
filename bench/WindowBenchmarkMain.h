#pragma once

// The main() of the benchmarks that show windows.

#include "Platform/Qt/QtMainQueue.h"
#include "TessraCore/Foundation/MainQueue.h"

#include "tests/Support/PrivateXServer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace tessra::bench {

/// Runs the registered benchmarks in real X windows, always: on the X server of DISPLAY,
/// else on an Xvfb of the run's own (offscreen, a window's first paint costs a small
/// fraction of a real one, so the ratios would depend on how the run was started). The
/// model reads `dataRoot` (TESSRA_HOME) and its repository address from the
/// environment; the default repository meets a closed local port.
inline int runWindowBenchmarks(int argc, char** argv, const std::filesystem::path& dataRoot)
{
    std::optional<test::PrivateXServer> server;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        server.emplace();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("TESSRA_HOME", dataRoot.c_str(), 1);
    setenv("TESSRA_API_BASE", "http://127.0.0.1:9", 1);
    {
        // The application ends before the server it talks to.
        QApplication application(argc, argv);
        MainQueue::install(std::make_shared<QtMainQueue>());
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}

} // namespace tessra::bench
