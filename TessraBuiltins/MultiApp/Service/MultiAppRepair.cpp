#include "TessraBuiltins/MultiApp/Service/MultiAppRepair.h"

#include "Platform/SystemLog.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppBackups.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceMaintenance.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRemovalJournal.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppRestoreJournal.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;
using MultiAppEntries::removeEntry;

constexpr std::array<std::string_view, 4> kRestoredEntries{"Versions", "Metadata", "Config", "Data"};
constexpr std::string_view kReplacedMark = ".replaced-";
constexpr std::string_view kRemovingSuffix = ".removing";
constexpr std::string_view kPartialSuffix = ".partial";
constexpr std::string_view kRebundlePrefix = "rebundle-";
constexpr std::string_view kRestorePrefix = "restore-";
constexpr std::size_t kUuidLength = 36;

/// The states an update passes through while it runs; one left in a record whose lock is
/// free belongs to an update that was cut off.
bool isTransitional(MultiAppInstanceUpdateState state)
{
    using enum MultiAppInstanceUpdateState;
    return state == backingUp || state == staging || state == signing || state == verifying || state == updating;
}

/// Runs `step`; a failure of one repair step never stops the others.
template <class Step>
void guarded(std::string_view what, Step&& step) noexcept
{
    try {
        step();
    } catch (const std::exception& error) {
        writeSystemLog("Multi-app repair, " + std::string(what) + ": " + error.what());
    } catch (...) {
        writeSystemLog("Multi-app repair, " + std::string(what) + " failed");
    }
}

/// "<entry>" of an aside ".<entry>.replaced-<tag>"; nothing for any other name.
std::optional<std::string> replacedEntry(const std::string& name)
{
    const auto mark = name.find(kReplacedMark);
    if (!name.starts_with('.') || mark == std::string::npos || mark < 2)
        return std::nullopt;
    return name.substr(1, mark - 1);
}

/// The instance UUID a name begins with after `prefix`.
std::optional<Uuid> leadingUuid(const std::string& name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() < prefix.size() + kUuidLength)
        return std::nullopt;
    return Uuid::parse(name.substr(prefix.size(), kUuidLength));
}

/// A `Data` folder (not a link) with anything in it: what a removal keeping data leaves.
bool holdsNonEmptyData(const fs::path& directory)
{
    std::error_code error;
    const fs::path data = directory / "Data";
    if (!fs::is_directory(fs::symlink_status(data, error)) || error)
        return false;
    return fs::directory_iterator(data, error) != fs::directory_iterator() && !error;
}

std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

bool isDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error)) && !error;
}

} // namespace

MultiAppRepair::MultiAppRepair(MultiAppService& service)
    : m_service(service)
{
}

void MultiAppRepair::startOnce(const fs::path& storageDirectory)
{
    static std::once_flag started;
    std::call_once(started, [&] {
        WorkerPool::global().submit([directory = storageDirectory] {
            guarded("start", [&] {
                MultiAppService service(directory);
                MultiAppRepair(service).run();
            });
        });
    });
}

void MultiAppRepair::run() noexcept
{
    guarded("journals", [this] { repairJournals(); });
    guarded("records", [this] { repairRecords(); });
    guarded("staging", [this] { sweepStaging(); });
    guarded("instance folders", [this] { sweepInstanceFolders(); });
    guarded("backups", [this] { sweepPartialBackups(); });
    guarded("temporary files", [this] { sweepTemporaryFiles(); });
}

bool MultiAppRepair::repairLocked(const Uuid& id) noexcept
{
    bool removed = false;
    guarded("removal", [&] { removed = finishRemoval(id); });
    if (removed)
        return true;
    guarded("restore", [&] { settleRestores(id); });
    guarded("current", [&] {
        if (const auto record = m_service.store().instance(id))
            agreeCurrent(*record);
    });
    guarded("update state", [&] {
        if (const auto record = m_service.store().instance(id))
            resetStuckState(*record);
    });
    guarded("asides", [&] {
        if (const auto record = m_service.store().instance(id))
            putBackOrRemoveAsides(*record);
    });
    return false;
}

bool MultiAppRepair::finishRemoval(const Uuid& id)
{
    const auto journal = MultiAppRemovalJournal::read(m_service.storageDirectory(), id);
    if (!journal)
        return false;
    m_service.store().appendLog("修复：完成中断的删除实例 " + journal->instance.name + "（" + id.text() + "）");
    MultiAppInstanceMaintenance(m_service).finishRemoval(*journal);
    return true;
}

void MultiAppRepair::settleRestores(const Uuid& id)
{
    for (const auto& folder : MultiAppRestoreJournal::workFolders(m_service.storageDirectory())) {
        const auto journal = MultiAppRestoreJournal::read(folder);
        if (!journal || journal->instanceID != id)
            continue;
        const auto record = m_service.store().instance(id);
        if (record && record->updatedAt == journal->updatedAt) {
            m_service.store().appendLog("修复：完成中断的恢复（实例 " + id.text() + "），移除 " + folder.string());
            MultiAppBackups(m_service).finishRestore(*journal);
        } else {
            m_service.store().appendLog("修复：撤销中断的恢复（实例 " + id.text() + "），移除 " + folder.string());
            MultiAppBackups::undoRestore(*journal);
        }
    }
}

void MultiAppRepair::agreeCurrent(const MultiAppInstance& instance)
{
    const fs::path directory = MultiAppService::standardizedPath(instance.instanceDirectory.path);
    if (instance.engine != MultiAppEngine::clone || !MultiAppService::isOwnInstanceDirectory(directory, instance.id))
        return;
    const fs::path bundle = MultiAppService::standardizedPath(instance.applicationPath.path).filename();
    const auto current = MultiAppService::currentVersionDirectory(directory);
    if (current && MultiAppService::isCompleteVersionFolder(instance, *current)
        && MultiAppService::carriesVersion(*current / bundle, instance.version, instance.buildVersion))
        return;
    // The record is the truth: Current goes back to the version it names.
    const auto target = MultiAppService::versionFolderCarrying(instance, instance.version, instance.buildVersion);
    if (!target || (current && MultiAppService::standardizedPath(*target) == *current))
        return;
    MultiAppService::switchCurrent(*target, directory);
    m_service.store().appendLog("修复：实例 " + instance.name + " 的 Current 指回 " + target->string() + "（记录的版本 "
                                + instance.version + "）");
}

void MultiAppRepair::resetStuckState(const MultiAppInstance& instance)
{
    if (!isTransitional(instance.updateState))
        return;
    const bool changed = m_service.store().updateInstance(instance.id, [](MultiAppInstance& stored) {
        if (!isTransitional(stored.updateState))
            return;
        stored.updateState = MultiAppInstanceUpdateState::failed;
        stored.updatedAt = MultiAppDate::now();
    });
    if (changed)
        m_service.store().appendLog("修复：实例 " + instance.name + " 的更新停在 "
                                    + std::string(rawValue(instance.updateState)) + "，已标记为 failed");
}

void MultiAppRepair::putBackOrRemoveAsides(const MultiAppInstance& instance)
{
    // A journal still there (its undo could not finish) owns its asides.
    std::set<fs::path> named;
    for (const auto& folder : MultiAppRestoreJournal::workFolders(m_service.storageDirectory())) {
        if (const auto journal = MultiAppRestoreJournal::read(folder); journal && journal->instanceID == instance.id) {
            for (const auto& replacement : journal->replacements) {
                if (replacement.aside)
                    named.insert(*replacement.aside);
            }
        }
    }
    const fs::path directory = MultiAppService::standardizedPath(instance.instanceDirectory.path);
    if (!MultiAppService::isOwnInstanceDirectory(directory, instance.id))
        return;
    for (const auto& aside : entriesOf(directory)) {
        const auto entry = replacedEntry(aside.filename().string());
        if (!entry || named.contains(aside)
            || std::ranges::find(kRestoredEntries, std::string_view(*entry)) == kRestoredEntries.end())
            continue;
        const fs::path target = directory / *entry;
        if (entryExists(target)) {
            removeLogged(aside, "恢复替换下的旧内容");
            continue;
        }
        fs::rename(aside, target);
        m_service.store().appendLog("修复：放回 " + target.string());
    }
    // An update keeps a version folder of its new name aside until it is on the new one.
    const fs::path versions = directory / "Versions";
    for (const auto& aside : entriesOf(versions)) {
        const auto name = replacedEntry(aside.filename().string());
        if (!name || !isDirectory(aside))
            continue;
        const fs::path target = versions / *name;
        if (!MultiAppService::isCompleteVersionFolder(instance, target)
            && MultiAppService::isCompleteVersionFolder(instance, aside)) {
            removeEntry(target);
            fs::rename(aside, target);
            m_service.store().appendLog("修复：放回 " + target.string());
            continue;
        }
        removeLogged(aside, "更新替换下的旧版本");
    }
}

void MultiAppRepair::repairJournals()
{
    const fs::path& storage = m_service.storageDirectory();
    for (const Uuid& id : MultiAppRemovalJournal::pending(storage)) {
        auto lock = MultiAppInstanceLock::tryLock(storage, id);
        if (!lock)
            continue;
        const bool removed = repairLocked(id);
        lock.reset();
        if (removed)
            MultiAppInstanceLock::removeLockFile(storage, id);
    }
    for (const auto& folder : MultiAppRestoreJournal::workFolders(storage)) {
        const auto journal = MultiAppRestoreJournal::read(folder);
        if (!journal)
            continue;
        if (const auto lock = MultiAppInstanceLock::tryLock(storage, journal->instanceID))
            (void)repairLocked(journal->instanceID);
    }
}

void MultiAppRepair::repairRecords()
{
    for (const auto& record : m_service.store().loadInstances()) {
        if (const auto lock = MultiAppInstanceLock::tryLock(m_service.storageDirectory(), record.id))
            (void)repairLocked(record.id);
    }
}

void MultiAppRepair::sweepStaging()
{
    const fs::path& storage = m_service.storageDirectory();
    for (const auto& entry : entriesOf(storage / "Staging")) {
        const std::string name = entry.filename().string();
        if (!isDirectory(entry))
            continue;
        if (name.starts_with(kRestorePrefix)) {
            // One with a journal was settled above, or belongs to a restore that runs.
            if (!MultiAppRestoreJournal::read(entry))
                removeLogged(entry, "没有日志的恢复工作目录");
            continue;
        }
        auto id = leadingUuid(name, kRebundlePrefix);
        if (!id)
            id = leadingUuid(name, "");
        if (id)
            (void)removeUnlocked(*id, entry, "更新或重建身份的工作目录");
    }
}

void MultiAppRepair::sweepInstanceFolders()
{
    const fs::path& storage = m_service.storageDirectory();
    for (const auto& entry : entriesOf(storage / "Instances")) {
        const std::string name = entry.filename().string();
        const bool aside = name.starts_with('.') && name.ends_with(kRemovingSuffix);
        const auto id = aside ? leadingUuid(name, ".") : Uuid::parse(name);
        // A folder holding the data a removal kept stays; it needs no lock to be left alone.
        if (!id || !isDirectory(entry) || m_service.store().instance(*id)
            || entryExists(MultiAppRemovalJournal::file(storage, *id)) || (!aside && holdsNonEmptyData(entry)))
            continue;
        // A creation holds the lock while it runs; one that finished meanwhile left a record.
        (void)removeUnlocked(*id, entry, aside ? "删除实例时留下的目录" : "没有记录的实例目录",
                             [&] { return !m_service.store().instance(*id); });
    }
}

void MultiAppRepair::sweepPartialBackups()
{
    const fs::path& storage = m_service.storageDirectory();
    for (const auto& folder : entriesOf(storage / "Backups")) {
        const auto id = Uuid::parse(folder.filename().string());
        if (!id || !isDirectory(folder))
            continue;
        for (const auto& entry : entriesOf(folder)) {
            const std::string name = entry.filename().string();
            if (name.starts_with('.') && name.ends_with(kPartialSuffix) && !removeUnlocked(*id, entry, "未完成的备份"))
                break;
        }
    }
}

void MultiAppRepair::sweepTemporaryFiles()
{
    for (const auto& file : m_service.store().removeLeftoverTemporaryFiles())
        m_service.store().appendLog("修复：移除 " + file.string() + "（未完成的写入）");
}

bool MultiAppRepair::removeUnlocked(const Uuid& id, const fs::path& path, const std::string& reason,
                                    const std::function<bool()>& stillLeftOver)
{
    const fs::path& storage = m_service.storageDirectory();
    auto lock = MultiAppInstanceLock::tryLock(storage, id);
    if (!lock)
        return false;
    if (!stillLeftOver || stillLeftOver())
        removeLogged(path, reason);
    lock.reset();
    // Taking the lock made its file; an instance that is gone keeps none.
    if (!m_service.store().instance(id))
        MultiAppInstanceLock::removeLockFile(storage, id);
    return true;
}

void MultiAppRepair::removeLogged(const fs::path& path, const std::string& reason)
{
    removeEntry(path);
    if (!entryExists(path))
        m_service.store().appendLog("修复：移除 " + path.string() + "（" + reason + "）");
}

} // namespace tessra
