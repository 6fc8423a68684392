// Runs one install, update or uninstall on a data root and kills itself with SIGKILL at
// a chosen progress report or step, as a crash or a forced quit would stop the program.
//
//   installer_crash_child <data root> <catalog manifest> <package>
//                         <install|update|uninstall|uninstall-purge>
//                         <report <n> | step <commit or uninstall step>>
//
// Commit steps: movedAside, movedIn, wroteActivePointer, savedRegistry. Uninstall steps:
// unloaded, movedPluginFolderAside, movedDataFolderAside, savedRegistry,
// removedPluginFolder. An uninstall takes the plug-in id from the manifest and ignores
// the package.
//
// Exits 0 when the operation ended before the stop was reached, 1 when it failed, 2
// for wrong arguments.

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Host/PreparedPackage.h"
#include "TessraCore/Package/Hashing.h"
#include "tests/TessraCore/Installer/InstallerServices.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using tessra::PluginInstaller;

constexpr std::string_view kStepNames[] = {"movedAside", "movedIn", "wroteActivePointer", "savedRegistry"};
constexpr std::string_view kUninstallStepNames[] = {"unloaded", "movedPluginFolderAside", "movedDataFolderAside",
                                                    "savedRegistry", "removedPluginFolder"};

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    std::_Exit(3); // not reached
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: installer_crash_child root manifest package install|update|uninstall|uninstall-purge report|step n|name\n");
        return 2;
    }
    const std::string operation = argv[4];
    const std::string stopKind = argv[5];
    const std::string stopAt = argv[6];

    try {
        const auto manifest = tessra::JSONCoding::read<tessra::PluginManifest>(argv[2]);
        const tessra::PreparedPackage package{manifest, argv[3], tessra::Hashing::sha256HexOfFile(argv[3]),
                                              tessra::PluginSource::repository("official"),
                                              tessra::RepositoryTrust::developer, std::nullopt};
        int reports = 0;
        const auto progress = [&](const tessra::InstallProgress&) {
            if (stopKind == "report" && ++reports == std::stoi(stopAt))
                die();
        };
        const bool uninstalling = operation.starts_with("uninstall");
        const auto commitHook = [&](PluginInstaller::CommitStep step) {
            if (!uninstalling && stopKind == "step" && kStepNames[static_cast<int>(step)] == stopAt)
                die();
        };
        const auto uninstallHook = [&](PluginInstaller::UninstallStep step) {
            if (uninstalling && stopKind == "step" && kUninstallStepNames[static_cast<int>(step)] == stopAt)
                die();
        };
        tessra::test::InstallerServices services(argv[1], {}, tessra::SealAnchors::build(),
                                                 {.commit = commitHook, .uninstall = uninstallHook});
        if (operation == "install")
            services.installer.install(package, false, progress);
        else if (operation == "update")
            services.installer.update(package, false, progress);
        else
            services.installer.uninstall(manifest.id, operation == "uninstall-purge");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
