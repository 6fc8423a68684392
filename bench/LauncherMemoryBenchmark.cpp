// The launcher's memory with many applications and their icons: the built launcher program
// started warm in a private home with 2,000 bundles, each with its own 512 × 512 PNG icon,
// shown through the toggle URL, turned through every page with Right keys (xdotool), hidden,
// and after 2 s its resident size read from /proc/<pid>/status (all of it, and the part not
// mapped from files such as its libraries); against the same program in a home with no
// bundle, shown and hidden the same way, in the same run. Runs on the X server of DISPLAY,
// else on an Xvfb of its own; start it under a session bus of its own (dbus-run-session), as
// the tests run.
#include "bench/MapWatcher.h"
#include "bench/PrivateDisplay.h"
#include "bench/StartedProgram.h"

#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Shell/InstanceChannel.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraCore/Foundation/Uuid.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace tessra;
using Clock = std::chrono::steady_clock;

constexpr int kBundleCount = 2000;
constexpr int kIconSide = 512;
/// The smallest page holds 4 × 3 tiles: this many Right keys reach the last page of any screen.
constexpr int kRightKeys = (kBundleCount + 11) / 12;
constexpr int kKeyDelayMilliseconds = 40;

const fs::path kLauncher = fs::path(TESSRA_BUNDLE_DIR) / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher";

/// A private home, with `bundles` fixture bundles in ~/Applications; removed at the end.
struct LauncherHome {
    fs::path root = PrivateTemporaryDirectory::ensure() / ("launcher-memory-" + Uuid::random().text());
    /// Short: the launcher's socket path in it must fit a socket address.
    fs::path runtime = fs::temp_directory_path() / ("tessra-lm-" + Uuid::random().text().substr(0, 8));

    explicit LauncherHome(int bundles)
    {
        for (const char* sub : {"home/.config", "home/.local/share", "home/.cache", "data-dirs", "data"})
            fs::create_directories(root / sub);
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        for (int index = 0; index < bundles; ++index) {
            const fs::path bundle = root / "home/Applications" / ("App " + std::to_string(index) + ".app");
            fs::create_directories(bundle / "Contents/Resources");
            std::ofstream(bundle / "Contents/Info.plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleIdentifier</key><string>com.example.app" << index << "</string>"
                   "<key>CFBundleIconFile</key><string>Icon</string></dict></plist>\n";
            QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32);
            icon.fill(QColor::fromHsv(index % 360, 120 + index % 100, 220));
            // A PNG under the name the bundle rule looks for, as bundles from other systems carry.
            icon.save(QString::fromStdString((bundle / "Contents/Resources/Icon.icns").string()), "PNG");
        }
    }
    ~LauncherHome()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        fs::remove_all(runtime, ignored);
    }

    /// Points this process's environment, which the launcher inherits, at the home.
    void enter() const
    {
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "home/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // No desktop entry of this machine is listed: both homes hold only their bundles.
        setenv("XDG_DATA_DIRS", (root / "data-dirs").c_str(), 1);
        setenv("TESSRA_HOME", (root / "data").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
};

void waitFor(const std::function<bool()>& condition, std::chrono::seconds limit, const char* what)
{
    for (const auto deadline = Clock::now() + limit; !condition();) {
        if (Clock::now() > deadline)
            throw std::runtime_error(std::string("the launcher did not ") + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/// Hands the toggle URL to the running launcher through a second start, which forwards it.
void toggle()
{
    bench::StartedProgram forwarder(kLauncher, {std::string(LauncherNames::kToggleURL)});
    if (!forwarder.waitForEnd(std::chrono::seconds(10)))
        throw std::runtime_error("the toggle URL was not handed on");
}

/// The resident sizes of a process, in bytes: all of it, and its own memory (not mapped from
/// files such as its libraries).
struct Resident {
    double total = 0;
    double anonymous = 0;
};

/// A line "<field>: <n> kB" of `/proc/<pid>/status`, in bytes.
double statusBytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    throw std::runtime_error("no " + field);
}

Resident residentOf(pid_t pid)
{
    return {statusBytes(pid, "VmRSS"), statusBytes(pid, "RssAnon")};
}

/// Starts the launcher warm in `home`, shows it, turns every page when `turnPages`, hides
/// it and after 2 s gives its resident sizes.
Resident residentAfterShowing(const LauncherHome& home, bool turnPages)
{
    home.enter();
    bench::MapWatcher watcher;
    bench::StartedProgram launcher(kLauncher, {std::string(LauncherNames::kStartArgument)});
    const fs::path socket = InstanceChannel::socketPath(home.runtime / "tessra", TessraIdentity::launcherBundleIdentifier);
    waitFor([&] { return fs::exists(socket); }, std::chrono::seconds(30), "listen");
    toggle();
    waitFor([&] { return watcher.windowOfProcessMapped(launcher.pid()); }, std::chrono::seconds(30), "show its window");
    // Discovery and the first page's icons.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (turnPages) {
        std::string keys = "xdotool key --delay " + std::to_string(kKeyDelayMilliseconds);
        for (int key = 0; key < kRightKeys; ++key)
            keys += " Right";
        if (std::system(keys.c_str()) != 0)
            throw std::runtime_error("xdotool failed");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    toggle();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return residentOf(launcher.pid());
}

void report(benchmark::State& state, int bundles, bool turnPages)
{
    const LauncherHome home(bundles);
    Resident resident;
    for (auto _ : state)
        resident = residentAfterShowing(home, turnPages);
    state.counters["VmRSS_MB"] = resident.total / 1e6;
    state.counters["RssAnon_MB"] = resident.anonymous / 1e6;
    state.counters["applications"] = bundles;
}

void LauncherMemoryWithApplications(benchmark::State& state)
{
    report(state, kBundleCount, true);
}
BENCHMARK(LauncherMemoryWithApplications)->Unit(benchmark::kSecond)->Iterations(1);

void LauncherMemoryEmptyHomeReference(benchmark::State& state)
{
    report(state, 0, false);
}
BENCHMARK(LauncherMemoryEmptyHomeReference)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    std::optional<tessra::test::PrivateXServer> server;
    tessra::bench::usePrivateXServerUnlessDisplaySet(server);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
