// The real program's start: build/Tessra.app's program, in a private home over a data root
// with 50 installed plug-ins, from exec to its main window being mapped (the X server's map
// notice of a window of that process) and painted (the line the program prints once its
// first paint is flushed, with TESSRA_REPORT_FIRST_PAINT), then ended; against a bare Qt
// Widgets program started the same way in the same run. Warm: a first start, which also
// builds the Dock applet in the home, is not measured. Runs on the X server of DISPLAY,
// else on an Xvfb of its own.
#include "bench/InstalledDataRoot.h"

#include "tests/Support/PrivateXServer.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// When a started program's window was mapped and when its first paint ended.
struct StartTimes {
    Clock::duration mapped{};
    Clock::duration painted{};
};

/// Map notices of every top-level window, to tell when one of a given process shows.
class MapWatcher final {
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            throw std::runtime_error("no X server");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        const char* name = "_NET_WM_PID";
        auto* reply = xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        m_pidAtom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    [[nodiscard]] int descriptor() const { return xcb_get_file_descriptor(m_connection); }

    /// Whether a window of `pid` was mapped among the notices that arrived.
    bool windowOfProcessMapped(pid_t pid)
    {
        bool mapped = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* notice = reinterpret_cast<xcb_map_notify_event_t*>(event);
                mapped = mapped || (!notice->override_redirect && processOf(notice->window) == pid);
            }
            std::free(event);
        }
        return mapped;
    }

private:
    [[nodiscard]] pid_t processOf(xcb_window_t window) const
    {
        auto* reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

/// A program started with its standard output into a pipe; ended at destruction.
class StartedProgram final {
public:
    explicit StartedProgram(const fs::path& program)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        const int started = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_output = fds[0];
        if (started != 0)
            throw std::runtime_error("cannot start " + path);
    }

    ~StartedProgram()
    {
        close(m_output);
        kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] int output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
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
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        server.emplace();
    benchmark::Initialize(&argc, argv);
    programHome();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
