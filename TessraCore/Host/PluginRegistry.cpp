#include "TessraCore/Host/PluginRegistry.h"

#include "Platform/NoReplaceRename.h"
#include "Platform/SystemLog.h"
#include "TessraCore/Foundation/ErrorDescription.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/PluginPaths.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

namespace tessra {
namespace fs = std::filesystem;

namespace {

constexpr auto kCorruptCopyPrefix = "installed-plugins.corrupt-";
constexpr auto kCorruptCopySuffix = ".json";
constexpr std::int64_t kSchemaVersion = 1;

using Records = std::map<std::string, PluginInstallation, std::less<>>;

/// The whole registry file.
struct RegistryFile {
    std::int64_t schemaVersion = kSchemaVersion;
    Records plugins;
};

void from_json(const Json& json, RegistryFile& file)
{
    // Required, but any version reads: the next save writes 1.
    file.schemaVersion = json::required<std::int64_t>(json, "schemaVersion");
    file.plugins = json::required<Records>(json, "plugins");
}

/// The file's text for `plugins`, written without copying the records.
std::string encodeRegistryFile(const Records& plugins)
{
    Json json = Json::object();
    json::put(json, "schemaVersion", kSchemaVersion);
    json::put(json, "plugins", plugins);
    return JSONCoding::dump(json, true);
}

/// Where the damaged file is kept for the user: beside it, named by the current second.
fs::path damagedFileCopy(const fs::path& file)
{
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return file.parent_path() / (kCorruptCopyPrefix + std::to_string(now.time_since_epoch().count()) + kCorruptCopySuffix);
}

/// A name already taken is never replaced: the damaged file then stays, and the next
/// save replaces it.
void moveDamagedFileAside(const fs::path& file) noexcept
{
    try {
        renameNoReplace(file, damagedFileCopy(file));
    } catch (const std::exception&) {
    }
}

/// Keeps the whole file before records are left out of it; never over an existing
/// file. Returns what became of the copy, for the log line.
std::string copyDamagedFile(const fs::path& file) noexcept
{
    try {
        const fs::path copy = damagedFileCopy(file);
        fs::copy_file(file, copy, fs::copy_options::none);
        return "the file was copied to " + copy.string();
    } catch (...) {
        return "the file could not be copied: " + describe(std::current_exception());
    }
}

/// Leaves out every record filed under a key other than its own id: acting on one by
/// its key would change another plug-in. Each is named in the system log.
void dropMisfiledRecords(Records& records, const fs::path& file)
{
    std::vector<std::string> misfiled;
    for (const auto& [key, record] : records) {
        if (key != record.manifest.id)
            misfiled.push_back(key);
    }
    if (misfiled.empty())
        return;
    const std::string copied = copyDamagedFile(file);
    for (const std::string& key : misfiled) {
        const auto found = records.find(key);
        writeSystemLog("Tessra registry dropped the record under \"" + key + "\" holding plug-in \""
                       + found->second.manifest.id + "\"; " + copied);
        records.erase(found);
    }
}

/// A record with its display name looked up once, so the sort compares fixed keys.
struct NamedRecord {
    std::string name;
    const PluginInstallation* installation = nullptr;
};

} // namespace

PluginRegistry::PluginRegistry(const PluginPaths& paths) : m_fileURL(paths.registryFile())
{
    try {
        paths.createBaseDirectories();
    } catch (const std::exception&) {
        // Loading and saving report for themselves.
    }
    load();
}

void PluginRegistry::load()
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(m_fileURL, error)))
        return;
    std::int64_t schemaVersion = 0;
    try {
        RegistryFile file = JSONCoding::read<RegistryFile>(m_fileURL);
        schemaVersion = file.schemaVersion;
        m_plugins = std::move(file.plugins);
    } catch (const std::exception&) {
        moveDamagedFileAside(m_fileURL);
        return;
    }
    const std::size_t read = m_plugins.size();
    dropMisfiledRecords(m_plugins, m_fileURL);
    m_fileCurrent = schemaVersion == kSchemaVersion && m_plugins.size() == read;
}

void PluginRegistry::write() const
{
    m_fileCurrent = false;
    JSONCoding::writeData(encodeRegistryFile(m_plugins), m_fileURL);
    m_fileCurrent = true;
}

void PluginRegistry::save() const noexcept
{
    try {
        write();
    } catch (...) {
        writeSystemLog("Tessra registry write failed: " + describe(std::current_exception()));
    }
}

void PluginRegistry::postDidChange() const
{
    // Only the address travels: observers re-read the registry they hold.
    const void* object = this;
    MainQueue::runOnMainThread(
        [object] { NotificationCenter::defaultCenter().post(std::string(didChangeNotification), object); });
}

std::optional<PluginInstallation> PluginRegistry::plugin(std::string_view id) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_plugins.find(id);
    if (found == m_plugins.end())
        return std::nullopt;
    return found->second;
}

std::vector<PluginInstallation> PluginRegistry::all() const
{
    const auto languages = Localization::preferredLanguages();
    const auto order = NaturalOrder::forPreferredLanguages(languages);

    const std::lock_guard lock(m_lock);
    std::vector<NamedRecord> named;
    named.reserve(m_plugins.size());
    for (const auto& [id, installation] : m_plugins)
        named.push_back({installation.name(languages), &installation});
    // Collation, then code points, then id: a strict weak order even where the
    // collation calls two different names equal ("alpha" and "Alpha").
    std::ranges::stable_sort(named, [&order](const NamedRecord& a, const NamedRecord& b) {
        if (const auto collated = order.compare(a.name, b.name); collated != 0)
            return collated < 0;
        if (a.name != b.name)
            return a.name < b.name;
        return a.installation->id() < b.installation->id();
    });
    std::vector<PluginInstallation> result;
    result.reserve(named.size());
    for (const auto& record : named)
        result.push_back(*record.installation);
    return result;
}

std::size_t PluginRegistry::installedCount() const
{
    const std::lock_guard lock(m_lock);
    return m_plugins.size();
}

bool PluginRegistry::isInstalled(std::string_view id) const
{
    const std::lock_guard lock(m_lock);
    return m_plugins.contains(id);
}

void PluginRegistry::mutate(std::string_view id, bool notify, const std::function<void(PluginInstallation&)>& change)
{
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_plugins.find(id);
        if (found == m_plugins.end())
            return;
        PluginInstallation copy = found->second;
        change(copy);
        // After the change, so the stamp always wins.
        copy.updatedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        found->second = std::move(copy);
        save();
    }
    if (notify)
        postDidChange();
}

void PluginRegistry::upsert(const PluginInstallation& installation, bool notify)
{
    {
        const std::lock_guard lock(m_lock);
        // Re-registering the same record at every start-up leaves the file alone.
        const auto found = m_plugins.find(installation.manifest.id);
        const bool unchanged = found != m_plugins.end() && found->second == installation;
        if (!unchanged || !m_fileCurrent) {
            m_plugins.insert_or_assign(installation.manifest.id, installation);
            save();
        }
    }
    if (notify)
        postDidChange();
}

void PluginRegistry::remove(std::string_view id)
{
    {
        const std::lock_guard lock(m_lock);
        if (const auto found = m_plugins.find(id); found != m_plugins.end())
            m_plugins.erase(found);
        save();
    }
    postDidChange();
}

void PluginRegistry::removeDurably(std::string_view id)
{
    {
        const std::lock_guard lock(m_lock);
        Records::node_type record;
        if (const auto found = m_plugins.find(id); found != m_plugins.end())
            record = m_plugins.extract(found);
        try {
            write();
        } catch (...) {
            if (record)
                m_plugins.insert(std::move(record));
            throw;
        }
    }
    postDidChange();
}

void PluginRegistry::replaceAll(const std::vector<PluginInstallation>& installations)
{
    {
        const std::lock_guard lock(m_lock);
        m_plugins.clear();
        for (const auto& installation : installations)
            m_plugins.insert_or_assign(installation.manifest.id, installation);
        save();
    }
    postDidChange();
}

} // namespace tessra
