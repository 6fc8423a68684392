// The main program: the shell claims the single instance (a later start hands its URLs,
// or a request to show the window, to the running one) and the delegate does the rest.
#include "Platform/Qt/ProgramShell.h"
#include "Tessra/Dock/ProgramDock.h"
#include "Tessra/Shell/AppDelegate.h"
#include "Tessra/Shell/LauncherControl.h"
#include "Tessra/Shortcut/HotKeyManager.h"
#include "TessraBuiltins/Qt/QtDisplaySource.h"
#include "TessraBuiltins/Qt/RepairConfirmer.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <memory>
#include <string>

int main(int argc, char** argv)
{
    using namespace tessra;
    ProgramShell shell(argc, argv, {std::string(TessraBuildInfo::bundleIdentifier), "Tessra", "Tessra"});
    if (!shell.isPrimary())
        return shell.forwardingStatus();
    RepairConfirmer::install();
    QtDisplaySource::install();

    const auto launcher = std::make_shared<LauncherControl>();
    // Every Dock call of the program goes through one queue; the applet is built there.
    const auto dock = ProgramDock::make({launcher->launcherAppURL()});
    const ProgramDock::Scope programDock(dock);
    AppDelegate delegate({HotKeyManager::shared(), launcher, *dock});
    shell.setURLHandler([&delegate](const std::string& url) { delegate.openURLs({url}); });
    shell.setReopenHandler([&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.openURLs(shell.launchURLs());
    delegate.applicationDidFinishLaunching();
    const int status = shell.exec();
    // Before anything the pool's work uses goes (the services, the libraries' exit-time
    // clean-up): running work finishes, queued work never starts. Transfers ended at quit.
    WorkerPool::global().shutdown();
    return status;
}
