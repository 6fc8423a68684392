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

/// Whether the bundle's Info.plist gives exactly this version and build (no build: "").
bool carriesVersion(const fs::path& bundle, const std::string& version, const std::string& build)
{
    const auto info = MultiAppService::readInfoPlist(bundle);
    return info && stringValue(*info, "CFBundleShortVersionString") == version
        && stringValue(*info, "CFBundleVersion").value_or("") == build;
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

/// Entries of an instance directory replaced one at a time. Each old entry waits under a
/// fresh hidden name in the same folder until `commit`; `putBack` undoes every
/// replacement made so far. A replaced entry is never deleted before `commit`.
class EntryReplacement final {
public:
    using Move = std::function<void(const fs::path&, const fs::path&)>;

    EntryReplacement(fs::path folder, Move move)
        : m_folder(std::move(folder))
        , m_move(std::move(move))
    {
    }

    /// Throws the failed move's error; what it moved so far is remembered for `putBack`.
    void replace(const std::string& entry, const fs::path& replacement)
    {
        Replaced& replaced = m_replaced.emplace_back(Replaced{m_folder / entry, std::nullopt, false});
        if (entryExists(replaced.target)) {
            const fs::path aside = freshAsideName(entry);
            m_move(replaced.target, aside);
            replaced.aside = aside;
        }
        m_move(replacement, replaced.target);
        replaced.movedIn = true;
    }

    void commit() noexcept
    {
        for (const auto& replaced : m_replaced) {
            if (replaced.aside)
                removeEntry(*replaced.aside);
        }
        m_replaced.clear();
    }

    void putBack() noexcept
    {
        for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it) {
            if (it->movedIn)
                removeEntry(it->target);
            if (!it->aside)
                continue;
            std::error_code error;
            fs::rename(*it->aside, it->target, error);
            if (error)
                writeSystemLog("Restore could not put back " + it->target.string() + ", it is kept as "
                               + it->aside->string() + ": " + error.message());
        }
        m_replaced.clear();
    }

private:
    struct Replaced {
        fs::path target;
        std::optional<fs::path> aside;
        bool movedIn = false;
    };

    [[nodiscard]] fs::path freshAsideName(const std::string& entry) const
    {
        for (;;) {
            const fs::path aside = m_folder / ("." + entry + ".replaced-" + Uuid::random().text());
            if (!entryExists(aside))
                return aside;
        }
    }

    fs::path m_folder;
    Move m_move;
    std::vector<Replaced> m_replaced;
};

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

fs::path MultiAppBackups::makeBackupFolder(const fs::path& parent, TimePoint time) const
{
    fs::create_directories(parent);
    const std::string stamp = localStamp(time);
    fs::path folder = parent / stamp;
    // Made exclusively: a name that another backup holds is never taken over, so the
    // clean-up of a failed backup only ever removes its own folder.
    for (int attempt = 0; attempt <= kSuffixAttempts; ++attempt) {
        if (::mkdir(folder.c_str(), 0777) == 0)
            return folder;
        if (errno != EEXIST)
            throw fs::filesystem_error("create directory", folder, std::error_code(errno, std::generic_category()));
        folder = parent / (stamp + "-" + m_options.drawSuffix());
    }
    throw fs::filesystem_error("create directory", folder, std::make_error_code(std::errc::file_exists));
}

MultiAppBackupRecord MultiAppBackups::backup(const MultiAppInstance& instance, const std::optional<fs::path>& destination,
                                             bool includeData)
{
    const fs::path base = destination ? *destination : m_service.storageDirectory() / "Backups";
    fs::path folder;
    try {
        folder = makeBackupFolder(base / instance.id.text(), m_options.now());
    } catch (...) {
        rethrowAsBackupFailure();
    }
    MultiAppBackupRecord record;
    try {
        const fs::path& instanceDirectory = instance.instanceDirectory.path;
        for (const auto& entry : contentEntries(includeData)) {
            if (entryExists(instanceDirectory / entry))
                m_options.copy(instanceDirectory / entry, folder / entry);
        }
        record = MultiAppBackupRecord{Uuid::random(), instance.id, instance.name, FileUrl{folder, true},
                                      instance.version, instance.buildVersion, includeData,
                                      MultiAppShell::directorySize(folder), m_options.now()};
        try {
            JSONCoding::write(record, folder / "manifest.json", true);
        } catch (const std::exception&) {
            // The record in backups.json is what is read; the manifest only describes the folder.
        }
        m_service.store().appendBackup(record);
    } catch (...) {
        removeEntry(folder);
        rethrowAsBackupFailure();
    }
    m_service.store().appendLog("备份实例 " + instance.name + " → " + folder.string());
    return record;
}

MultiAppBackupRecord MultiAppBackups::backupInstance(const Uuid& instanceID, const std::optional<fs::path>& destination,
                                                     bool includeData)
{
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
    const fs::path bundle = bundleName(instance);
    const auto versions = MultiAppService::versionDirectories(instance);
    if (!carriesVersion(*current / bundle, record.version, record.buildVersion)) {
        const auto match = std::ranges::find_if(versions, [&](const fs::path& folder) {
            return carriesVersion(folder / bundle, record.version, record.buildVersion);
        });
        if (match != versions.end()) {
            MultiAppService::switchCurrent(*match, directory);
            return true;
        }
    }
    if (entryExists(*current) || versions.empty())
        return false;
    MultiAppService::switchCurrent(versions.front(), directory);
    return true;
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

    const MultiAppInstanceLock lock(m_service.storageDirectory(), instance.id);
    instance = m_service.instance(instance.id);
    const MultiAppBackupRecord safety = backup(instance, std::nullopt, true);

    const fs::path& directory = instance.instanceDirectory.path;
    const fs::path staging = m_service.storageDirectory() / "Staging" / ("restore-" + Uuid::random().text());
    const auto previousCurrent = MultiAppService::currentVersionDirectory(directory);
    EntryReplacement replacement(directory, m_options.move);
    bool switched = false;
    try {
        fs::create_directories(staging);
        const auto entries = contentEntries(restoreData);
        for (const auto& entry : entries) {
            if (entryExists(backupFolder / entry))
                m_options.copy(backupFolder / entry, staging / entry);
        }
        for (const auto& entry : entries) {
            if (entryExists(staging / entry))
                replacement.replace(entry, staging / entry);
        }
        switched = repairCurrent(instance, record);
        MultiAppInstance restored = instance;
        restored.version = record.version;
        restored.buildVersion = record.buildVersion;
        restored.updateState = MultiAppInstanceUpdateState::upToDate;
        restored.updatedAt = m_options.now();
        m_service.store().upsertInstance(restored);
    } catch (...) {
        if (switched && previousCurrent) {
            try {
                MultiAppService::switchCurrent(*previousCurrent, directory);
            } catch (const std::exception& error) {
                writeSystemLog("Restore could not point Current back at " + previousCurrent->string() + ": "
                               + error.what());
            }
        }
        replacement.putBack();
        removeEntry(staging);
        rethrowAsBackupFailure();
    }
    replacement.commit();
    removeEntry(staging);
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
    const MultiAppInstanceLock lock(m_service.storageDirectory(), instanceID);
    instance = m_service.instance(instanceID);

    const fs::path& directory = instance.instanceDirectory.path;
    const auto current = MultiAppService::currentVersionDirectory(directory);
    const auto versions = MultiAppService::versionDirectories(instance);
    const auto chosen = std::ranges::find_if(versions, [&](const fs::path& folder) {
        return !current || MultiAppService::standardizedPath(folder) != MultiAppService::standardizedPath(*current);
    });
    if (chosen == versions.end())
        throw MultiAppError::rollbackFailed("没有可回滚的旧版本。");
    const auto info = MultiAppService::readInfoPlist(*chosen / bundleName(instance));
    const auto version = info ? stringValue(*info, "CFBundleShortVersionString") : std::nullopt;
    if (!version)
        throw MultiAppError::rollbackFailed("旧版本应用结构不完整，无法回滚。");

    const std::string oldVersion = instance.version;
    const std::string oldBuild = instance.buildVersion;
    MultiAppService::switchCurrent(*chosen, directory);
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
