// The main program: the shell claims the single instance (a later start hands its URLs,
// or a request to show the window, to the running one) and the delegate does the rest.
#include "Platform/Qt/ProgramShell.h"
#include "Tessra/Dock/DockLauncherInstaller.h"
#include "Tessra/Shell/AppDelegate.h"
#include "Tessra/Shell/LauncherControl.h"
#include "Tessra/Shortcut/HotKeyManager.h"
#include "TessraBuiltins/Qt/RepairConfirmer.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"

#include <memory>
#include <string>

int main(int argc, char** argv)
{
    using namespace tessra;
    ProgramShell shell(argc, argv, {std::string(TessraBuildInfo::bundleIdentifier), "Tessra", "Tessra"});
    if (!shell.isPrimary())
        return shell.forwardingStatus();
    RepairConfirmer::install();

    const auto launcher = std::make_shared<LauncherControl>();
    DockLauncherInstaller dock({launcher->launcherAppURL()});
    AppDelegate delegate({HotKeyManager::shared(), launcher, dock});
    shell.setURLHandler([&delegate](const std::string& url) { delegate.openURLs({url}); });
    shell.setReopenHandler([&delegate] { delegate.applicationShouldHandleReopen(); });
    delegate.openURLs(shell.launchURLs());
    delegate.applicationDidFinishLaunching();
    return shell.exec();
}
