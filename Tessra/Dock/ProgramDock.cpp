#include "Tessra/Dock/ProgramDock.h"

#include "Tessra/Dock/SerialDockIntegration.h"
#include "Tessra/Shell/LauncherControl.h"

#include <utility>

namespace tessra {
namespace {

/// The installer and its queue, which refers to it, as one object.
struct SerialInstaller {
    explicit SerialInstaller(DockLauncherInstaller::Configuration configuration)
        : installer(std::move(configuration))
    {
    }

    DockLauncherInstaller installer;
    SerialDockIntegration serial{installer}; // after the installer: drained before it goes
};

std::shared_ptr<DockIntegration>& installed()
{
    static std::shared_ptr<DockIntegration> dock;
    return dock;
}

} // namespace

std::shared_ptr<DockIntegration> ProgramDock::make(DockLauncherInstaller::Configuration configuration)
{
    auto both = std::make_shared<SerialInstaller>(std::move(configuration));
    return std::shared_ptr<DockIntegration>(both, &both->serial);
}

ProgramDock::Scope::Scope(std::shared_ptr<DockIntegration> dock)
{
    installed() = std::move(dock);
}

ProgramDock::Scope::~Scope()
{
    installed().reset();
}

std::shared_ptr<DockIntegration> ProgramDock::shared()
{
    if (installed())
        return installed();
    return make({LauncherControl().launcherAppURL()});
}

} // namespace tessra
