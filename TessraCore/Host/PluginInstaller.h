#pragma once

#include "Platform/Seals/SealAnchors.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/InstallFolders.h"
#include "TessraCore/Host/InstallProgress.h"
#include "TessraCore/Host/PluginInstallation.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class BuiltinCatalog;
class LoggingCenter;
class PermissionManager;
class PluginRegistry;
class PluginRuntimeManager;
struct PreparedPackage;

/// Turns downloaded packages into installed, registered and running plug-ins, replaces
/// an installed version by a newer one with roll-back, and changes installed plug-ins'
/// state: enable, disable, roll back, uninstall, and the start-up reconciliation.
///
/// The only writer of `Plugins/<id>/<version>/` and `Plugins/<id>/active.json`. Every
/// operation runs on its caller's thread and blocks it; the installer has no lock and no
/// state of its own: each change of the registry is made under the registry's lock, and
/// its change notification posted afterwards. Callers never run two operations on one
/// plug-in at once.
class PluginInstaller final {
public:
    /// The file steps of a commit, in order.
    enum class CommitStep { movedAside, movedIn, wroteActivePointer, savedRegistry };
    /// The steps of an uninstall, in order; a step that has nothing to move is skipped.
    enum class UninstallStep { unloaded, movedPluginFolderAside, movedDataFolderAside, savedRegistry, removedPluginFolder };
    /// Called after each step: for tests that interrupt an operation there.
    struct StepHooks {
        std::function<void(CommitStep)> commit;
        std::function<void(UninstallStep)> uninstall;
    };

    /// Keeps every service for its life. Code seals are checked against `anchors`;
    /// packages are unpacked with `runner`'s tools. `hooks` are for tests only.
    PluginInstaller(PluginPaths paths, PluginRegistry& registry, PermissionManager& permissions,
                    PluginRuntimeManager& runtime, LoggingCenter& logging, const BuiltinCatalog& builtins,
                    HostEnvironment host, SealAnchors anchors = SealAnchors::build(), ToolRunner runner = ToolRunner(),
                    StepHooks hooks = {});

    PluginInstaller(const PluginInstaller&) = delete;
    PluginInstaller& operator=(const PluginInstaller&) = delete;

    /// Checks, unpacks, grants, places, registers and activates a package. With
    /// `confirmPermissions` the caller approves every capability that needs approval.
    /// A failure to load afterwards keeps the version installed but disabled, reports
    /// `failed` and throws; any earlier failure leaves the registry and the folders as
    /// they were. Returns the registry's record.
    PluginInstallation install(const PreparedPackage& package, bool confirmPermissions,
                               const InstallProgressHandler& progress = {});

    /// Replaces the installed version by a higher one. A failure after the old version
    /// was unloaded restores it, its folders and its record, with the failure as the
    /// record's last error. Returns the registry's record.
    PluginInstallation update(const PreparedPackage& package, bool confirmPermissions,
                              const InstallProgressHandler& progress = {});

    /// Activates and health-checks the plug-in, then records it enabled. Throws
    /// `notInstalled`, `permissionDenied` for capabilities awaiting approval, activation
    /// errors and `runtimeUnavailable`.
    void enable(std::string_view pluginID);

    /// Unloads the plug-in and records it disabled; an unknown id or a built-in plug-in
    /// is left alone.
    void disable(std::string_view pluginID) noexcept;

    /// Returns the plug-in to its previous version. Throws `notInstalled`,
    /// `operationFailed`, the previous manifest's read errors and activation errors.
    PluginInstallation rollback(std::string_view pluginID);

    /// Unloads the plug-in, removes its versions and, with `purgeData`, its data folder,
    /// and drops its record. The folders are renamed aside first and deleted only once
    /// the registry file no longer holds the record, so a crash never leaves a record
    /// without its files. Throws `notInstalled`; a failure to move a folder aside or to
    /// save the registry puts the folders back, loads an enabled plug-in again and is
    /// thrown unchanged.
    void uninstall(std::string_view pluginID, bool purgeData);

    /// At start-up, before anything else touches the plug-in folders: puts back the
    /// folders of an interrupted uninstall whose record is still there and deletes the
    /// others, then puts back a version folder that an interrupted commit left aside
    /// and removes the other aside copies. Returns its listing of `Plugins/`, for the
    /// rest of the start-up (only its aside copies have changed since).
    PluginFolderListing recoverInterruptedChanges() const noexcept;

    /// At start-up: registers the localisation tables of every installed plug-in's
    /// active version, each file's entries for that plug-in only.
    void registerInstalledLocalizations() noexcept;

    /// At start-up: drops records of built-ins the catalog no longer has, brings every
    /// built-in's record to its catalog manifest, enabled with its low-risk grants, and
    /// activates it.
    void registerBuiltins() noexcept;

private:
    struct StagedPackage;
    struct Commit;

    [[nodiscard]] StagedPackage stage(const PreparedPackage& package, const std::filesystem::path& directory,
                                      const InstallProgressHandler& progress) const;
    void checkArtifacts(const StagedPackage& staged, const PreparedPackage& package) const;
    void checkEntryPointSeal(const StagedPackage& staged) const;
    void settleCapabilities(const PluginManifest& manifest, const std::vector<std::string>& added,
                            bool confirmPermissions);
    [[nodiscard]] Commit commit(const StagedPackage& staged, const PluginSource& source,
                                const std::optional<PluginInstallation>& existing,
                                const std::optional<std::string>& versionToKeep);
    [[nodiscard]] PluginInstallation committedRecord(const PluginManifest& manifest, const PluginSource& source,
                                                     const std::optional<PluginInstallation>& existing,
                                                     const std::optional<std::string>& previousVersion) const;
    void activateAfterInstall(const PluginInstallation& committed, const InstallProgressHandler& progress);
    void restore(const PluginInstallation& record, const std::string& message);
    void recordLoadFailure(const std::string& pluginID, const std::string& description);
    void writeActivePointer(const std::string& pluginID, const std::string& activeVersion,
                            const std::optional<std::string>& previousVersion) const noexcept;
    void replaceLocalizations(const PluginInstallation& record) const noexcept;
    void refuseBuiltinID(const std::string& pluginID) const;
    [[nodiscard]] PluginInstallation registeredOr(const PluginInstallation& record) const;
    [[nodiscard]] PluginInstallation requireRecord(std::string_view pluginID) const;
    void reachedCommitStep(CommitStep step) const;
    void reachedUninstallStep(UninstallStep step) const;
    void undoUninstall(const PluginInstallation& record, const std::optional<std::filesystem::path>& pluginAside,
                       const std::optional<std::filesystem::path>& dataAside) noexcept;

    const PluginPaths m_paths;
    PluginRegistry& m_registry;
    PermissionManager& m_permissions;
    PluginRuntimeManager& m_runtime;
    LoggingCenter& m_logging;
    const BuiltinCatalog& m_builtins;
    const HostEnvironment m_host;
    const SealAnchors m_anchors;
    const ToolRunner m_runner;
    const InstallFolders m_folders;
    const StepHooks m_hooks;
};

} // namespace tessra
