#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapter.h"
#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCompatibilityReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppConfig.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInspection.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationReport.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppBackupRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstanceUpdatePolicy.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppIsolationComparison.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppRestoreResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppUpdateRecord.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningPlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppSigningSummary.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppStore.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppUpdater.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppCreatePlan.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppLaunchResult.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStatusSnapshot.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppStopResult.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppProcessManager.h"
#include "TessraCore/Foundation/JSONFields.h"
#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Host/DoctorCheck.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class PluginPaths;

/// The multi-app plug-in's facade over its data directory: configuration, scanning and
/// the application cache, instance look-up, inspection, the doctor, and the helpers the
/// instance operations share (copying bundles, version folders and the `Current` link).
/// It keeps no state beyond the store's files; every call is synchronous and may run
/// tools for up to 20 s, so callers keep it off the main thread. Any thread.
class MultiAppService final {
public:
    /// What the service asks of the scanner, the analyzers, the identity engine and the
    /// applet builder; `standard()` binds their own functions.
    struct Functions {
        std::function<std::optional<MultiAppApplication>(const FileUrl&, bool deep)> inspect;
        std::function<std::vector<MultiAppApplication>(const std::vector<FileUrl>&)> scan;
        std::function<MultiAppCompatibilityReport(const MultiAppApplication&)> analyze;
        std::function<MultiAppIsolationReport(const MultiAppApplication&, const MultiAppCompatibilityReport&)> preview;
        std::function<MultiAppIsolationReport(const MultiAppInstance&)> report;
        std::function<MultiAppSigningPlan(const MultiAppApplication&, const Uuid&, std::string_view)> signingPlan;
        std::function<MultiAppSigningSummary(const FileUrl&, std::string_view, const Uuid&, std::string_view,
                                             std::optional<std::string>, std::optional<MultiAppSigningPlan>,
                                             std::optional<FileUrl>)>
            apply;
        std::function<FileUrl(const MultiAppInstance&, const std::vector<std::string>&)> addApplet;
        std::function<void(const Uuid&)> removeApplet;
        /// Whether a process of the instance runs; `standard()` asks the process listing.
        /// Unbound, every instance counts as running, so no operation replaces or removes
        /// the files of an instance it could not look at.
        std::function<bool(const MultiAppInstance&)> isRunning;
        /// Told each named step of removal, restore, rollback, update and backup as it is
        /// done ("remove.savedRecord", …); crash tests stop the program there. May be unbound.
        std::function<void(std::string_view)> reachedStep;

        /// The subsystem's own functions, running tools from `paths`.
        [[nodiscard]] static Functions standard(const ToolPaths& paths = ToolPaths());
    };

    /// A service on `storageDirectory` (standardised; created with the store's folders,
    /// failures ignored). Never throws for the folders.
    explicit MultiAppService(const std::filesystem::path& storageDirectory);
    /// A service on `<data root>/PluginData/cn.tessra.plugin.multiapp`. The first such
    /// service of the program (the multi-app page's or the launcher's) starts the start-up
    /// repair of the directory on the worker pool.
    explicit MultiAppService(const PluginPaths& paths);
    /// For tests: other functions and tools.
    MultiAppService(const std::filesystem::path& storageDirectory, Functions functions, ToolPaths tools);

    [[nodiscard]] const std::filesystem::path& storageDirectory() const noexcept { return m_store.root(); }
    [[nodiscard]] MultiAppStore& store() noexcept { return m_store; }
    [[nodiscard]] const Functions& functions() const noexcept { return m_functions; }
    [[nodiscard]] const ToolPaths& tools() const noexcept { return m_tools; }

    // Configuration.
    [[nodiscard]] MultiAppConfig config() const;
    /// Throws the store's write error; the file then keeps its content.
    MultiAppConfig updateConfig(const std::function<void(MultiAppConfig&)>& change);

    // Scanning and the application cache.
    /// "/Applications", `~/Applications`, then the custom folders (tilde expanded); a
    /// folder whose standardised path came before is left out.
    [[nodiscard]] std::vector<FileUrl> scanDirectories() const;
    /// Scans (the default folders when none are given), merges given folders' results into
    /// the cache, saves and logs; returns the list in application order.
    std::vector<MultiAppApplication> scanApplications(const std::optional<std::vector<FileUrl>>& directories = std::nullopt);
    std::vector<MultiAppApplication> applications(bool ensureScanned);
    [[nodiscard]] std::vector<MultiAppApplication> cachedApplications() const;
    [[nodiscard]] std::optional<MultiAppDate> lastScanDate() const;

    // Instances.
    /// Every record, in instance order.
    [[nodiscard]] std::vector<MultiAppInstance> instances() const;
    /// Throws `MultiAppError` notFound "实例 <UUID>".
    [[nodiscard]] MultiAppInstance instance(const Uuid& id) const;

    // Applications.
    [[nodiscard]] std::optional<MultiAppApplication> resolveApplication(std::string_view target);
    [[nodiscard]] MultiAppInspection inspection(const MultiAppApplication& application) const noexcept;
    /// Throws `MultiAppError` notFound with the target.
    [[nodiscard]] MultiAppInspection inspection(std::string_view target);
    [[nodiscard]] MultiAppIsolationReport isolationReport(const Uuid& instanceID) const;
    [[nodiscard]] static const std::vector<MultiAppAdapter>& adapters() noexcept;
    [[nodiscard]] std::vector<DoctorCheck> doctor() const;

    // Orders.
    /// Application order: name in natural order, then bundle identifier.
    static void sortApplicationsInPlace(std::vector<MultiAppApplication>& applications);
    /// Instance order: name in natural order, then creation time, earlier first.
    static void sortInstancesInPlace(std::vector<MultiAppInstance>& instances);

    // Shared helpers.
    /// `Contents/Info.plist` of `bundle` when it is a dictionary (dates, data and UIDs read as null).
    [[nodiscard]] static std::optional<Json> readInfoPlist(const std::filesystem::path& bundle);
    [[nodiscard]] static bool containerExists(std::string_view bundleIdentifier);
    /// `~/Library/Containers/<id>/Data/Library/Application Support/Tessra/<first 8 digits of the UUID>`.
    [[nodiscard]] static std::filesystem::path containerDataDirectory(std::string_view bundleIdentifier, const Uuid& instanceID);
    /// A folder name for a version and build that can stand as one path component, at
    /// most 100 bytes: a longer one is cut at a UTF-8 boundary and ends with "-" and the
    /// first 8 hex digits of the SHA-256 of the version and build ("<version>-<build>").
    [[nodiscard]] static std::string versionDirectoryName(std::string_view version, std::string_view build);
    /// Copies a bundle with `ditto` (modes, times and links kept), else in-process after
    /// clearing what the tool left. Throws `std::filesystem::filesystem_error`.
    void copyApplication(const std::filesystem::path& source, const std::filesystem::path& destination) const;

    // The `Current` link and version folders of a clone.
    [[nodiscard]] static std::optional<std::filesystem::path> currentVersionDirectory(const std::filesystem::path& instanceDirectory) noexcept;
    /// Points `Current` at `versionFolder` so that it never names a half-made target.
    /// Throws `std::filesystem::filesystem_error` of the failed step.
    static void switchCurrent(const std::filesystem::path& versionFolder, const std::filesystem::path& instanceDirectory);
    /// The folders of `Versions`, newest modification first; hidden entries, links and files left out.
    [[nodiscard]] static std::vector<std::filesystem::path> versionDirectories(const MultiAppInstance& instance) noexcept;
    /// Removes all but the `keep` (at least 2) newest folders, never the one `Current`
    /// names, the one that carries the record's version and the newest complete one older
    /// than that (the rollback point).
    static void pruneVersions(const MultiAppInstance& instance, int keep) noexcept;
    /// Whether `bundle`'s Info.plist gives exactly this version and build (no build: "").
    [[nodiscard]] static bool carriesVersion(const std::filesystem::path& bundle, const std::string& version,
                                             const std::string& build) noexcept;
    /// Whether a version folder holds the instance's bundle with a short version and its
    /// main executable: the only kind that rollback and `Current` ever choose.
    [[nodiscard]] static bool isCompleteVersionFolder(const MultiAppInstance& instance,
                                                      const std::filesystem::path& folder) noexcept;
    /// The newest complete version folder whose bundle carries the version and build.
    [[nodiscard]] static std::optional<std::filesystem::path> versionFolderCarrying(const MultiAppInstance& instance,
                                                                                    const std::string& version,
                                                                                    const std::string& build) noexcept;

    // Updates of clones (`MultiAppUpdater`).
    [[nodiscard]] std::vector<MultiAppUpdateDetection> checkUpdates() noexcept;
    [[nodiscard]] MultiAppUpdatePlan updatePlan(std::string_view target);
    [[nodiscard]] MultiAppUpdatePlanItem updatePlanItem(const MultiAppInstance& instance, const MultiAppApplication& source);
    MultiAppUpdateRecord applyUpdate(const Uuid& instanceID, bool dryRun, std::string_view source);
    MultiAppInstance rebundleInstance(const Uuid& id);
    /// The updater over this service, with its process check and backup.
    [[nodiscard]] MultiAppUpdater updater();

    // Instance creation, processes and Launchpad applets.
    /// A path as the service compares it: absolute, "." and ".." resolved, no final "/".
    [[nodiscard]] static std::filesystem::path standardizedPath(const std::filesystem::path& path);
    /// The instance's own folder: a real directory, not a link, named by the instance's UUID.
    /// The operations that remove or repair files touch no other.
    [[nodiscard]] static bool isOwnInstanceDirectory(const std::filesystem::path& directory, const Uuid& id) noexcept;
    /// Plans an instance without touching anything; `engine` absent means the recommended
    /// one. Throws `MultiAppError` incompatible for a refused engine.
    [[nodiscard]] MultiAppCreatePlan createPlan(const MultiAppApplication& application, std::string_view name,
                                                std::optional<MultiAppEngine> engine,
                                                const std::optional<std::filesystem::path>& destination,
                                                const Uuid& instanceID);
    /// As above for the application `target` names; throws notFound with the target.
    [[nodiscard]] MultiAppCreatePlan createPlan(std::string_view target, std::string_view name,
                                                std::optional<MultiAppEngine> engine,
                                                const std::optional<std::filesystem::path>& destination,
                                                const Uuid& instanceID);
    /// Makes and records the planned instance; throws `MultiAppError`, leaving nothing it made.
    MultiAppInstance createInstance(const MultiAppCreatePlan& plan, const std::optional<std::filesystem::path>& iconSource);
    /// Plans with a new UUID and creates in one call.
    MultiAppInstance createInstance(std::string_view target, std::string_view name, std::optional<MultiAppEngine> engine,
                                    const std::optional<std::filesystem::path>& destination,
                                    const std::optional<std::filesystem::path>& iconSource);
    /// `Metadata/InstanceIcon.icns` from a picture; nothing when none can be made. Never throws.
    [[nodiscard]] std::optional<FileUrl> installInstanceIcon(const std::optional<std::filesystem::path>& source,
                                                             const std::filesystem::path& instanceDirectory) const noexcept;
    [[nodiscard]] MultiAppProcessManager processManager() const;
    MultiAppLaunchResult launchInstance(const Uuid& id, const std::vector<std::string>& arguments, bool dryRun);
    MultiAppStopResult stopInstance(const Uuid& id);
    /// Whether a process of the instance runs, by `Functions::isRunning`: the one answer
    /// launch, status, backups, removal and updates share (unbound, true).
    [[nodiscard]] bool isRunning(const MultiAppInstance& instance) const;
    [[nodiscard]] MultiAppStatusSnapshot status();
    /// A Launchpad applet in `~/Applications` that starts the instance.
    FileUrl addToLaunchpad(const Uuid& instanceID);
    void removeFromLaunchpad(const Uuid& instanceID);
    [[nodiscard]] const MultiAppStore& store() const noexcept { return m_store; }

    // Backups, restore, rollback and the update policy (`MultiAppBackups`).
    MultiAppBackupRecord backup(const MultiAppInstance& instance, const std::optional<std::filesystem::path>& destination,
                                bool includeData);
    MultiAppBackupRecord backupInstance(const Uuid& instanceID, const std::optional<std::filesystem::path>& destination,
                                        bool includeData);
    [[nodiscard]] std::vector<MultiAppBackupRecord> backups(const std::optional<Uuid>& instanceID = std::nullopt) const;
    MultiAppRestoreResult restoreBackup(const Uuid& backupID, bool restoreData, bool dryRun);
    MultiAppUpdateRecord rollbackInstance(const Uuid& instanceID);
    void setUpdatePolicy(MultiAppInstanceUpdatePolicy policy, const std::optional<Uuid>& instanceID = std::nullopt);

    // Maintenance and histories (`MultiAppInstanceMaintenance`).
    [[nodiscard]] std::vector<MultiAppInstance> instances(const MultiAppApplication& application) const;
    MultiAppInstance renameInstance(const Uuid& id, std::string_view newName);
    void removeInstance(const Uuid& id, bool backupFirst, bool keepData);
    [[nodiscard]] std::filesystem::path instancePath(const Uuid& id) const;
    [[nodiscard]] MultiAppIsolationComparison compareIsolation(const Uuid& firstID, const Uuid& secondID) const;
    [[nodiscard]] std::vector<MultiAppTaskRecord> tasks() const;
    [[nodiscard]] std::vector<MultiAppUpdateRecord> updateHistory(const std::optional<Uuid>& instanceID = std::nullopt) const;

    // Crash safety (`MultiAppRepair`).
    /// Takes the instance's lock (throws as `MultiAppInstanceLock` does), then settles
    /// what an interrupted operation left of that instance: its removal or restore
    /// journal, a `Current` that disagrees with the record, a transitional update state.
    [[nodiscard]] MultiAppInstanceLock lockInstance(const Uuid& id);
    /// Tells the step hook that `step` is done.
    void reached(std::string_view step) const;

private:
    MultiAppStore m_store;
    Functions m_functions;
    ToolPaths m_tools;
};

} // namespace tessra
