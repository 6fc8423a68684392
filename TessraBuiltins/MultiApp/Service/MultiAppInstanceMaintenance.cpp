/*
 * Edits instance records, deletes instance files and answers queries through the service and its
 * store. In a removal, removeInstance takes the lock, writes a journal, drops the record and hands
 * the journal to finishRemoval, which deletes the files and the applet and clears the journal
 * last. The journal has to be on disk before the record goes, because afterwards it is what still
 * describes the instance. The static queries filter, compare or sort records they hold themselves.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceMaintenance.h"

#include "Platform/Files/SafePathComponent.h"
#include "Platform/NoReplaceRename.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;
using MultiAppEntries::removeEntry;

constexpr std::string_view kContainersMark = "/Library/Containers/";

/// `path` lies strictly inside `folder` (both standardised).
bool liesInside(const fs::path& path, const fs::path& folder)
{
    const std::string text = path.string();
    // The added slash ends the comparison at a folder boundary: for the folder "/a/b", "/a/b/c" is
    // inside, while "/a/bc" and "/a/b" itself are not.
    const std::string prefix = folder.string() + "/";
    return text.size() > prefix.size() && text.starts_with(prefix);
}

/// The hidden name an instance folder waits under while its removal deletes it.
fs::path removalAside(const fs::path& directory, const Uuid& id)
{
    // A sibling of the instance folder, so the rename stays within one parent folder; the UUID in
    // the name lets a later run find it from the journal's instance alone.
    return directory.parent_path() / ("." + id.text() + ".removing");
}

/// The resources in text order (code points of the canonical form), each once.
std::vector<std::string> inTextOrder(const std::vector<std::string>& resources)
{
    // The map sorts by canonical form, and try_emplace keeps the first spelling met when several
    // share one form.
    std::map<std::string, std::string> byCanonical;
    for (const auto& resource : resources)
        byCanonical.try_emplace(canonicalForm(resource), resource);
    std::vector<std::string> ordered;
    for (auto& [canonical, resource] : byCanonical)
        ordered.push_back(std::move(resource));
    return ordered;
}

bool lists(const std::vector<std::string>& resources, const std::string& resource)
{
    // Uses the same key by which inTextOrder drops duplicates, so two spellings of one canonical
    // form count as the same resource.
    const std::string canonical = canonicalForm(resource);
    return std::ranges::any_of(resources, [&](const std::string& r) { return canonicalForm(r) == canonical; });
}

} // namespace

MultiAppInstanceMaintenance::MultiAppInstanceMaintenance(MultiAppService& service)
    : m_service(service)
{
}

std::vector<MultiAppInstance> MultiAppInstanceMaintenance::instances(const MultiAppService& service,
                                                                     const MultiAppApplication& application)
{
    auto records = service.instances();
    std::erase_if(records, [&](const MultiAppInstance& r) {
        return r.originalApplicationID != application.id && r.originalBundleIdentifier != application.bundleIdentifier;
    });
    return records;
}

MultiAppInstance MultiAppInstanceMaintenance::renameInstance(const Uuid& id, std::string_view newName)
{
    // The trimmed text is both checked and stored: "  Work " becomes "Work", and a name of blanks
    // alone is refused before the record is read.
    const std::string name(trimmedWhitespace(newName));
    if (name.empty())
        throw MultiAppError::invalidArguments("实例名称不能为空。");
    MultiAppInstance instance = m_service.instance(id);
    instance.name = name;
    instance.updatedAt = MultiAppDate::now();
    m_service.store().upsertInstance(instance);
    m_service.store().appendLog("重命名实例 " + id.text() + " → " + name);
    return instance;
}

void MultiAppInstanceMaintenance::removeFiles(const MultiAppInstance& instance, bool keepData)
{
    MultiAppStore& store = m_service.store();
    const fs::path directory = MultiAppService::standardizedPath(instance.instanceDirectory.path);
    const fs::path data = MultiAppService::standardizedPath(instance.dataPath.path);
    // The folder is first renamed aside in one step, so it is there whole or not at all
    // under its own name; a removal cut off later finds and deletes the aside.
    const fs::path aside = removalAside(directory, instance.id);
    // A removal cut off after the rename left no folder under its own name, so only the aside is
    // still to be deleted.
    if (!keepData && !entryExists(directory)) {
        removeEntry(aside);
    } else if (!MultiAppService::isOwnInstanceDirectory(directory, instance.id)) {
        store.appendLog("跳过删除 " + directory.string() + "：不是该实例自己的目录");
    } else if (!keepData) {
        // An aside left by an earlier attempt would block the rename, which does not replace an
        // existing entry.
        removeEntry(aside);
        try {
            renameNoReplace(directory, aside);
            m_service.reached("remove.movedAside");
            removeEntry(aside);
        } catch (const fs::filesystem_error&) {
            // Where the rename fails with a file system error, the folder is deleted in place,
            // without the one-step disappearance.
            removeEntry(directory);
        }
    } else if (liesInside(data, directory)) {
        std::error_code error;
        // Only the first level is walked. With the data at D/Home/Data, the entry D/Home stays
        // with everything in it, while D/App is removed.
        for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
            const fs::path path = MultiAppService::standardizedPath(entry->path());
            // The data folder stays, and so does every folder on the way to it.
            if (path != data && !liesInside(data, path)) {
                removeEntry(path);
                m_service.reached("remove.removedEntry");
            }
        }
    }
    // What follows concerns only data outside the instance folder, on a path through the
    // containers mark; data inside the folder has already gone with it.
    if (keepData || data.string().find(kContainersMark) == std::string::npos || liesInside(data, directory) || data == directory)
        return;
    // The recorded path alone is not enough to delete by: it must equal the container folder
    // worked out from the identifier and the instance id. The identifier is tested first because
    // it becomes part of that path, and one with separators could lead elsewhere.
    const bool ownContainerFolder = isSafePathComponent(instance.originalBundleIdentifier)
        && data == MultiAppService::standardizedPath(MultiAppService::containerDataDirectory(instance.originalBundleIdentifier, instance.id));
    if (ownContainerFolder)
        removeEntry(data);
    else
        store.appendLog("跳过删除 " + data.string() + "：不是该实例自己的容器数据目录");
}

void MultiAppInstanceMaintenance::removeInstance(const Uuid& id, bool backupFirst, bool keepData)
{
    MultiAppInstance instance = m_service.instance(id);
    if (m_service.isRunning(instance))
        throw MultiAppError::taskRunning("实例正在运行，请先停止后再删除。");
    {
        // The lock lives in this inner block so that it is let go before the lock file is removed
        // below.
        const MultiAppInstanceLock lock = m_service.lockInstance(id);
        // Read again under the lock, since another operation may have changed the record after the
        // first look-up.
        instance = m_service.instance(id);
        // The backup comes before the journal, so one that throws ends the removal with record and
        // files still in place.
        if (backupFirst)
            (void)m_service.backup(instance, std::nullopt, true);
        const MultiAppRemovalJournal journal{instance, keepData};
        try {
            journal.write(m_service.storageDirectory());
        } catch (const std::exception& error) {
            // A failed write may leave part of a journal behind; it is cleared so that no later
            // run acts on it.
            journal.remove(m_service.storageDirectory());
            throw MultiAppError::operationFailed(error.what());
        }
        m_service.reached("remove.wroteJournal");
        try {
            m_service.store().removeInstance(id);
        } catch (...) {
            // The instance stays as it was: nothing may finish this removal later.
            journal.remove(m_service.storageDirectory());
            throw;
        }
        m_service.reached("remove.savedRecord");
        finishRemoval(journal);
    }
    MultiAppInstanceLock::removeLockFile(m_service.storageDirectory(), id);
}

void MultiAppInstanceMaintenance::finishRemoval(const MultiAppRemovalJournal& journal)
{
    const MultiAppInstance& instance = journal.instance;
    const Uuid& id = instance.id;
    MultiAppStore& store = m_service.store();
    // Coming from removeInstance the record is already gone; a journal taken up after an
    // interruption may date from before that step.
    if (store.instance(id))
        store.removeInstance(id);
    removeFiles(instance, journal.keepData);
    m_service.reached("remove.deletedFiles");
    try {
        if (m_service.functions().removeApplet)
            m_service.functions().removeApplet(id);
    } catch (const std::exception&) {
        // A leftover applet does not bring the instance back.
    }
    std::string line = "删除实例 " + instance.name + "（" + id.text() + "）";
    if (journal.keepData)
        line += "，保留数据：" + instance.dataPath.path.string();
    store.appendLog(line);
    const MultiAppDate now = MultiAppDate::now();
    // The task entry is only history, so a failure to save it must not keep the journal from being
    // cleared.
    try {
        store.upsertTask(MultiAppTaskRecord{Uuid::random(), "remove", "service", id.text(), MultiAppTaskStatus::completed,
                                            1.0, "已删除 " + instance.name + (journal.keepData ? "，数据已保留" : ""), now,
                                            now, now});
    } catch (const std::exception&) {
    }
    // Clearing the journal last means that an interruption at an earlier step leaves it for
    // another pass.
    journal.remove(m_service.storageDirectory());
}

MultiAppIsolationComparison MultiAppInstanceMaintenance::compareIsolation(const MultiAppService& service,
                                                                          const Uuid& firstID, const Uuid& secondID)
{
    const auto& report = service.functions().report;
    MultiAppIsolationComparison comparison;
    comparison.first = report(service.instance(firstID));
    comparison.second = report(service.instance(secondID));
    // Signed: levels 3 and 1 give 2, and the same two instances swapped give -2.
    comparison.levelDifference = comparison.first.level - comparison.second.level;
    const auto& first = comparison.first.sharedResources;
    const auto& second = comparison.second.sharedResources;
    // One pass over the first list fills two results, so the second pass only has to pick what the
    // first list lacks. Lists {A, B} and {B, C} give B shared, A for the first and C for the
    // second; a shared resource keeps the first list's spelling.
    for (const auto& resource : inTextOrder(first)) {
        (lists(second, resource) ? comparison.sharedByBoth : comparison.exclusivelySharedByFirst).push_back(resource);
    }
    for (const auto& resource : inTextOrder(second)) {
        if (!lists(first, resource))
            comparison.exclusivelySharedBySecond.push_back(resource);
    }
    return comparison;
}

std::vector<MultiAppTaskRecord> MultiAppInstanceMaintenance::tasks(const MultiAppService& service)
{
    auto records = service.store().loadTasks();
    std::ranges::stable_sort(records, [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    return records;
}

std::vector<MultiAppUpdateRecord> MultiAppInstanceMaintenance::updateHistory(const MultiAppService& service,
                                                                             const std::optional<Uuid>& instanceID)
{
    auto records = service.store().loadUpdates();
    // Reversed, a stable sort by time keeps the later record first among equal times.
    std::ranges::reverse(records);
    std::ranges::stable_sort(records, [](const MultiAppUpdateRecord& a, const MultiAppUpdateRecord& b) {
        // An unfinished update counts by its start: one started at 10:00 comes before one
        // completed at 09:50.
        return a.completedAt.value_or(a.startedAt) > b.completedAt.value_or(b.startedAt);
    });
    if (instanceID)
        std::erase_if(records, [&](const MultiAppUpdateRecord& r) { return r.instanceID != *instanceID; });
    return records;
}

} // namespace tessra
