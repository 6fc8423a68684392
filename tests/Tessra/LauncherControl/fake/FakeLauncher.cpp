// A launcher program for tests. It starts through the program shell, as the real one
// does, and appends what happens to "TessraLauncher.events" beside its bundle, one line
// each: "start <pid> <arguments…>", "forwarded <pid> <status>" (a later instance),
// "url <pid> <url>", "ready <pid>" (listening and observing) and "quit <pid>".
#include "Platform/Bundle/Bundle.h"
#include "Platform/Qt/DistributedNotificationCenter.h"
#include "Platform/Qt/ProgramShell.h"

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

void record(const std::string& event, const std::string& detail = "")
{
    const auto bundle = tessra::Bundle::mainBundle();
    if (!bundle)
        return;
    const std::string line = event + " " + std::to_string(::getpid()) + (detail.empty() ? "" : " " + detail) + "\n";
    const int file = ::open((bundle->parent_path() / "TessraLauncher.events").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    [[maybe_unused]] const auto written = ::write(file, line.data(), line.size());
    ::close(file);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string arguments;
    for (int index = 1; index < argc; ++index)
        arguments += (index > 1 ? " " : "") + std::string(argv[index]);
    record("start", arguments);

    tessra::ProgramShell shell(argc, argv, {"cn.tessra.test.fake-launcher", "Tessra", "FakeLauncher"});
    if (!shell.isPrimary()) {
        record("forwarded", std::to_string(shell.forwardingStatus()));
        return shell.forwardingStatus();
    }
    for (const auto& url : shell.launchURLs())
        record("url", url);
    shell.setURLHandler([](const std::string& url) { record("url", url); });
    const tessra::DistributedNotificationCenter center;
    const auto quitObserver = center.addObserver("TessraLauncherQuitRequested", [] {
        record("quit");
        QCoreApplication::quit();
    });
    // A test that ends without asking it to quit removes its bundle: a launcher the
    // program started is no child of the test and would otherwise outlive it.
    QTimer bundleWatch;
    QObject::connect(&bundleWatch, &QTimer::timeout, [] {
        const auto bundle = tessra::Bundle::mainBundle();
        std::error_code error;
        if (!bundle || !std::filesystem::exists(*bundle, error))
            QCoreApplication::quit();
    });
    bundleWatch.start(1000);
    record("ready");
    return shell.exec();
}
