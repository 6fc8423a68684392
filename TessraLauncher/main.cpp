// The launcher program: the shell claims the single instance (a later start hands its
// URLs, or a request to show the window, to the running one), the built-in texts are
// registered, and the delegate does the rest. It runs until the main program asks it to quit.
#include "Platform/Qt/ProgramShell.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/Qt/RepairConfirmer.h"
#include "TessraCore/Foundation/LauncherNames.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "TessraLauncher/Shell/LauncherProcessDelegate.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraControlLook.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    using namespace tessra;
    bool warm = false;
    for (int index = 1; index < argc; ++index)
        warm = warm || argv[index] == LauncherNames::kStartArgument;
    // A background start racing a running launcher must not show its window.
    ProgramShell shell(argc, argv, {std::string(TessraIdentity::launcherBundleIdentifier), "Tessra", "TessraLauncher"},
                       ProgramShell::Options{!warm});
    if (!shell.isPrimary())
        return shell.forwardingStatus();

    TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    RepairConfirmer::install();
    QApplication::setQuitOnLastWindowClosed(false);
    TessraAppearance::shared().followApplicationPalette();
    // The search field keeps the keyboard: no button or chip of the launcher takes focus.
    TessraControlLook::setButtonsTakeFocus(false);

    LauncherProcessDelegate delegate;
    shell.setURLHandler([&delegate](const std::string& url) { delegate.openURL(url); });
    shell.setReopenHandler([&delegate] { delegate.reopen(); });
    for (const auto& url : shell.launchURLs())
        delegate.openURL(url);
    delegate.didFinishLaunching(shell.options());
    return shell.exec();
}
