#include "TessraBuiltins/MultiApp/Service/MultiAppStore.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Files/CorruptFileAside.h"
#include "Platform/Files/FileIO.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

using MultiAppEntries::entryExists;

constexpr std::int64_t kSchemaVersion = 1;
constexpr std::string_view kConfigFile = "config.json";
constexpr std::string_view kApplicationsFile = "applications.json";
constexpr std::string_view kInstancesFile = "instances.json";
constexpr std::string_view kTasksFile = "tasks.json";
constexpr std::string_view kUpdatesFile = "updates.json";
constexpr std::string_view kBackupsFile = "backups.json";
constexpr std::string_view kLogFile = "operations.log";
constexpr std::string_view kLockFile = ".store.lock";
constexpr mode_t kLockFileMode = 0600;

/// ".<one of the six files>.<UUID>.tmp": what a replacing write of this store leaves
/// when it is cut off.
bool isTemporaryFileOfStore(const std::string& name)
{
    constexpr std::string_view kTemporarySuffix = ".tmp";
    for (const std::string_view file : {kConfigFile, kApplicationsFile, kInstancesFile, kTasksFile, kUpdatesFile,
                                        kBackupsFile}) {
        const std::string prefix = "." + std::string(file) + ".";
        if (name.size() <= prefix.size() + kTemporarySuffix.size() || !name.starts_with(prefix)
            || !name.ends_with(kTemporarySuffix))
            continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size());
        if (Uuid::parse(middle))
            return true;
    }
    return false;
}

MultiAppConfig defaultConfig()
{
    return MultiAppConfig{1, {}, MultiAppInstanceUpdatePolicy::confirmBeforeUpdate, 2, true};
}

/// The advisory lock every store on the directory takes around one change; the lock
/// file is made once and then only ever opened. Throws `std::filesystem::filesystem_error`.
class DirectoryLock final {
public:
    explicit DirectoryLock(const fs::path& root)
        : m_file(::open((root / kLockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode))
    {
        if (!m_file)
            throwFileError("open", root / kLockFile, errno);
        while (::flock(m_file.get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                throwFileError("lock", root / kLockFile, errno);
        }
    }
    // Closing the descriptor releases the lock.

private:
    FileDescriptor m_file;
};

/// What reading one file found: nothing there, a file that does not read, or its value.
struct Reading {
    bool damaged = false;
    std::optional<Json> value;
};

Reading readJSON(const fs::path& file)
{
    if (!entryExists(file))
        return {};
    try {
        return {false, JSONCoding::parse(JSONCoding::readData(file))};
    } catch (const std::exception&) {
        return {true, std::nullopt};
    }
}

template <class Record>
struct ListReading {
    std::vector<Record> records;
    std::optional<MultiAppDate> scannedAt;
    bool damaged = false;
};

template <class Record>
ListReading<Record> readList(const fs::path& file, std::string_view key)
{
    const Reading reading = readJSON(file);
    if (!reading.value)
        return {{}, std::nullopt, reading.damaged};
    try {
        const Json& json = *reading.value;
        json::requireObject(json);
        (void)json::required<std::int64_t>(json, "schemaVersion");
        ListReading<Record> list;
        list.records = json::required<std::vector<Record>>(json, key);
        if (key == "applications")
            list.scannedAt = json::optional<MultiAppDate>(json, "scannedAt");
        return list;
    } catch (const std::exception&) {
        return {{}, std::nullopt, true};
    }
}

struct ConfigReading {
    MultiAppConfig config = defaultConfig();
    bool damaged = false;
};

ConfigReading readConfig(const fs::path& file)
{
    const Reading reading = readJSON(file);
    if (!reading.value)
        return {defaultConfig(), reading.damaged};
    try {
        return {reading.value->get<MultiAppConfig>(), false};
    } catch (const std::exception&) {
        return {defaultConfig(), true};
    }
}

/// The replacing write of a store file, after keeping a damaged one aside.
void writeJSON(const fs::path& file, const Json& value, bool damaged)
{
    const std::string text = JSONCoding::dump(value, true);
    if (damaged)
        moveCorruptFileAside(file);
    JSONCoding::writeData(text, file);
}

template <class Record>
Json listFile(std::string_view key, const std::vector<Record>& records)
{
    Json json = Json::object();
    json::put(json, "schemaVersion", kSchemaVersion);
    json::put(json, key, records);
    return json;
}

template <class Record>
void upsert(std::vector<Record>& records, const Record& record)
{
    const auto it = std::ranges::find_if(records, [&](const Record& r) { return r.id == record.id; });
    if (it == records.end())
        records.push_back(record);
    else
        *it = record;
}

template <class Record>
void keepLast(std::vector<Record>& records, std::size_t limit)
{
    if (records.size() > limit)
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(limit));
}

} // namespace

MultiAppStore::MultiAppStore(const fs::path& root)
    : m_root(fs::absolute(root).lexically_normal())
{
    if (!m_root.has_filename() && m_root.has_parent_path())
        m_root = m_root.parent_path();
    std::error_code ignored;
    fs::create_directories(m_root, ignored);
}

void MultiAppStore::ensureDirectories() const
{
    for (const char* folder : {"Instances", "Backups", "Staging"})
        fs::create_directories(m_root / folder);
}

MultiAppConfig MultiAppStore::loadConfig() const
{
    const std::lock_guard guard(m_mutex);
    return readConfig(m_root / kConfigFile).config;
}

void MultiAppStore::saveConfig(const MultiAppConfig& config)
{
    (void)updateConfig([&](MultiAppConfig& stored) { stored = config; });
}

MultiAppConfig MultiAppStore::updateConfig(const std::function<void(MultiAppConfig&)>& change)
{
    const std::lock_guard guard(m_mutex);
    const DirectoryLock lock(m_root);
    const fs::path file = m_root / kConfigFile;
    ConfigReading reading = readConfig(file);
    change(reading.config);
    writeJSON(file, Json(reading.config), reading.damaged);
    return reading.config;
}

MultiAppStore::Applications MultiAppStore::loadApplications() const
{
    const std::lock_guard guard(m_mutex);
    auto list = readList<MultiAppApplication>(m_root / kApplicationsFile, "applications");
    return {std::move(list.records), list.scannedAt};
}

void MultiAppStore::saveApplications(const std::vector<MultiAppApplication>& applications)
{
    const std::lock_guard guard(m_mutex);
    const DirectoryLock lock(m_root);
    const fs::path file = m_root / kApplicationsFile;
    const bool damaged = readList<MultiAppApplication>(file, "applications").damaged;
    Json json = listFile("applications", applications);
    json::put(json, "scannedAt", MultiAppDate::now());
    writeJSON(file, json, damaged);
}

std::vector<MultiAppInstance> MultiAppStore::loadInstances() const
{
    const std::lock_guard guard(m_mutex);
    return readList<MultiAppInstance>(m_root / kInstancesFile, "instances").records;
}

std::optional<MultiAppInstance> MultiAppStore::instance(const Uuid& id) const
{
    for (auto& record : loadInstances()) {
        if (record.id == id)
            return std::move(record);
    }
    return std::nullopt;
}

template <class Record>
bool MultiAppStore::change(std::string_view file, std::string_view key,
                           const std::function<void(std::vector<Record>&)>& edit, UnreadableFile unreadable)
{
    const std::lock_guard guard(m_mutex);
    const DirectoryLock lock(m_root);
    const fs::path path = m_root / file;
    auto list = readList<Record>(path, key);
    if (list.damaged && unreadable == UnreadableFile::leave)
        return false;
    edit(list.records);
    writeJSON(path, listFile(key, list.records), list.damaged);
    return true;
}

void MultiAppStore::saveInstances(const std::vector<MultiAppInstance>& instances)
{
    change<MultiAppInstance>(kInstancesFile, "instances", [&](auto& records) { records = instances; });
}

void MultiAppStore::upsertInstance(const MultiAppInstance& instance)
{
    change<MultiAppInstance>(kInstancesFile, "instances", [&](auto& records) { upsert(records, instance); });
}

void MultiAppStore::removeInstance(const Uuid& id)
{
    change<MultiAppInstance>(kInstancesFile, "instances",
                             [&](auto& records) { std::erase_if(records, [&](const auto& r) { return r.id == id; }); });
}

bool MultiAppStore::updateInstances(const std::function<void(std::vector<MultiAppInstance>&)>& edit,
                                    UnreadableFile unreadable)
{
    return change<MultiAppInstance>(kInstancesFile, "instances", edit, unreadable);
}

bool MultiAppStore::updateInstance(const Uuid& id, const std::function<void(MultiAppInstance&)>& edit)
{
    bool found = false;
    const bool readable = updateInstances(
        [&](std::vector<MultiAppInstance>& records) {
            for (auto& record : records) {
                if (record.id == id) {
                    edit(record);
                    found = true;
                }
            }
        },
        UnreadableFile::leave);
    return readable && found;
}

std::vector<fs::path> MultiAppStore::removeLeftoverTemporaryFiles() noexcept
{
    std::vector<fs::path> removed;
    try {
        const std::lock_guard guard(m_mutex);
        const DirectoryLock lock(m_root);
        std::error_code error;
        for (fs::directory_iterator entry(m_root, error), end; !error && entry != end; entry.increment(error)) {
            if (!isTemporaryFileOfStore(entry->path().filename().string()))
                continue;
            std::error_code removeError;
            if (fs::remove(entry->path(), removeError))
                removed.push_back(entry->path());
        }
    } catch (...) {
        // What stays is removed by a later start.
    }
    return removed;
}

std::vector<MultiAppTaskRecord> MultiAppStore::loadTasks() const
{
    const std::lock_guard guard(m_mutex);
    return readList<MultiAppTaskRecord>(m_root / kTasksFile, "records").records;
}

void MultiAppStore::upsertTask(const MultiAppTaskRecord& task)
{
    change<MultiAppTaskRecord>(kTasksFile, "records", [&](auto& records) {
        upsert(records, task);
        keepLast(records, kTaskLimit);
    });
}

std::vector<MultiAppUpdateRecord> MultiAppStore::loadUpdates() const
{
    const std::lock_guard guard(m_mutex);
    return readList<MultiAppUpdateRecord>(m_root / kUpdatesFile, "records").records;
}

void MultiAppStore::appendUpdate(const MultiAppUpdateRecord& update)
{
    change<MultiAppUpdateRecord>(kUpdatesFile, "records", [&](auto& records) {
        records.push_back(update);
        keepLast(records, kUpdateLimit);
    });
}

std::vector<MultiAppBackupRecord> MultiAppStore::loadBackups() const
{
    const std::lock_guard guard(m_mutex);
    return readList<MultiAppBackupRecord>(m_root / kBackupsFile, "records").records;
}

void MultiAppStore::appendBackup(const MultiAppBackupRecord& backup)
{
    change<MultiAppBackupRecord>(kBackupsFile, "records", [&](auto& records) { records.push_back(backup); });
}

void MultiAppStore::appendLog(std::string_view message) noexcept
{
    try {
        const std::string line = "[" + MultiAppDate::now().text() + "] " + replacingInvalidUTF8(message) + "\n";
        const std::lock_guard guard(m_mutex);
        std::error_code ignored;
        fs::create_directories(m_root, ignored);
        const DirectoryLock lock(m_root);
        const fs::path file = m_root / kLogFile;
        const FileDescriptor log(::open(file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
        if (log) {
            writeAll(log.get(), line, file);
            return;
        }
        // A first line makes the whole file; an existing log is never replaced.
        if (errno == ENOENT)
            JSONCoding::writeData(line, file);
    } catch (...) {
        // The log is a record for people: losing a line never fails an operation.
    }
}

} // namespace tessra
