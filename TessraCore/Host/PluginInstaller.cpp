#include "TessraCore/Host/PluginInstaller.h"

#include "TessraCore/Foundation/ActiveVersionPointer.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/PathError.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Foundation/UnicodeText.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Host/PreparedPackage.h"
#include "TessraCore/Package/CodeSignatureVerifier.h"
#include "TessraCore/Package/Hashing.h"
#include "TessraCore/Package/ManifestValidator.h"
#include "TessraCore/Package/PackageExtractor.h"
#include "TessraCore/Package/ZipArchive.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kManifestFileName = "manifest.json";
constexpr std::string_view kLocalizationsFolderName = "localizations";

TimePoint now()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void report(const InstallProgressHandler& progress, InstallPhase phase, std::string message)
{
    if (progress)
        progress(InstallProgress{phase, std::move(message)});
}

[[noreturn]] void reject(std::string message)
{
    throw TessraError::packageRejected(std::move(message));
}

std::string currentErrorDescription()
{
    return describe(std::current_exception());
}

std::vector<std::string> sortedGrants(const PermissionManager& permissions, std::string_view pluginID)
{
    const std::set<std::string> granted = permissions.grantedCapabilities(pluginID);
    return {granted.begin(), granted.end()};
}

/// Compares the package file's digest with the catalog's as exact text.
void verifyPackageDigest(const PreparedPackage& package)
{
    if (package.expectedSHA256 && Hashing::sha256HexOfFile(package.packageURL) != *package.expectedSHA256)
        throw TessraError::verificationFailed("插件包 SHA-256 不匹配");
}

/// The standard text of a folder's path, without a trailing separator.
std::string standardPathText(const fs::path& path)
{
    std::string text = path.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool isExecutable(const fs::file_status& status)
{
    constexpr fs::perms anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExecute) != fs::perms::none;
}

bool isLibraryName(const fs::path& file)
{
    const std::string extension = lowercased(file.extension().string());
    return extension == ".dylib" || extension == ".so";
}

/// Refuses application bundles, and executables other than declared libraries and the
/// declared entry point, anywhere below the staging folder. A walk that fails throws its
/// file error: a tree that cannot be seen is never passed.
void checkExecutables(const fs::path& folder, const PluginManifest& manifest)
{
    std::set<std::string, std::less<>> allowed;
    for (const PluginArtifact& artifact : manifest.artifacts)
        allowed.insert(lowercased(artifact.path));
    std::optional<std::string> entryPoint;
    if (manifest.runtime.entrypoint) {
        entryPoint = lowercased(*manifest.runtime.entrypoint);
        allowed.insert(*entryPoint);
    }

    const std::size_t rootLength = standardPathText(folder).size();
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = item.status();
        if (fs::is_directory(status)) {
            if (lowercased(item.path().extension().string()) == ".app")
                reject("插件包不允许包含 .app：" + item.path().filename().string());
            continue;
        }
        if (!fs::is_regular_file(status) || !isExecutable(status))
            continue;
        const std::string relative = lowercased(standardPathText(item.path()).substr(rootLength + 1));
        if (!allowed.contains(relative))
            reject("插件包含未声明的可执行文件：" + relative);
        if (!isLibraryName(item.path()) && relative != entryPoint)
            reject("不支持的可执行文件类型：" + relative);
    }
}

/// The manifest file directly in an installed version folder, found as a
/// case-insensitive disk would find it: the exact name first, else any letter case.
fs::path manifestFile(const fs::path& versionFolder)
{
    const fs::path exact = versionFolder / kManifestFileName;
    std::error_code error;
    if (fs::exists(exact, error))
        return exact;
    for (fs::directory_iterator it(versionFolder, error), end; !error && it != end; it.increment(error)) {
        if (lowercased(it->path().filename().string()) == kManifestFileName && it->is_regular_file(error))
            return it->path();
    }
    return exact;
}

/// Removes the staging folder when the operation leaves, whatever way it leaves.
class StagingFolder final {
public:
    explicit StagingFolder(const InstallFolders& folders) : m_folders(folders), m_path(folders.newStagingFolder()) {}
    ~StagingFolder() { remove(); }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    [[nodiscard]] const fs::path& path() const noexcept { return m_path; }
    void remove() const noexcept { m_folders.removeStagingFolder(m_path); }

private:
    const InstallFolders& m_folders;
    const fs::path m_path;
};

} // namespace

/// A package unpacked into its staging folder, with the manifest it really holds.
struct PluginInstaller::StagedPackage {
    PluginManifest manifest;
    fs::path directory;
    PackageExtractor::ExtractedFiles files;
};

/// What a commit did: the record it stored, and whether an older copy of the same
/// version waits aside until the new one is final.
struct PluginInstaller::Commit {
    PluginInstallation record;
    bool movedAside = false;
};

PluginInstaller::PluginInstaller(PluginPaths paths, PluginRegistry& registry, PermissionManager& permissions,
                                 PluginRuntimeManager& runtime, LoggingCenter& logging, const BuiltinCatalog& builtins,
                                 HostEnvironment host, SealAnchors anchors, ToolRunner runner, StepHooks hooks)
    : m_paths(std::move(paths))
    , m_registry(registry)
    , m_permissions(permissions)
    , m_runtime(runtime)
    , m_logging(logging)
    , m_builtins(builtins)
    , m_host(std::move(host))
    , m_anchors(std::move(anchors))
    , m_runner(std::move(runner))
    , m_folders(m_paths)
    , m_hooks(std::move(hooks))
{
}

PluginInstallation PluginInstaller::install(const PreparedPackage& package, bool confirmPermissions,
                                            const InstallProgressHandler& progress)
{
    refuseBuiltinID(package.manifest.id);
    report(progress, InstallPhase::validating, "校验插件清单");
    ManifestValidator::validate(package.manifest);
    ManifestValidator::checkCompatibility(package.manifest, m_host);
    if (package.expectedSHA256)
        report(progress, InstallPhase::verifying, "校验 SHA-256");
    verifyPackageDigest(package);

    const StagingFolder staging(m_folders);
    const StagedPackage staged = stage(package, staging.path(), progress);
    const PluginManifest& manifest = staged.manifest;

    report(progress, InstallPhase::checkingPermissions, "检查权限");
    settleCapabilities(manifest, {}, confirmPermissions);

    const std::optional<PluginInstallation> existing = m_registry.plugin(manifest.id);
    if (existing && existing->activeVersion == manifest.version
        && fs::exists(m_paths.versionDirectory(existing->id(), existing->activeVersion)))
        throw TessraError::alreadyInstalled(manifest.id);

    const Commit committed = commit(staged, package.source, existing,
                                    existing ? std::optional(existing->activeVersion) : std::nullopt);
    if (committed.movedAside)
        m_folders.discardAside(manifest.id, manifest.version);

    report(progress, InstallPhase::registering, "写入插件注册表");
    report(progress, InstallPhase::activating, "加载插件");
    activateAfterInstall(committed.record, progress);
    m_logging.log(LogLevel::info, "插件已安装：" + manifest.name + " " + manifest.version, manifest.id);
    report(progress, InstallPhase::completed, "安装完成");
    return registeredOr(committed.record);
}

PluginInstallation PluginInstaller::update(const PreparedPackage& package, bool confirmPermissions,
                                           const InstallProgressHandler& progress)
{
    refuseBuiltinID(package.manifest.id);
    const PluginInstallation current = requireRecord(package.manifest.id);
    report(progress, InstallPhase::validating, "校验更新版本");
    ManifestValidator::validate(package.manifest);
    ManifestValidator::checkCompatibility(package.manifest, m_host);

    const auto currentVersion = SemVer::parse(current.activeVersion);
    const auto newVersion = SemVer::parse(package.manifest.version);
    if (currentVersion && newVersion && !(*currentVersion < *newVersion))
        throw TessraError::operationFailed(package.manifest.version + " 不是高于当前版本 " + current.activeVersion
                                           + " 的更新");
    verifyPackageDigest(package);

    const StagingFolder staging(m_folders);
    const StagedPackage staged = stage(package, staging.path(), progress);
    const PluginManifest& manifest = staged.manifest;

    const auto added = PermissionManager::addedPermissions(current.manifest.permissionIDs(), manifest.permissionIDs());
    report(progress, InstallPhase::checkingPermissions, "检查权限变化");
    settleCapabilities(manifest, added, confirmPermissions);

    m_runtime.deactivate(current, m_paths);
    Commit committed;
    try {
        committed = commit(staged, package.source, current, current.activeVersion);
    } catch (...) {
        staging.remove();
        restore(current, currentErrorDescription());
        throw;
    }

    report(progress, InstallPhase::activating, "加载新版本");
    try {
        m_runtime.activate(committed.record, m_paths, m_host);
        if (!m_runtime.healthCheck(committed.record, m_paths))
            throw TessraError::runtimeUnavailable("新版本健康检查失败");
    } catch (...) {
        const std::string description = currentErrorDescription();
        m_logging.log(LogLevel::error, "更新失败，回滚到 " + current.activeVersion + "：" + description, manifest.id);
        restore(current, description);
        m_folders.removeVersion(manifest.id, manifest.version);
        throw TessraError::operationFailed("更新失败，已回滚到 " + current.activeVersion + "：" + description);
    }

    if (committed.movedAside)
        m_folders.discardAside(manifest.id, manifest.version);
    // A disabled plug-in is loaded only to prove the new version runs.
    if (!committed.record.enabled)
        m_runtime.deactivate(committed.record, m_paths);
    m_logging.log(LogLevel::info, "插件已更新：" + manifest.name + " " + current.activeVersion + " → " + manifest.version,
                  manifest.id);
    report(progress, InstallPhase::completed, "更新完成");
    return registeredOr(committed.record);
}

PluginInstaller::StagedPackage PluginInstaller::stage(const PreparedPackage& package, const fs::path& directory,
                                                      const InstallProgressHandler& progress) const
{
    report(progress, InstallPhase::extracting, "安全检查并解包");
    const std::vector<ZipEntry> entries = ZipArchive::readEntries(package.packageURL);
    ZipArchive::validate(entries);

    StagedPackage staged;
    staged.directory = directory;
    staged.files = PackageExtractor::extract(package.packageURL, entries, directory, m_runner);

    // The names are compared without letter case, as on the platform's disks; the files
    // are opened by the names they really have.
    const auto manifestName = staged.files.find(kManifestFileName);
    const fs::path manifestPath =
        directory / (manifestName != staged.files.end() ? manifestName->second : std::string(kManifestFileName));
    staged.manifest = JSONCoding::read<PluginManifest>(manifestPath);
    ManifestValidator::validate(staged.manifest);

    if (staged.manifest.id != package.manifest.id)
        reject("包内插件 id 与仓库元数据不一致");
    if (staged.manifest.version != package.manifest.version)
        reject("包内版本与仓库元数据不一致");
    // What the user saw before agreeing is what gets installed, under no other name.
    if (package.confirmedName && staged.manifest.name != *package.confirmedName)
        reject("包内插件名称与确认安装的名称不一致");
    checkArtifacts(staged, package);
    checkExecutables(directory, staged.manifest);
    return staged;
}

void PluginInstaller::checkArtifacts(const StagedPackage& staged, const PreparedPackage& package) const
{
    const PluginRuntimeType runtime = staged.manifest.runtime.type;
    const bool requiresSeal = package.trust == RepositoryTrust::official
        && (runtime == PluginRuntimeType::dynamicLibrary || runtime == PluginRuntimeType::xpcService);
    for (const PluginArtifact& artifact : staged.manifest.artifacts) {
        const auto found = staged.files.find(lowercased(artifact.path));
        if (found == staged.files.end())
            reject("缺少制品：" + artifact.path);
        const fs::path file = staged.directory / found->second;
        if (Hashing::sha256HexOfFile(file) != artifact.sha256)
            throw TessraError::verificationFailed("制品哈希不匹配：" + artifact.path);
        if (requiresSeal)
            CodeSignatureVerifier::requireValid(file, std::nullopt, m_anchors);
    }
    if (requiresSeal)
        checkEntryPointSeal(staged);
}

void PluginInstaller::checkEntryPointSeal(const StagedPackage& staged) const
{
    // The entry point is what the runtime loads: left out of the artifacts, it must
    // not escape the seal check.
    const std::optional<std::string>& entryPoint = staged.manifest.runtime.entrypoint;
    if (!entryPoint)
        return;
    const std::string key = lowercased(*entryPoint);
    const auto& artifacts = staged.manifest.artifacts;
    if (std::any_of(artifacts.begin(), artifacts.end(),
                    [&](const PluginArtifact& artifact) { return lowercased(artifact.path) == key; }))
        return;
    // A file by the name it really has; a bundle folder as written.
    const auto found = staged.files.find(key);
    CodeSignatureVerifier::requireValid(staged.directory / (found != staged.files.end() ? found->second : *entryPoint),
                                        std::nullopt, m_anchors);
}

void PluginInstaller::settleCapabilities(const PluginManifest& manifest, const std::vector<std::string>& added,
                                         bool confirmPermissions)
{
    m_permissions.grantLowRisk(manifest);
    std::vector<std::string> required;
    for (const PluginPermissionDeclaration& pending : m_permissions.pendingPermissions(manifest))
        required.push_back(pending.id);
    for (const std::string& id : added) {
        if (std::find(required.begin(), required.end(), id) == required.end())
            required.push_back(id);
    }
    if (required.empty())
        return;
    if (!confirmPermissions)
        throw TessraError::permissionDenied(std::move(required));
    m_permissions.grant(required, manifest.id);
}

PluginInstaller::Commit PluginInstaller::commit(const StagedPackage& staged, const PluginSource& source,
                                                const std::optional<PluginInstallation>& existing,
                                                const std::optional<std::string>& versionToKeep)
{
    const PluginManifest& manifest = staged.manifest;
    Commit result;
    try {
        result.movedAside = m_folders.moveVersionAside(manifest.id, manifest.version);
        if (result.movedAside)
            reachedCommitStep(CommitStep::movedAside);
        m_folders.moveIntoVersion(staged.directory, manifest.id, manifest.version);
    } catch (...) {
        if (result.movedAside)
            m_folders.restoreAside(manifest.id, manifest.version);
        throw;
    }
    reachedCommitStep(CommitStep::movedIn);

    const fs::path versionFolder = m_paths.versionDirectory(manifest.id, manifest.version);
    PluginLocalizationStore::shared().registerDirectory(versionFolder / kLocalizationsFolderName, manifest.id);

    const std::optional<std::string> previousVersion = versionToKeep && *versionToKeep != manifest.version
        ? versionToKeep
        : (existing ? existing->previousVersion : std::nullopt);
    writeActivePointer(manifest.id, manifest.version, previousVersion);
    reachedCommitStep(CommitStep::wroteActivePointer);

    result.record = committedRecord(manifest, source, existing, previousVersion);
    m_registry.upsert(result.record, true);
    reachedCommitStep(CommitStep::savedRegistry);
    return result;
}

PluginInstallation PluginInstaller::committedRecord(const PluginManifest& manifest, const PluginSource& source,
                                                    const std::optional<PluginInstallation>& existing,
                                                    const std::optional<std::string>& previousVersion) const
{
    PluginInstallation record;
    if (existing) {
        record = *existing;
    } else {
        record.enabled = true;
        record.installedAt = now();
        record.installedVersions = {manifest.version};
    }
    record.manifest = manifest;
    record.source = source;
    record.activeVersion = manifest.version;
    record.previousVersion = previousVersion;
    auto& versions = record.installedVersions;
    if (std::find(versions.begin(), versions.end(), manifest.version) == versions.end())
        versions.push_back(manifest.version);
    std::sort(versions.begin(), versions.end());
    record.grantedPermissions = sortedGrants(m_permissions, manifest.id);
    if (manifest.update)
        record.updatePolicy = manifest.update->policy;
    else if (!existing)
        record.updatePolicy = UpdatePolicy::prompt;
    record.updateChannel = manifest.update ? manifest.update->channel : UpdateChannel::stable;
    record.lastError.reset();
    record.updatedAt = now();
    return record;
}

void PluginInstaller::activateAfterInstall(const PluginInstallation& committed, const InstallProgressHandler& progress)
{
    if (!committed.enabled)
        return;
    try {
        m_runtime.activate(committed, m_paths, m_host);
        if (!m_runtime.healthCheck(committed, m_paths))
            throw TessraError::runtimeUnavailable("安装后健康检查失败");
    } catch (...) {
        const std::string description = currentErrorDescription();
        recordLoadFailure(committed.id(), description);
        m_logging.log(LogLevel::error, "安装后加载失败：" + description, committed.id());
        report(progress, InstallPhase::failed, description);
        throw;
    }
}

void PluginInstaller::restore(const PluginInstallation& record, const std::string& message)
{
    m_runtime.deactivate(record, m_paths);
    writeActivePointer(record.id(), record.activeVersion, record.previousVersion);
    PluginInstallation restored = record;
    restored.lastError = message;
    restored.updatedAt = now();
    restored.grantedPermissions = sortedGrants(m_permissions, record.id());
    m_registry.upsert(restored, true);
    replaceLocalizations(restored);
    if (!restored.enabled)
        return;
    try {
        m_runtime.activate(restored, m_paths, m_host);
    } catch (const std::exception&) {
        // The restored record keeps the update's failure as its last error.
    }
}

void PluginInstaller::recordLoadFailure(const std::string& pluginID, const std::string& description)
{
    m_registry.mutate(pluginID, true, [&](PluginInstallation& record) {
        record.enabled = false;
        record.lastError = description;
    });
}

void PluginInstaller::writeActivePointer(const std::string& pluginID, const std::string& activeVersion,
                                         const std::optional<std::string>& previousVersion) const noexcept
{
    try {
        JSONCoding::write(ActiveVersionPointer{activeVersion, previousVersion, now()}, m_paths.activeFile(pluginID));
    } catch (const std::exception&) {
        // The registry, not the pointer, decides which version runs.
    }
}

void PluginInstaller::replaceLocalizations(const PluginInstallation& record) const noexcept
{
    // Built-ins take their texts from the program's resources.
    if (record.source.kind() == PluginSource::Kind::builtin)
        return;
    auto& store = PluginLocalizationStore::shared();
    store.removeEntries(record.id());
    try {
        store.registerDirectory(m_paths.versionDirectory(record.id(), record.activeVersion) / kLocalizationsFolderName,
                                record.id());
    } catch (const std::exception&) {
        // A version that is no path component has no tables.
    }
}

void PluginInstaller::refuseBuiltinID(const std::string& pluginID) const
{
    // An installed package under a built-in's id would run with the built-in's grants.
    if (m_builtins.descriptor(pluginID))
        throw TessraError::alreadyInstalled(pluginID);
}

PluginInstallation PluginInstaller::registeredOr(const PluginInstallation& record) const
{
    return m_registry.plugin(record.id()).value_or(record);
}

PluginInstallation PluginInstaller::requireRecord(std::string_view pluginID) const
{
    auto record = m_registry.plugin(pluginID);
    if (!record)
        throw TessraError::notInstalled(std::string(pluginID));
    return std::move(*record);
}

void PluginInstaller::reachedCommitStep(CommitStep step) const
{
    if (m_hooks.commit)
        m_hooks.commit(step);
}

void PluginInstaller::reachedUninstallStep(UninstallStep step) const
{
    if (m_hooks.uninstall)
        m_hooks.uninstall(step);
}

void PluginInstaller::enable(std::string_view pluginID)
{
    const PluginInstallation record = requireRecord(pluginID);
    std::vector<std::string> pending;
    for (const PluginPermissionDeclaration& declaration : m_permissions.pendingPermissions(record.manifest))
        pending.push_back(declaration.id);
    if (!pending.empty())
        throw TessraError::permissionDenied(std::move(pending));
    m_runtime.activate(record, m_paths, m_host);
    if (!m_runtime.healthCheck(record, m_paths))
        throw TessraError::runtimeUnavailable("插件健康检查失败");
    m_registry.mutate(pluginID, true, [](PluginInstallation& stored) {
        stored.enabled = true;
        stored.lastError.reset();
    });
    // The host's log holds every plug-in's lines: each names its plug-in.
    m_logging.log(LogLevel::info, "插件已启用：" + record.name(), record.id());
}

void PluginInstaller::disable(std::string_view pluginID) noexcept
{
    const auto record = m_registry.plugin(pluginID);
    if (!record || record->source.kind() == PluginSource::Kind::builtin)
        return;
    m_runtime.deactivate(*record, m_paths);
    m_registry.mutate(pluginID, true, [](PluginInstallation& stored) { stored.enabled = false; });
    m_logging.log(LogLevel::info, "插件已禁用：" + record->name(), record->id());
}

PluginInstallation PluginInstaller::rollback(std::string_view pluginID)
{
    const PluginInstallation record = requireRecord(pluginID);
    if (!record.previousVersion)
        throw TessraError::operationFailed("没有可回滚的上一版本");
    const std::string& previous = *record.previousVersion;
    // The registry file is outside input too: its version becomes a path component.
    if (!isSafePathComponent(previous))
        throw PathError(previous);
    const fs::path previousFolder = m_paths.versionDirectory(record.id(), previous);
    if (!isDirectChild(m_paths.pluginDirectory(record.id()), previousFolder) || !fs::is_directory(previousFolder))
        throw TessraError::operationFailed("上一版本文件已不存在：" + previous);
    auto manifest = JSONCoding::read<PluginManifest>(manifestFile(previousFolder));

    m_runtime.deactivate(record, m_paths);
    writeActivePointer(record.id(), previous, std::nullopt);
    PluginInstallation rolledBack = record;
    rolledBack.manifest = std::move(manifest);
    rolledBack.activeVersion = previous;
    rolledBack.previousVersion.reset();
    rolledBack.lastError.reset();
    rolledBack.updatedAt = now();
    m_registry.upsert(rolledBack, true);
    replaceLocalizations(rolledBack);

    if (rolledBack.enabled) {
        try {
            m_runtime.activate(rolledBack, m_paths, m_host);
        } catch (...) {
            recordLoadFailure(rolledBack.id(), currentErrorDescription());
            throw;
        }
    }
    m_logging.log(LogLevel::info, "已回滚到 " + previous + "：" + rolledBack.name(), rolledBack.id());
    return registeredOr(rolledBack);
}

void PluginInstaller::uninstall(std::string_view pluginID, bool purgeData)
{
    const PluginInstallation record = requireRecord(pluginID);
    m_runtime.deactivate(record, m_paths);
    reachedUninstallStep(UninstallStep::unloaded);

    // Until the registry file no longer holds the record, every folder must be one
    // rename away from where it stood: the next start puts it back after a crash.
    std::optional<fs::path> pluginAside;
    std::optional<fs::path> dataAside;
    try {
        pluginAside = m_folders.movePluginFolderAside(record.id());
        if (pluginAside)
            reachedUninstallStep(UninstallStep::movedPluginFolderAside);
        if (purgeData)
            dataAside = m_folders.moveDataFolderAside(record.id());
        if (dataAside)
            reachedUninstallStep(UninstallStep::movedDataFolderAside);
        m_registry.removeDurably(record.id());
    } catch (...) {
        undoUninstall(record, pluginAside, dataAside);
        throw;
    }
    reachedUninstallStep(UninstallStep::savedRegistry);

    if (pluginAside) {
        m_folders.removeUninstallAside(*pluginAside);
        reachedUninstallStep(UninstallStep::removedPluginFolder);
    }
    if (dataAside)
        m_folders.removeUninstallAside(*dataAside);
    m_logging.log(LogLevel::info,
                  std::string("插件已卸载") + (purgeData ? "，并删除用户数据" : "，保留用户数据") + "：" + record.name(),
                  record.id());
}

void PluginInstaller::undoUninstall(const PluginInstallation& record, const std::optional<fs::path>& pluginAside,
                                    const std::optional<fs::path>& dataAside) noexcept
{
    for (const auto& aside : {dataAside, pluginAside}) {
        if (aside)
            m_folders.putBackUninstallAside(*aside);
    }
    if (!record.enabled)
        return;
    try {
        m_runtime.activate(record, m_paths, m_host);
    } catch (const std::exception&) {
        // The record stays as it was; the next start loads it again.
    }
}

PluginFolderListing PluginInstaller::recoverInterruptedChanges() const noexcept
{
    m_folders.recoverUninstallAsides([this](std::string_view pluginID) { return m_registry.isInstalled(pluginID); });
    // Listed once the uninstalls are mended, which rename folders in `Plugins/` itself.
    PluginFolderListing listing = PluginFolderListing::read(m_paths.pluginsDirectory());
    m_folders.recoverAsideCopies(listing);
    return listing;
}

void PluginInstaller::registerInstalledLocalizations() noexcept
{
    auto& store = PluginLocalizationStore::shared();
    for (const PluginInstallation& record : m_registry.all()) {
        if (record.source.kind() == PluginSource::Kind::builtin)
            continue;
        try {
            store.registerDirectory(
                m_paths.versionDirectory(record.id(), record.activeVersion) / kLocalizationsFolderName, record.id());
        } catch (const std::exception&) {
            // A record whose id or version is no path component has no tables to read.
        }
    }
}

void PluginInstaller::registerBuiltins() noexcept
{
    const auto descriptors = m_builtins.allDescriptors();
    std::set<std::string, std::less<>> builtinIDs;
    for (const auto& descriptor : descriptors)
        builtinIDs.insert(descriptor.manifest.id);

    for (const PluginInstallation& record : m_registry.all()) {
        if (record.source.kind() == PluginSource::Kind::builtin && !builtinIDs.contains(record.id()))
            m_registry.remove(record.id());
    }

    for (const auto& descriptor : descriptors) {
        const PluginManifest& manifest = descriptor.manifest;
        const auto existing = m_registry.plugin(manifest.id);
        m_permissions.grantLowRisk(manifest);
        PluginInstallation record;
        if (existing) {
            record = *existing;
        } else {
            record.installedAt = now();
            record.updatedAt = record.installedAt;
            record.installedVersions = {manifest.version};
            record.updatePolicy = UpdatePolicy::prompt;
            record.updateChannel = UpdateChannel::stable;
        }
        record.manifest = manifest;
        record.source = PluginSource::builtin();
        record.enabled = true;
        record.activeVersion = manifest.version;
        if (std::find(record.installedVersions.begin(), record.installedVersions.end(), manifest.version)
            == record.installedVersions.end())
            record.installedVersions.push_back(manifest.version);
        record.grantedPermissions = sortedGrants(m_permissions, manifest.id);
        m_registry.upsert(record, false);
        try {
            m_runtime.activate(record, m_paths, m_host);
        } catch (const std::exception&) {
            // The start-up load records the failures of enabled plug-ins left inactive.
        }
    }
}

} // namespace tessra
