// The real program's start: build/Tessra.app's program, in a private home over a data root
// with 50 installed plug-ins, from exec to its main window being mapped (the X server's map
// notice of a window of that process) and painted (the line the program prints once its
// first paint is flushed, with TESSRA_REPORT_FIRST_PAINT), then ended; against a bare Qt
// Widgets program started the same way in the same run. Warm: a first start, which also
// builds the Dock applet in the home, is not measured. Runs on the X server of DISPLAY,
// else on an Xvfb of its own.
#include "bench/InstalledDataRoot.h"
#include "bench/MapWatcher.h"
#include "bench/PrivateDisplay.h"
#include "bench/StartedProgram.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tessra::bench::MapWatcher;
using tessra::bench::StartedProgram;

/// When a started program's window was mapped and when its first paint ended.
struct StartTimes {
    Clock::duration mapped{};
    Clock::duration painted{};
};

/// Starts `program` and waits until its window was mapped and then painted, and then until
/// `settled` holds (for at most 10 s) when it is given, before ending the program.
StartTimes startUntilPainted(const fs::path& program, const std::function<bool()>& settled = {})
{
    MapWatcher watcher;
    const auto start = Clock::now();
    StartedProgram running(program);
    std::optional<Clock::duration> mapped;
    std::string output;
    const auto deadline = start + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        pollfd fds[] = {{watcher.descriptor(), POLLIN, 0}, {running.output(), POLLIN, 0}};
        poll(fds, 2, 100);
        if (!mapped && watcher.windowOfProcessMapped(running.pid()))
            mapped = Clock::now() - start;
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[256];
            const ssize_t count = read(running.output(), buffer, sizeof buffer);
            if (count <= 0)
                throw std::runtime_error(program.string() + " ended before its first paint");
            output.append(buffer, static_cast<std::size_t>(count));
        }
        if (mapped && output.find("first paint\n") != std::string::npos) {
            const StartTimes times{*mapped, Clock::now() - start};
            for (const auto limit = Clock::now() + std::chrono::seconds(10); settled && !settled() && Clock::now() < limit;)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return times;
        }
    }
    throw std::runtime_error(program.string() + " showed no painted window within 30 s");
}

/// The private home: the data root with its plug-ins, and a copy of the bundle whose
/// launcher program is left out (a launcher it started would outlive each run).
struct ProgramHome {
    fs::path home;
    fs::path program;
    fs::path bareProgram = TESSRA_BARE_PROGRAM;

    ProgramHome()
    {
        const fs::path folder = tessra::bench::dataRoot().folder;
        home = folder / "home";
        for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
            fs::create_directories(home / sub);
        fs::permissions(home / "runtime", fs::perms::owner_all);
        const fs::path bundle = folder / "Tessra.app";
        fs::copy(TESSRA_BUNDLE_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove(bundle / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher");
        program = bundle / "Contents/MacOS/Tessra";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        setenv("TESSRA_HOME", tessra::bench::dataRoot().paths.root().c_str(), 1);
        setenv("TESSRA_API_BASE", "http://127.0.0.1:9", 1);
        setenv("TESSRA_REPORT_FIRST_PAINT", "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The first start builds the Dock applet; the measured ones are warm.
        const fs::path applet = home / "Applications/Tessra 启动台.app/Contents/Info.plist";
        startUntilPainted(program, [&applet] { return fs::exists(applet); });
        startUntilPainted(bareProgram);
    }
};

const ProgramHome& programHome()
{
    static const ProgramHome shared;
    return shared;
}

void measureStarts(benchmark::State& state, const fs::path& program)
{
    Clock::duration mapped{};
    for (auto _ : state) {
        const StartTimes times = startUntilPainted(program);
        mapped += times.mapped;
        state.SetIterationTime(std::chrono::duration<double>(times.painted).count());
    }
    state.counters["mapped_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(mapped).count() / static_cast<double>(state.iterations()));
}

void BM_ProgramStart(benchmark::State& state)
{
    measureStarts(state, programHome().program);
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_BareProgramStartReference(benchmark::State& state)
{
    measureStarts(state, programHome().bareProgram);
}
BENCHMARK(BM_BareProgramStartReference)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
    ->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    std::optional<tessra::test::PrivateXServer> server;
    tessra::bench::usePrivateXServerUnlessDisplaySet(server);
    benchmark::Initialize(&argc, argv);
    programHome();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
