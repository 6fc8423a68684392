#include "TessraBuiltins/MultiApp/Service/MultiAppBackups.h"

#include "Platform/NoReplaceRename.h"
#include "Platform/SystemLog.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/JSONCoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;
using MultiAppEntries::removeEntry;

constexpr int kSuffixAttempts = 64;
constexpr std::size_t kSuffixLength = 4;
constexpr std::array kContentEntries{"Versions", "Metadata", "Config"};
constexpr const char* kDataEntry = "Data";

/// The entries a backup copies and a restore puts back, in their order.
std::vector<std::string> contentEntries(bool withData)
{
    std::vector<std::string> entries(kContentEntries.begin(), kContentEntries.end());
    if (withData)
        entries.emplace_back(kDataEntry);
    return entries;
}

/// The bundle's file name that every version folder holds ("Foo.app").
fs::path bundleName(const MultiAppInstance& instance)
{
    return MultiAppService::standardizedPath(instance.applicationPath.path).filename();
}

/// "yyyyMMdd-HHmmss" in the local time zone, digits whatever the locale.
std::string localStamp(TimePoint time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r alone keeps the zone it first read; the stamp follows the current one.
    ::tzset();
    ::localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

/// A failure of a backup or a restore as the user sees it: our own errors unchanged,
/// any other as backupFailed with its text.
[[noreturn]] void rethrowAsBackupFailure()
{
    try {
        throw;
    } catch (const MultiAppError&) {
        throw;
    } catch (const std::exception& error) {
        throw MultiAppError::backupFailed(error.what());
    }
}

std::optional<std::string> stringValue(const Json& info, const char* key)
{
    const auto it = info.find(key);
    if (it == info.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void moveNoReplace(const MultiAppService& service, const fs::path& from, const fs::path& to)
{
    try {
        renameNoReplace(from, to);
    } catch (const fs::filesystem_error& error) {
        if (error.code() != std::errc::cross_device_link)
            throw;
        // The instance lives on another file system than the data directory.
        if (entryExists(to))
            throw fs::filesystem_error("move", from, to, std::make_error_code(std::errc::file_exists));
        service.copyApplication(from, to);
        removeEntry(from);
    }
}

/// A fresh hidden name beside `entry` for its old content while a restore replaces it.
fs::path freshAsideName(const fs::path& folder, const std::string& entry)
{
    for (;;) {
        const fs::path aside = folder / ("." + entry + ".replaced-" + Uuid::random().text());
        if (!entryExists(aside))
            return aside;
    }
}

/// A save time the record cannot already carry, so that finding it there later proves
/// the restore's save happened.
MultiAppDate restoreSaveTime(TimePoint now, const MultiAppInstance& instance)
{
    const MultiAppDate taken(now);
    const TimePoint after = instance.updatedAt.time() + std::chrono::seconds{1};
    return taken > instance.updatedAt ? taken : MultiAppDate(after);
}

} // namespace

MultiAppBackups::Options MultiAppBackups::Options::standard(const MultiAppService& service)
{
    Options options;
    options.now = [] { return std::chrono::system_clock::now(); };
    options.drawSuffix = [] { return Uuid::random().text().substr(0, kSuffixLength); };
    options.copy = [&service](const fs::path& from, const fs::path& to) { service.copyApplication(from, to); };
    options.move = [&service](const fs::path& from, const fs::path& to) { moveNoReplace(service, from, to); };
    return options;
}

MultiAppBackups::MultiAppBackups(MultiAppService& service)
    : MultiAppBackups(service, Options::standard(service))
{
}

MultiAppBackups::MultiAppBackups(MultiAppService& service, Options options)
    : m_service(service)
    , m_options(std::move(options))
{
}

MultiAppBackups::BackupFolder MultiAppBackups::makeBackupFolder(const fs::path& parent, TimePoint time) const
{
    fs::create_directories(parent);
    const std::string stamp = localStamp(time);
    std::string name = stamp;
    // Made exclusively: a name that another backup holds, or is still filling, is never
    // taken over, so the clean-up of a failed backup only ever removes its own folder.
    for (int attempt = 0; attempt <= kSuffixAttempts; ++attempt) {
        const BackupFolder made{parent / name, parent / ("." + name + ".partial")};
        if (!entryExists(made.folder)) {
            if (::mkdir(made.partial.c_str(), 0777) == 0)
                return made;
            if (errno != EEXIST)
                throw fs::filesystem_error("create directory", made.partial,
                                           std::error_code(errno, std::generic_category()));
        }
        name = stamp + "-" + m_options.drawSuffix();
    }
    throw fs::filesystem_error("create directory", parent / name, std::make_error_code(std::errc::file_exists));
}

MultiAppBackupRecord MultiAppBackups::backup(const MultiAppInstance& instance, const std::optional<fs::path>& destination,
                                             bool includeData)
{
    const fs::path base = destination ? *destination : m_service.storageDirectory() / "Backups";
    BackupFolder made;
    try {
        made = makeBackupFolder(base / instance.id.text(), m_options.now());
    } catch (...) {
        rethrowAsBackupFailure();
    }
    MultiAppBackupRecord record;
    try {
        const fs::path& instanceDirectory = instance.instanceDirectory.path;
        for (const auto& entry : contentEntries(includeData)) {
            if (entryExists(instanceDirectory / entry))
                m_options.copy(instanceDirectory / entry, made.partial / entry);
        }
        m_service.reached("backup.copied");
        record = MultiAppBackupRecord{Uuid::random(), instance.id, instance.name, FileUrl{made.folder, true},
                                      instance.version, instance.buildVersion, includeData,
                                      MultiAppShell::directorySize(made.partial), m_options.now()};
        try {
            JSONCoding::write(record, made.partial / "manifest.json", true);
        } catch (const std::exception&) {
            // The record in backups.json is what is read; the manifest only describes the folder.
        }
        // Under its name only when complete: a folder cut off half-way stays hidden and
        // is never recorded.
        renameNoReplace(made.partial, made.folder);
        m_service.reached("backup.renamed");
        try {
            m_service.store().appendBackup(record);
        } catch (...) {
            removeEntry(made.folder);
            throw;
        }
    } catch (...) {
        removeEntry(made.partial);
        rethrowAsBackupFailure();
    }
    m_service.store().appendLog("备份实例 " + instance.name + " → " + made.folder.string());
    return record;
}

MultiAppBackupRecord MultiAppBackups::backupInstance(const Uuid& instanceID, const std::optional<fs::path>& destination,
                                                     bool includeData)
{
    (void)m_service.instance(instanceID);
    // The instance's lock keeps its files still while they are copied, and tells the
    // start-up repair that the hidden folder being filled is not a leftover.
    const MultiAppInstanceLock lock = m_service.lockInstance(instanceID);
    return backup(m_service.instance(instanceID), destination, includeData);
}

std::vector<MultiAppBackupRecord> MultiAppBackups::backups(const MultiAppService& service,
                                                           const std::optional<Uuid>& instanceID)
{
    auto records = service.store().loadBackups();
    std::ranges::stable_sort(records, [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    if (instanceID)
        std::erase_if(records, [&](const MultiAppBackupRecord& r) { return r.instanceID != *instanceID; });
    return records;
}

bool MultiAppBackups::repairCurrent(const MultiAppInstance& instance, const MultiAppBackupRecord& record) const
{
    const fs::path& directory = instance.instanceDirectory.path;
    const auto current = MultiAppService::currentVersionDirectory(directory);
    if (!current)
        return false;
    const bool carries = MultiAppService::isCompleteVersionFolder(instance, *current)
                      && MultiAppService::carriesVersion(*current / bundleName(instance), record.version,
                                                         record.buildVersion);
    if (!carries) {
        const auto match = MultiAppService::versionFolderCarrying(instance, record.version, record.buildVersion);
        if (match && MultiAppService::standardizedPath(*match) != *current) {
            MultiAppService::switchCurrent(*match, directory);
            return true;
        }
    }
    if (entryExists(*current))
        return false;
    // Current names nothing: the newest complete version, never an empty or broken one.
    for (const auto& folder : MultiAppService::versionDirectories(instance)) {
        if (MultiAppService::isCompleteVersionFolder(instance, folder)) {
            MultiAppService::switchCurrent(folder, directory);
            return true;
        }
    }
    return false;
}

void MultiAppBackups::undoRestore(const MultiAppRestoreJournal& journal) noexcept
{
    const fs::path& directory = journal.instanceDirectory;
    for (auto it = journal.replacements.rbegin(); it != journal.replacements.rend(); ++it) {
        const fs::path target = directory / it->entry;
        if (it->aside && entryExists(*it->aside)) {
            // What stands at the entry's name is the backup's copy, whole or in part.
            removeEntry(target);
            std::error_code error;
            fs::rename(*it->aside, target, error);
            if (error)
                writeSystemLog("Restore could not put back " + target.string() + ", it is kept as "
                               + it->aside->string() + ": " + error.message());
        } else if (!it->aside) {
            // The entry did not exist before the restore: whatever stands there was moved in.
            removeEntry(target);
        }
    }
    const auto current = MultiAppService::currentVersionDirectory(directory);
    if (journal.previousCurrent && current != MultiAppService::standardizedPath(*journal.previousCurrent)) {
        try {
            MultiAppService::switchCurrent(*journal.previousCurrent, directory);
        } catch (const std::exception& error) {
            writeSystemLog("Restore could not point Current back at " + journal.previousCurrent->string() + ": "
                           + error.what());
        }
    }
    removeEntry(journal.staging);
}

void MultiAppBackups::finishRestore(const MultiAppRestoreJournal& journal) const noexcept
{
    for (const auto& replacement : journal.replacements) {
        if (replacement.aside)
            removeEntry(*replacement.aside);
    }
    m_service.reached("restore.removedAsides");
    removeEntry(journal.staging);
}

MultiAppRestoreResult MultiAppBackups::restoreBackup(const Uuid& backupID, bool restoreData, bool dryRun)
{
    const auto records = m_service.store().loadBackups();
    const auto found = std::ranges::find_if(records, [&](const MultiAppBackupRecord& r) { return r.id == backupID; });
    if (found == records.end())
        throw MultiAppError::notFound("备份 " + backupID.text());
    const MultiAppBackupRecord& record = *found;
    const fs::path& backupFolder = record.path.path;
    if (!entryExists(backupFolder))
        throw MultiAppError::backupFailed("备份目录不存在：" + backupFolder.string());
    MultiAppInstance instance = m_service.instance(record.instanceID);
    if (m_service.isRunning(instance))
        throw MultiAppError::taskRunning("实例正在运行，请先停止后再恢复。");
    if (restoreData && !record.includesData)
        throw MultiAppError::backupFailed("该备份未包含用户数据，不能恢复数据。");
    MultiAppRestoreResult result{record.id, instance.id, instance.name, record.version, restoreData, std::nullopt};
    if (dryRun)
        return result;

    const MultiAppInstanceLock lock = m_service.lockInstance(instance.id);
    instance = m_service.instance(instance.id);
    const fs::path& directory = instance.instanceDirectory.path;
    // With data exactly when there is data: a safety backup that says so holds it.
    const MultiAppBackupRecord safety = backup(instance, std::nullopt, entryExists(directory / kDataEntry));

    MultiAppRestoreJournal journal;
    journal.instanceID = instance.id;
    journal.instanceDirectory = directory;
    journal.staging = m_service.storageDirectory() / "Staging" / ("restore-" + Uuid::random().text());
    journal.previousCurrent = MultiAppService::currentVersionDirectory(directory);
    for (const auto& entry : contentEntries(restoreData)) {
        if (entryExists(backupFolder / entry))
            journal.replacements.push_back(
                {entry, entryExists(directory / entry) ? std::optional(freshAsideName(directory, entry)) : std::nullopt});
    }
    journal.updatedAt = restoreSaveTime(m_options.now(), instance);
    try {
        fs::create_directories(journal.staging);
        journal.write();
        m_service.reached("restore.wroteJournal");
        for (const auto& replacement : journal.replacements)
            m_options.copy(backupFolder / replacement.entry, journal.staging / replacement.entry);
        m_service.reached("restore.copied");
        bool currentChecked = false;
        for (const auto& replacement : journal.replacements) {
            const fs::path target = directory / replacement.entry;
            if (replacement.aside) {
                m_options.move(target, *replacement.aside);
                m_service.reached("restore.movedAside." + replacement.entry);
            }
            m_options.move(journal.staging / replacement.entry, target);
            m_service.reached("restore.movedIn." + replacement.entry);
            if (replacement.entry == kContentEntries.front()) {
                // Current follows the restored versions at once, never naming a folder gone.
                (void)repairCurrent(instance, record);
                m_service.reached("restore.switchedCurrent");
                currentChecked = true;
            }
        }
        if (!currentChecked)
            (void)repairCurrent(instance, record);
        const bool saved = m_service.store().updateInstance(instance.id, [&](MultiAppInstance& stored) {
            stored.version = record.version;
            stored.buildVersion = record.buildVersion;
            stored.updateState = MultiAppInstanceUpdateState::upToDate;
            stored.updatedAt = journal.updatedAt;
        });
        if (!saved)
            throw MultiAppError::notFound("实例 " + instance.id.text());
        m_service.reached("restore.savedRecord");
    } catch (...) {
        undoRestore(journal);
        rethrowAsBackupFailure();
    }
    finishRestore(journal);
    m_service.store().appendLog("恢复实例 " + instance.name + " 到备份 " + record.id.text());
    result.instanceName = instance.name;
    result.safetyBackupPath = safety.path;
    return result;
}

MultiAppUpdateRecord MultiAppBackups::rollbackInstance(const Uuid& instanceID)
{
    MultiAppInstance instance = m_service.instance(instanceID);
    if (instance.engine != MultiAppEngine::clone)
        throw MultiAppError::incompatible(std::string(localizedName(instance.engine)) + " 引擎没有可回滚的应用版本。");
    if (m_service.isRunning(instance))
        throw MultiAppError::taskRunning("实例正在运行，请先退出后再回滚。");
    const MultiAppInstanceLock lock = m_service.lockInstance(instanceID);
    instance = m_service.instance(instanceID);

    const fs::path& directory = instance.instanceDirectory.path;
    const auto current = MultiAppService::currentVersionDirectory(directory);
    auto versions = MultiAppService::versionDirectories(instance);
    std::erase_if(versions, [&](const fs::path& folder) {
        return current && MultiAppService::standardizedPath(folder) == MultiAppService::standardizedPath(*current);
    });
    if (versions.empty())
        throw MultiAppError::rollbackFailed("没有可回滚的旧版本。");
    // An empty or half-made folder is passed over for the newest complete one.
    const auto complete = std::ranges::find_if(versions, [&](const fs::path& folder) {
        return MultiAppService::isCompleteVersionFolder(instance, folder);
    });
    if (complete == versions.end())
        throw MultiAppError::rollbackFailed("旧版本应用结构不完整，无法回滚。");
    const auto chosen = complete;
    const auto info = MultiAppService::readInfoPlist(*chosen / bundleName(instance));
    const auto version = info ? stringValue(*info, "CFBundleShortVersionString") : std::nullopt;
    if (!version)
        throw MultiAppError::rollbackFailed("旧版本应用结构不完整，无法回滚。");

    const std::string oldVersion = instance.version;
    const std::string oldBuild = instance.buildVersion;
    MultiAppService::switchCurrent(*chosen, directory);
    m_service.reached("rollback.switchedCurrent");
    instance.version = *version;
    instance.buildVersion = stringValue(*info, "CFBundleVersion").value_or("");
    if (const auto identifier = stringValue(*info, "CFBundleIdentifier"); identifier && !identifier->empty())
        instance.instanceBundleIdentifier = *identifier;
    instance.updateState = MultiAppInstanceUpdateState::rolledBack;
    const TimePoint now = m_options.now();
    instance.updatedAt = now;
    try {
        m_service.store().upsertInstance(instance);
    } catch (...) {
        // The record still names the old version: so does Current again.
        if (current) {
            try {
                MultiAppService::switchCurrent(*current, directory);
            } catch (const std::exception& error) {
                writeSystemLog("Rollback could not point Current back at " + current->string() + ": " + error.what());
            }
        }
        throw;
    }
    m_service.reached("rollback.savedRecord");

    const MultiAppUpdateRecord update{Uuid::random(), instance.id, oldVersion, instance.version, oldBuild,
                                      instance.buildVersion, MultiAppInstanceUpdateState::rolledBack, std::nullopt,
                                      std::nullopt, std::nullopt, now, MultiAppDate(now)};
    try {
        m_service.store().appendUpdate(update);
    } catch (const std::exception&) {
        // The history is a record for people; the rollback itself is done.
    }
    m_service.store().appendLog("回滚实例 " + instance.name + "：" + oldVersion + " → " + instance.version);
    try {
        m_service.store().upsertTask(MultiAppTaskRecord{Uuid::random(), "rollback", "cli", instance.id.text(),
                                                        MultiAppTaskStatus::completed, 1.0, "回滚到 " + instance.version,
                                                        now, MultiAppDate(now), MultiAppDate(now)});
    } catch (const std::exception&) {
    }
    return update;
}

void MultiAppBackups::setUpdatePolicy(MultiAppInstanceUpdatePolicy policy, const std::optional<Uuid>& instanceID)
{
    const MultiAppDate now = m_options.now();
    const std::string name(localizedName(policy));
    if (!instanceID) {
        (void)m_service.updateConfig([&](MultiAppConfig& config) { config.defaultUpdatePolicy = policy; });
        m_service.store().updateInstances([&](std::vector<MultiAppInstance>& instances) {
            for (auto& instance : instances) {
                instance.updatePolicy = policy;
                instance.updatedAt = now;
            }
        });
        m_service.store().appendLog("全局更新策略 → " + name);
        return;
    }
    MultiAppInstance instance = m_service.instance(*instanceID);
    instance.updatePolicy = policy;
    instance.updatedAt = now;
    m_service.store().upsertInstance(instance);
    m_service.store().appendLog("实例 " + instance.name + " 更新策略 → " + name);
}

} // namespace tessra
