/*
 * Finds clone instances that lag behind their source application, plans and applies updates to
 * them, and re-signs an existing copy in place of its old one. Detection compares the fields
 * stored with each instance against a fresh inspection of the source, then writes the resulting
 * states back in a single edit. The two changing operations share one path: take the instance
 * lock, read the record again, build and sign a copy under Staging, move it into a folder under
 * Versions, switch Current to it, and save the record last. If a step fails after the switch,
 * Current is pointed back at the earlier folder. Record edits go through the store against what is
 * on disk, while history, task and state bookkeeping drops its own errors so that it cannot change
 * the outcome.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppUpdater.h"

#include "Platform/PreferredLanguages.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppIdentityEngine.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppTaskRecord.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraCore/Foundation/NaturalOrder.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;
using MultiAppEntries::removeEntry;

constexpr std::string_view kArrow = " → ";
// Fills the current version and build of a detection until an inspected application supplies them,
// so it stays there when the source cannot be read.
constexpr std::string_view kUnknown = "未知";
constexpr int kDefaultKeptVersions = 2;

// The steps a plan shows for a clone, in the order applyUpdate carries them out, so a reordering
// there has to be repeated here. The list is fixed and does not look at the configuration.
const std::vector<std::string>& cloneOperations()
{
    static const std::vector<std::string> operations{
        "检查实例运行状态",   "备份当前实例", "复制原版新版本到 Staging", "恢复实例身份",
        "验证副本结构与 Bundle ID", "原子切换 Current", "保留旧版本作为回滚点",
    };
    return operations;
}

/// Four upper-case hexadecimal digits that set one staging or aside name apart.
std::string freshTag()
{
    // Four hexadecimal digits give only 65,536 values, so callers add the tag to a name that
    // already holds an instance id or folder name instead of relying on it alone.
    return Uuid::random().text().substr(0, 4);
}

// Gives nothing when there is no plist, when the key is absent and when the value is not a string,
// so callers handle all three as one case.
std::optional<std::string> textValue(const std::optional<Json>& info, const char* key)
{
    if (!info)
        return std::nullopt;
    const auto it = info->find(key);
    if (it == info->end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Keeps the order in which values were first seen; the search is linear, which suits the short
// lists of reasons, ids and notes.
template <class Value>
void addOnce(std::vector<Value>& values, const Value& value)
{
    if (std::ranges::find(values, value) == values.end())
        values.push_back(value);
}

/// The identifier a re-signed copy gets: the instance's own, or one derived from the
/// original when it never had its own.
std::string preferredIdentifier(const MultiAppInstance& instance, bool copyKeepsOriginal)
{
    // The record's identifier is kept only when it is set, differs from the source's and the copy
    // does not still carry the source's. With original "com.example.app" and own
    // "com.example.app.two" the result is "com.example.app.two"; with own empty or
    // "com.example.app" one is generated from the original identifier and the instance id.
    const std::string& own = instance.instanceBundleIdentifier;
    if (own.empty() || own == instance.originalBundleIdentifier || copyKeepsOriginal)
        return MultiAppIdentityEngine::generatedBundleIdentifier(instance.originalBundleIdentifier, instance.id);
    return own;
}

// MultiAppError carries its user-facing text in errorDescription(), so it is looked for first;
// other exceptions only have what().
std::string describe(const std::exception& error)
{
    if (const auto* multiApp = dynamic_cast<const MultiAppError*>(&error))
        return multiApp->errorDescription();
    return error.what();
}

/// Changes the instance's record as it stands on disk; throws when there is none.
void changeRecord(MultiAppStore& store, const Uuid& id, const std::function<void(MultiAppInstance&)>& edit)
{
    // The store returns false both for a missing record and for an instance file that does not
    // read, so both reach the caller as notFound.
    if (!store.updateInstance(id, edit))
        throw MultiAppError::notFound("实例 " + id.text());
}

/// Writes a state onto the record as it stands; bookkeeping, so a failure is dropped.
void recordState(MultiAppStore& store, const Uuid& id, MultiAppInstanceUpdateState state) noexcept
{
    // Runs inside a catch block as well, where a second error would hide the one being reported.
    try {
        changeRecord(store, id, [&](MultiAppInstance& record) {
            record.updateState = state;
            record.updatedAt = MultiAppDate::now();
        });
    } catch (const std::exception&) {
    }
}

void recordTask(MultiAppStore& store, std::string type, std::string_view source, const Uuid& target,
                MultiAppTaskStatus status, std::string message) noexcept
{
    try {
        const MultiAppDate now = MultiAppDate::now();
        store.upsertTask(MultiAppTaskRecord{Uuid::random(), std::move(type), std::string(source), target.text(), status,
                                            status == MultiAppTaskStatus::completed ? 1.0 : 0.0, std::move(message),
                                            now, now, now});
    } catch (const std::exception&) {
    }
}

// Called after the outcome is settled, so a history that cannot be written must not turn a
// finished update into a failed one.
void appendUpdate(MultiAppStore& store, const MultiAppUpdateRecord& record) noexcept
{
    try {
        store.appendUpdate(record);
    } catch (const std::exception&) {
    }
}

/// The rollback points keep their folders: a version folder of the name `Current` uses
/// gets the first free "<name>-2", "<name>-3", ….
std::string updateFolderName(const fs::path& versions, const std::string& name,
                             const std::optional<fs::path>& current)
{
    // Only the folder in use by Current is avoided. If Current is "5.0" and the new name is "5.0",
    // the result is "5.0-2", or "5.0-3" when that exists too. If Current is "4.9", "5.0" is
    // returned even when such a folder exists, and applyUpdate then moves that folder aside.
    if (!current || current->filename() != name)
        return name;
    for (int number = 2;; ++number) {
        std::string candidate = name + "-" + std::to_string(number);
        if (!entryExists(versions / candidate))
            return candidate;
    }
}

// A rebundled copy has the same version as the one in use, so it always gets a name that is not
// taken: for "5.0" first "5.0-tessra", then "5.0-tessra-2", "5.0-tessra-3" and so on. Nothing has
// to be moved aside.
std::string rebundleFolderName(const fs::path& versions, const std::string& name)
{
    const std::string base = name + "-tessra";
    if (!entryExists(versions / base))
        return base;
    for (int number = 2;; ++number) {
        std::string candidate = base + "-" + std::to_string(number);
        if (!entryExists(versions / candidate))
            return candidate;
    }
}

// Reads the plist back from disk after signing, before the copy can reach Versions.
void checkStagedCopy(const fs::path& copy, const std::string& identifier)
{
    const auto info = MultiAppService::readInfoPlist(copy);
    // A missing identifier compares unequal to any string, so it is refused like a wrong one.
    if (textValue(info, "CFBundleIdentifier") != identifier)
        throw MultiAppError::updateFailed("重新签名后 Bundle ID 与实例身份不一致，已停止更新。");
    const auto executable = textValue(info, "CFBundleExecutable");
    std::error_code error;
    // With an error code, exists() returns false instead of throwing, so an executable that cannot
    // be checked counts as missing.
    if (!executable || !fs::exists(copy / "Contents/MacOS" / *executable, error))
        throw MultiAppError::updateFailed("Staging 副本缺少主程序。");
}

/// Re-identifies the record after its copy was re-signed.
void takeSigning(MultiAppInstance& record, const MultiAppSigningSummary& summary)
{
    // The identifier that was really applied goes into the record, and preferredIdentifier reads
    // it from there next time, which lets the instance keep its identity across updates.
    record.instanceBundleIdentifier = summary.instanceBundleIdentifier;
    record.signing = summary;
    // Notes pile up over the life of an instance; a warning that returns with every signing is
    // listed once.
    for (const auto& warning : summary.warnings)
        addOnce(record.notes, warning);
    record.updatedAt = MultiAppDate::now();
}

/// One source application while detection runs.
struct DetectionBucket {
    // The source's bundle identifier and standardised path joined by "|", so two installations
    // with one identifier stay separate.
    std::string key;
    MultiAppUpdateDetection detection;
};

// An empty result means up to date. With a stored source version and instance version of 1.0 and
// an application now at 1.1, two reasons result: the source changed and the copy is behind. If the
// source fields already say 1.1 but the copy is still 1.0, only the last reason remains.
std::vector<std::string> changeReasons(const MultiAppInstance& instance, const MultiAppApplication& application)
{
    std::vector<std::string> reasons;
    if (application.version != instance.sourceVersion)
        reasons.push_back("原版版本号变化：" + instance.sourceVersion + std::string(kArrow) + application.version);
    if (application.buildVersion != instance.sourceBuildVersion)
        reasons.push_back("Build 版本变化：" + instance.sourceBuildVersion + std::string(kArrow)
                          + application.buildVersion);
    // Going from no team to a team, or back, counts as a change, and the missing side is shown as
    // "无".
    if (application.teamIdentifier != instance.sourceTeamIdentifier)
        reasons.push_back("Team ID 变化：" + instance.sourceTeamIdentifier.value_or("无") + std::string(kArrow)
                          + application.teamIdentifier.value_or("无"));
    // A hash missing on either side says nothing about the content, so it is not reported as a
    // change.
    if (application.executableSHA256 && instance.sourceExecutableSHA256
        && application.executableSHA256 != instance.sourceExecutableSHA256)
        reasons.emplace_back("主程序内容变化");
    if (application.version != instance.version)
        reasons.push_back("实例应用版本落后：" + instance.version + std::string(kArrow) + application.version);
    return reasons;
}

} // namespace

MultiAppUpdater::MultiAppUpdater(MultiAppService& service, Hooks hooks)
    : m_service(service)
    , m_hooks(std::move(hooks))
{
}

bool MultiAppUpdater::isRunning(const MultiAppInstance& instance) const
{
    // With no hook set, an instance counts as not running.
    return m_hooks.isRunning && m_hooks.isRunning(instance);
}

// Works in three stages: collect states and detections, store the states, then sort. Any standard
// exception outside the storing step ends in an empty list, so an empty result does not prove that
// nothing changed.
std::vector<MultiAppUpdateDetection> MultiAppUpdater::checkUpdates() noexcept
{
    try {
        const auto instances = m_service.store().loadInstances();
        // Lets instances of one source share a single inspection. Only successful inspections are
        // kept, so a source that could not be read is tried again for its next instance.
        std::vector<std::pair<std::string, MultiAppApplication>> cache;
        std::vector<DetectionBucket> buckets;
        // States are gathered first and stored together, so the store's locks are not held while
        // applications are inspected.
        std::vector<std::pair<Uuid, MultiAppInstanceUpdateState>> states;

        // Finds the bucket of a key or opens one. The returned reference points into the vector
        // and is valid only until another bucket is added, so it must be used before the next
        // call. The instance that opens the bucket sets its known version and build; later ones do
        // not change them.
        const auto bucketFor = [&](const std::string& key, const MultiAppInstance& instance, const fs::path& path,
                                   const std::string& name) -> MultiAppUpdateDetection& {
            for (auto& bucket : buckets) {
                if (bucket.key == key)
                    return bucket.detection;
            }
            MultiAppUpdateDetection detection{instance.originalBundleIdentifier, name, FileUrl{path, true},
                                              instance.sourceVersion, std::string(kUnknown),
                                              instance.sourceBuildVersion, std::string(kUnknown), {}, {}};
            buckets.push_back({key, std::move(detection)});
            return buckets.back().detection;
        };

        for (const auto& instance : instances) {
            // Other engines launch the source application itself and have no copy that could fall
            // behind.
            if (instance.engine != MultiAppEngine::clone) {
                states.emplace_back(instance.id, MultiAppInstanceUpdateState::upToDate);
                continue;
            }
            // Different spellings of one path must give the same cache entry and the same bucket
            // key.
            const fs::path path = MultiAppService::standardizedPath(instance.sourceApplicationPath.path);
            const std::string key = instance.originalBundleIdentifier + "|" + path.string();
            std::optional<MultiAppApplication> application;
            const auto cached = std::ranges::find(cache, path.string(), &decltype(cache)::value_type::first);
            if (cached != cache.end()) {
                application = cached->second;
            } else if (entryExists(path)) {
                application = m_service.functions().inspect(FileUrl{path, true}, true);
                if (application)
                    cache.emplace_back(path.string(), *application);
            }
            // Reached when the path does not exist or the inspection gives nothing. The detection
            // is named after the bundle identifier, as no application name is known, and the loop
            // goes on with the other instances.
            if (!application) {
                states.emplace_back(instance.id, MultiAppInstanceUpdateState::failed);
                auto& detection = bucketFor(key, instance, path, instance.originalBundleIdentifier);
                addOnce(detection.changeReasons, std::string("原版应用未找到"));
                addOnce(detection.affectedInstanceIDs, instance.id);
                continue;
            }
            const auto reasons = changeReasons(instance, *application);
            states.emplace_back(instance.id, reasons.empty() ? MultiAppInstanceUpdateState::upToDate
                                                             : MultiAppInstanceUpdateState::updateAvailable);
            if (reasons.empty())
                continue;
            // Instances of one source merge into one detection. With copies at 1.0 and 1.1 and a
            // source at 1.2, it lists both "1.0 → 1.2" and "1.1 → 1.2" reasons and both ids.
            auto& detection = bucketFor(key, instance, path, application->name);
            detection.currentVersion = application->version;
            detection.currentBuildVersion = application->buildVersion;
            for (const auto& reason : reasons)
                addOnce(detection.changeReasons, reason);
            addOnce(detection.affectedInstanceIDs, instance.id);
        }

        try {
            (void)m_service.store().updateInstances(
                [&](std::vector<MultiAppInstance>& records) {
                    // Matches by id against the records as they stand now: one added since the
                    // load keeps its state, and one removed since then is not brought back.
                    for (auto& record : records) {
                        const auto state = std::ranges::find(states, record.id, &decltype(states)::value_type::first);
                        if (state != states.end())
                            record.updateState = state->second;
                    }
                },
                MultiAppStore::UnreadableFile::leave);
        } catch (const std::exception&) {
            // The detections stand even when the states cannot be stored.
        }

        // The sort follows the user's preferred languages and is stable, so sources with equal
        // names stay in the order they were found.
        const NaturalOrder order = NaturalOrder::forPreferredLanguages(PreferredLanguages::current());
        std::ranges::stable_sort(buckets, [&](const DetectionBucket& a, const DetectionBucket& b) {
            return order.compare(a.detection.name, b.detection.name) < 0;
        });
        std::vector<MultiAppUpdateDetection> detections;
        for (auto& bucket : buckets)
            detections.push_back(std::move(bucket.detection));
        return detections;
    } catch (const std::exception&) {
        return {};
    }
}

MultiAppUpdatePlan MultiAppUpdater::updatePlan(std::string_view target)
{
    const auto application = m_service.resolveApplication(target);
    if (!application)
        throw MultiAppError::notFound(std::string(target));
    // Prefers a fresh inspection, but falls back to the resolved application so that a plan can
    // still be shown.
    const MultiAppApplication source = m_service.functions().inspect(application->path, true).value_or(*application);

    MultiAppUpdatePlan plan{source.bundleIdentifier, source.name, source.path, source.version, source.version, {}, {}};
    for (const auto& instance : m_service.instances(source))
        plan.items.push_back(updatePlanItem(instance, source));
    if (plan.items.empty())
        plan.warnings.emplace_back("该应用还没有多开实例。");
    return plan;
}

// Only a stopped clone whose version or build differs from the source gets canApply; in every
// other case the item carries a warning with the reason.
MultiAppUpdatePlanItem MultiAppUpdater::updatePlanItem(const MultiAppInstance& instance,
                                                       const MultiAppApplication& source) const
{
    MultiAppUpdatePlanItem item{instance.id, instance.name, instance.engine, instance.version, source.version,
                                isRunning(instance), false, {}, {}};
    if (instance.engine != MultiAppEngine::clone) {
        item.warnings.push_back(std::string(localizedName(instance.engine)) + " 直接使用原版应用，无需同步应用文件。");
        return item;
    }
    item.operations = cloneOperations();
    // The running check comes first, so a running instance shows that warning even when its
    // version already matches. The comparison of version and build is the one applyUpdate makes.
    if (item.isRunning)
        item.warnings.emplace_back("实例正在运行，需要先退出才能更新。不会强制结束进程。");
    else if (instance.version == source.version && instance.buildVersion == source.buildVersion)
        item.warnings.emplace_back("实例已与原版版本一致。");
    else
        item.canApply = true;
    return item;
}

MultiAppUpdateRecord MultiAppUpdater::applyUpdate(const Uuid& instanceID, bool dryRun, std::string_view source)
{
    // This first read only serves to refuse other engines before waiting for the lock.
    MultiAppInstance instance = m_service.instance(instanceID);
    if (instance.engine != MultiAppEngine::clone)
        throw MultiAppError::incompatible(std::string(localizedName(instance.engine))
                                          + " 引擎直接使用原版应用，无需同步应用文件。");
    const MultiAppInstanceLock lock = m_service.lockInstance(instanceID);
    // Read again because another holder of the lock may have updated or rebundled the instance in
    // between; everything below works from this copy.
    instance = m_service.instance(instanceID);
    const auto application = m_service.functions().inspect(instance.sourceApplicationPath, true);
    if (!application)
        throw MultiAppError::updateFailed("无法读取原版应用：" + instance.sourceApplicationPath.path.string());
    if (isRunning(instance))
        throw MultiAppError::updateFailed("实例正在运行，请先退出后再更新。不会强制结束进程。");

    MultiAppStore& store = m_service.store();
    MultiAppUpdateRecord record{Uuid::random(), instanceID, instance.version, application->version,
                                instance.buildVersion, application->buildVersion, MultiAppInstanceUpdateState::upToDate,
                                std::nullopt, std::nullopt, std::nullopt, MultiAppDate::now(), std::nullopt};
    // Nothing to copy, but the check is still entered in the history and a stale updateAvailable
    // state is cleared.
    if (application->version == instance.version && application->buildVersion == instance.buildVersion) {
        record.completedAt = MultiAppDate::now();
        appendUpdate(store, record);
        recordState(store, instanceID, MultiAppInstanceUpdateState::upToDate);
        return record;
    }

    const fs::path instanceDirectory = instance.instanceDirectory.path;
    const fs::path versions = instanceDirectory / "Versions";
    const fs::path bundleName = instance.applicationPath.path.filename();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const fs::path staging = m_service.storageDirectory() / "Staging"
                           / (instanceID.text() + "-" + std::to_string(seconds) + "-" + freshTag());
    // Taken before anything moves: it steers the folder name and is the way back after a failed
    // switch. It is empty when there is no current version.
    const auto previous = MultiAppService::currentVersionDirectory(instanceDirectory);
    const std::string folderName = updateFolderName(
        versions, MultiAppService::versionDirectoryName(application->version, application->buildVersion), previous);
    const fs::path versionFolder = versions / folderName;
    record.stagingPath = FileUrl{staging, true};
    // Returns before the first state change, backup or copy. The staging path in the record is
    // only a name at this point; the folder is not created.
    if (dryRun) {
        record.state = MultiAppInstanceUpdateState::readyToSwitch;
        record.completedAt = MultiAppDate::now();
        return record;
    }

    std::optional<fs::path> aside;
    bool switched = false;
    try {
        // Uses changeRecord and not recordState, because a record that has vanished must stop the
        // update here.
        changeRecord(store, instanceID, [](MultiAppInstance& stored) {
            stored.updateState = MultiAppInstanceUpdateState::backingUp;
            stored.updatedAt = MultiAppDate::now();
        });
        m_service.reached("update.savedState");
        // The backup is made before Versions is touched, and a failed or unavailable backup ends
        // the update.
        if (store.loadConfig().autoBackupBeforeUpdate) {
            if (!m_hooks.backup)
                throw MultiAppError::backupFailed("备份功能不可用。");
            record.backupPath = m_hooks.backup(instance).path;
        }
        m_service.reached("update.backedUp");

        removeEntry(staging);
        fs::create_directories(staging);
        const fs::path staged = staging / bundleName;
        m_service.copyApplication(application->path.path, staged);
        // Has to run before signing, which gives the copy the instance's identifier. It catches a
        // different application that now sits at the source path.
        if (textValue(MultiAppService::readInfoPlist(staged), "CFBundleIdentifier") != instance.originalBundleIdentifier)
            throw MultiAppError::updateFailed("原版应用的 Bundle ID 已变化（期望 " + instance.originalBundleIdentifier
                                              + "），已停止更新。");
        // The staged copy comes fresh from the source and always carries the source's identifier,
        // so that fact says nothing about the instance; hence false, and the record alone decides.
        const MultiAppSigningSummary summary = m_service.functions().apply(
            FileUrl{staged, true}, instance.originalBundleIdentifier, instanceID, instance.name,
            preferredIdentifier(instance, false), std::nullopt, instance.customIconPath);
        // Compares with the identifier that signing reports, which is also the one saved in the
        // record.
        checkStagedCopy(staged, summary.instanceBundleIdentifier);
        m_service.reached("update.staged");

        // A folder of the same name is kept aside until the instance is on the new one.
        if (entryExists(versionFolder)) {
            // A folder "5.0" becomes something like ".5.0.replaced-1A2B" in the same directory. It
            // cannot be the folder in use, since updateFolderName has steered clear of that one.
            aside = versions / ("." + folderName + ".replaced-" + freshTag());
            fs::rename(versionFolder, *aside);
        }
        fs::create_directories(versionFolder);
        // A rename moves the bundle in one step without a second copy. It needs Staging and the
        // instance directory on the same volume and throws otherwise.
        fs::rename(staged, versionFolder / bundleName);
        m_service.reached("update.movedIn");
        MultiAppService::switchCurrent(versionFolder, instanceDirectory);
        // Set only after switchCurrent returns, so the handler switches back only when Current
        // really moved.
        switched = true;
        m_service.reached("update.switchedCurrent");

        // Saved last, so the stored record does not name the new version before Current points at
        // it.
        changeRecord(store, instanceID, [&](MultiAppInstance& stored) {
            stored.version = application->version;
            stored.buildVersion = application->buildVersion;
            // Renewing the source fields along with the version leaves changeReasons with nothing
            // to report until the source changes again.
            stored.sourceVersion = application->version;
            stored.sourceBuildVersion = application->buildVersion;
            stored.sourceTeamIdentifier = application->teamIdentifier;
            stored.sourceExecutableSHA256 = application->executableSHA256;
            stored.isSandboxed = application->isSandboxed;
            takeSigning(stored, summary);
            stored.updateState = MultiAppInstanceUpdateState::completed;
        });
    } catch (const std::exception& error) {
        // Current goes back first, so that it no longer points at the new folder when the clean-up
        // below begins. Without an earlier version there is nothing to return to.
        if (switched && previous) {
            try {
                MultiAppService::switchCurrent(*previous, instanceDirectory);
            } catch (const std::exception&) {
            }
        }
        if (aside) {
            removeEntry(versionFolder);
            std::error_code ignored;
            fs::rename(*aside, versionFolder, ignored);
        }
        removeEntry(staging);
        const std::string description = describe(error);
        recordState(store, instanceID, MultiAppInstanceUpdateState::failed);
        record.state = MultiAppInstanceUpdateState::failed;
        record.errorMessage = description;
        record.completedAt = MultiAppDate::now();
        appendUpdate(store, record);
        store.appendLog("更新实例 " + instance.name + " 失败：" + description);
        recordTask(store, "update", source, instanceID, MultiAppTaskStatus::failed, description);
        // Callers see only MultiAppError for standard exceptions: one of that type passes on
        // unchanged, and others are wrapped with their text.
        if (const auto* multiApp = dynamic_cast<const MultiAppError*>(&error))
            throw *multiApp;
        throw MultiAppError::updateFailed(error.what());
    }

    m_service.reached("update.savedRecord");
    // The record now names the new version, so the replaced folder is not needed for a return.
    // Nothing from here on is rolled back.
    if (aside)
        removeEntry(*aside);
    // Pruning needs the record as just saved; the local instance still describes the old version.
    if (const auto updated = store.instance(instanceID))
        MultiAppService::pruneVersions(*updated, store.loadConfig().keepVersions);
    m_service.reached("update.pruned");
    record.state = MultiAppInstanceUpdateState::completed;
    record.completedAt = MultiAppDate::now();
    appendUpdate(store, record);
    // The local instance was not changed by the edit, so its version is still the old one and the
    // entry reads, for example, "1.0 → 1.1".
    store.appendLog("更新实例 " + instance.name + " " + instance.version + std::string(kArrow) + application->version);
    recordTask(store, "update", source, instanceID, MultiAppTaskStatus::completed, "更新到 " + application->version);
    return record;
}

MultiAppInstance MultiAppUpdater::rebundleInstance(const Uuid& id)
{
    MultiAppInstance instance = m_service.instance(id);
    if (instance.engine != MultiAppEngine::clone)
        throw MultiAppError::incompatible(std::string(localizedName(instance.engine)) + " 引擎没有可重建的应用副本。");
    const MultiAppInstanceLock lock = m_service.lockInstance(id);
    instance = m_service.instance(id);
    if (isRunning(instance))
        throw MultiAppError::taskRunning("实例正在运行，请先退出后再重建身份。");
    // The source of this copy is the instance's own bundle, so the version stays as it is and the
    // source application need not be present.
    const fs::path application = instance.applicationPath.path;
    const auto info = entryExists(application) ? MultiAppService::readInfoPlist(application) : std::nullopt;
    if (!info)
        throw MultiAppError::notFound("实例应用不存在：" + application.string());

    // A missing identifier becomes an empty string, which is treated as unlike the source's, so an
    // identifier already in the record is kept.
    const std::string currentIdentifier = textValue(info, "CFBundleIdentifier").value_or("");
    const auto version = textValue(info, "CFBundleShortVersionString");
    const auto build = textValue(info, "CFBundleVersion");
    // If the copy still carries the source's identifier, a new one is generated even when the
    // record claims its own.
    const std::string preferred
        = preferredIdentifier(instance, currentIdentifier == instance.originalBundleIdentifier);
    const fs::path instanceDirectory = instance.instanceDirectory.path;
    const fs::path versions = instanceDirectory / "Versions";
    const fs::path versionFolder = versions / rebundleFolderName(
        versions, MultiAppService::versionDirectoryName(version.value_or(instance.version),
                                                        build.value_or(instance.buildVersion)));
    const fs::path bundleName = application.filename();
    const fs::path staging = m_service.storageDirectory() / "Staging" / ("rebundle-" + id.text() + "-" + freshTag());
    const auto previous = MultiAppService::currentVersionDirectory(instanceDirectory);

    MultiAppStore& store = m_service.store();
    // Filled by the edit below. changeRecord throws when there is no record to edit, so it holds a
    // value once the try block is passed.
    std::optional<MultiAppInstance> changed;
    bool switched = false;
    try {
        removeEntry(staging);
        fs::create_directories(staging);
        const fs::path staged = staging / bundleName;
        m_service.copyApplication(application, staged);
        const MultiAppSigningSummary summary
            = m_service.functions().apply(FileUrl{staged, true}, instance.originalBundleIdentifier, id, instance.name,
                                          preferred, std::nullopt, instance.customIconPath);
        fs::create_directories(versionFolder);
        fs::rename(staged, versionFolder / bundleName);
        MultiAppService::switchCurrent(versionFolder, instanceDirectory);
        switched = true;
        // The source fields are left alone: with a copy at 1.0 and a source at 1.1, the next
        // checkUpdates still offers the update.
        changeRecord(store, id, [&](MultiAppInstance& stored) {
            stored.version = version.value_or(stored.version);
            stored.buildVersion = build.value_or(stored.buildVersion);
            takeSigning(stored, summary);
            stored.updateState = MultiAppInstanceUpdateState::upToDate;
            changed = stored;
        });
    } catch (const std::exception& error) {
        // The earlier folder was never moved, so pointing Current back at it is enough to restore
        // the instance.
        if (switched && previous) {
            try {
                MultiAppService::switchCurrent(*previous, instanceDirectory);
            } catch (const std::exception&) {
            }
        }
        removeEntry(staging);
        // Unlike a failed update, this writes no state, history, task or log entry; the caller
        // gets the error alone.
        if (const auto* multiApp = dynamic_cast<const MultiAppError*>(&error))
            throw *multiApp;
        throw MultiAppError::signingFailed(error.what());
    }
    // The bundle has been moved out, so only its staging folder is left to remove.
    removeEntry(staging);
    store.appendLog("重建实例身份 " + instance.name + std::string(kArrow) + changed->instanceBundleIdentifier);
    recordTask(store, "rebundle", "cli", id, MultiAppTaskStatus::completed,
               "实例 Bundle ID → " + changed->instanceBundleIdentifier);
    return *changed;
}

} // namespace tessra
