// From the toggle URL handed to the launcher's socket to the first paint of its window: a
// warm launcher in this process (the start-up done over 200 bundles, the first reload
// applied, one show and hide untimed) beside the same message to a single instance whose
// handler shows a bare full-screen window. The hide between runs is not timed. On the X
// server of DISPLAY, else offscreen.

#include "Platform/Files/PrivateTemporaryDirectory.h"
#include "Platform/Qt/SingleInstance.h"
#include "Platform/Shell/InstanceChannel.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Shell/LauncherProcessDelegate.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "bench/FirstPaintProbe.h"
#include "bench/LauncherBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace tessra;

constexpr int kBundleCount = 200;

using bench::handleEventsUntil;

/// Sends `message` to the instance `identifier` from another thread and handles events
/// until `window` has painted once.
void sendAndWaitForPaint(const std::string& identifier, const std::string& message, const std::function<QWidget*()>& window)
{
    // `window` is asked once, before the message goes out, so the widget must already exist,
    // though hidden. The probe is in place before the send, or a quick first paint could be
    // missed. Finding the socket and starting the thread fall in the measured time of both
    // benchmarks alike.
    const fs::path socket = InstanceChannel::socketPath(InstanceChannel::preparedFolder(), identifier);
    bench::FirstPaintProbe probe;
    QWidget* watched = window();
    watched->installEventFilter(&probe);
    // This thread has to keep handling events for the window to show and paint, so it must not be
    // held up in a send. The result is dropped, as the paint is the sign that the message arrived.
    std::thread sender([&] { (void)InstanceChannel::send(socket, message); });
    handleEventsUntil([&] { return probe.painted; });
    // The thread uses `socket` and `message` by reference and must end before they go; destroying
    // a thread that was not joined would also end the program.
    sender.join();
    watched->removeEventFilter(&probe);
}

/// A home of its own with 200 bundles in ~/Applications; removed at exit.
struct Fixture {
    fs::path root = PrivateTemporaryDirectory::ensure() / ("launcher-toggle-" + Uuid::random().text());
    Fixture()
    {
        for (int index = 0; index < kBundleCount; ++index) {
            const fs::path plist = root / "home/Applications" / ("App " + std::to_string(index) + ".app") / "Contents/Info.plist";
            fs::create_directories(plist.parent_path());
            std::ofstream(plist) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>"
                                    "com.example.app"
                                 << index << "</string></dict></plist>";
        }
        // These are process-wide and must be set before the launcher starts, which reads
        // TESSRA_HOME when its service is made.
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
        setenv("TESSRA_HOME", (root / "data").c_str(), 1);
    }
    ~Fixture()
    {
        std::error_code error;
        fs::remove_all(root, error);
    }
};

// The listener keeps `this`, so the object must stay where it was built. `identifier` comes before
// `instance`, which is claimed under it, and its random part keeps the claim apart from other
// runs.
struct WarmLauncher {
    const std::string identifier = "cn.tessra.bench.launcher." + Uuid::random().text();
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim(identifier, InstanceChannel::preparedFolder());
    LauncherProcessDelegate delegate{LauncherProcessDelegate::Environment{
        [] { return std::make_shared<MultiAppService>(PluginPaths::defaultPaths({{"TESSRA_HOME", std::getenv("TESSRA_HOME")}})); },
        [] {},
        {}}};

    WarmLauncher()
    {
        // A message takes the path from the socket through this handler to the delegate. The wait
        // for loading to end keeps the first reload out of the timed shows, and the controller
        // must exist by then.
        instance->listen([this](const std::string& url) { delegate.openURL(url); });
        delegate.didFinishLaunching({std::string(LauncherNames::kStartArgument)});
        handleEventsUntil([this] { return !delegate.controller()->model()->isLoading(); });
        show();
        hide();
    }
    // Sends the toggle, so the window must be hidden beforehand: each show() is paired with a
    // hide().
    void show()
    {
        sendAndWaitForPaint(identifier, std::string(LauncherNames::kToggleURL),
                            [this] { return static_cast<QWidget*>(delegate.controller()->window()); });
    }
    void hide()
    {
        // Goes straight to the delegate, not through the socket, and returns only once the window
        // is no longer visible, ready for the next toggle.
        delegate.performURLAction(LauncherNames::kHideAction);
        handleEventsUntil([this] { return !delegate.controller()->window()->isVisible(); });
    }
};

void LauncherToggleToFirstPaint(benchmark::State& state)
{
    // The order counts: the fixture sets the environment the launcher starts in, and as statics
    // end in reverse, its folder is removed after the launcher is gone. Both survive repeated
    // calls of this function.
    static Fixture fixture;
    static WarmLauncher launcher;
    for (auto _ : state) {
        launcher.show();
        state.PauseTiming();
        launcher.hide();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(launcher.delegate.controller()->model()->items().size());
}
// Real time, because the span includes waiting and a second thread, which this thread's processor
// time would miss.
BENCHMARK(LauncherToggleToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BareWindowToFirstPaint(benchmark::State& state)
{
    const std::string identifier = "cn.tessra.bench.bare." + Uuid::random().text();
    const auto instance = SingleInstance::claim(identifier, InstanceChannel::preparedFolder());
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The text of the message is ignored; the toggle URL is sent only so that both benchmarks
    // carry the same message.
    instance->listen([&window](const std::string&) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.show();
        window.activateWindow();
    });
    for (auto _ : state) {
        sendAndWaitForPaint(identifier, std::string(LauncherNames::kToggleURL), [&window] { return &window; });
        state.PauseTiming();
        window.hide();
        // Handles what hiding left queued while the clock is stopped, so that it does not count
        // towards the next run.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BareWindowToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // A widget needs a running QApplication, so windows are made inside the benchmark functions
    // and only the registrations happen before main.
    return bench::runLauncherBenchmarks(argc, argv);
}
