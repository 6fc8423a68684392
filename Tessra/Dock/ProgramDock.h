#pragma once

#include "Tessra/Dock/DockLauncherInstaller.h"

#include <memory>

namespace tessra {

class DockIntegration;

/// The program's one Dock integration: its installer behind a `SerialDockIntegration`, so
/// the delegate's calls and the launcher settings page's run one at a time on one queue.
/// The program installs it for its run; pages hold it as shared, so work still queued
/// when a page goes keeps it alive.
class ProgramDock final {
public:
    ProgramDock() = delete;

    /// A new installer for `configuration` behind a queue of its own.
    [[nodiscard]] static std::shared_ptr<DockIntegration> make(DockLauncherInstaller::Configuration configuration);

    /// Makes `dock` the program's until the returned scope ends. Main thread.
    class Scope final {
    public:
        explicit Scope(std::shared_ptr<DockIntegration> dock);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// The installed one; without one (a test, a program that installs none), a new one
    /// for the Tessra bundle that holds the running code. Main thread.
    [[nodiscard]] static std::shared_ptr<DockIntegration> shared();
};

} // namespace tessra
