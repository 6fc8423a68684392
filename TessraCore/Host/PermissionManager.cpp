#include "TessraCore/Host/PermissionManager.h"

#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Package/Capability.h"
#include "TessraCore/Package/PluginManifest.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

namespace tessra {
namespace fs = std::filesystem;

namespace {

using GrantTable = std::map<std::string, std::vector<GrantedPermission>, std::less<>>;

constexpr std::int64_t kPermissionFileSchemaVersion = 1;

/// The file's form: "schemaVersion" (required, its value ignored) and "grants".
struct PermissionFile final {
    std::int64_t schemaVersion = kPermissionFileSchemaVersion;
    GrantTable grants{};
};

void to_json(Json& json, const PermissionFile& file)
{
    json = Json::object();
    json::put(json, "schemaVersion", file.schemaVersion);
    json::put(json, "grants", file.grants);
}

void from_json(const Json& json, PermissionFile& file)
{
    file.schemaVersion = json::required<std::int64_t>(json, "schemaVersion");
    file.grants = json::required<GrantTable>(json, "grants");
}

/// The file's content; nothing when it is missing or damaged.
std::optional<PermissionFile> loadGrants(const fs::path& file)
{
    try {
        return JSONCoding::read<PermissionFile>(file);
    } catch (const fs::filesystem_error&) {
    } catch (const JSONError&) {
    }
    return std::nullopt;
}

/// The risk that decides whether a declaration needs approval: never lower than the
/// capability's own, whatever the manifest claims.
PermissionRisk approvalRisk(const PluginPermissionDeclaration& declaration) noexcept
{
    const auto capability = fromRawValue<Capability>(declaration.id);
    if (!capability)
        return declaration.risk;
    return std::max(declaration.risk, risk(*capability), [](PermissionRisk a, PermissionRisk b) {
        return sortWeight(a) < sortWeight(b);
    });
}

} // namespace

PermissionManager::PermissionManager(const PluginPaths& paths)
    : m_fileURL(paths.permissionsFile())
{
    try {
        paths.createBaseDirectories();
    } catch (const fs::filesystem_error&) {
        // Loading and saving go ahead and may fail in turn.
    }
    std::optional<PermissionFile> loaded = loadGrants(m_fileURL);
    m_fileCurrent = loaded && loaded->schemaVersion == kPermissionFileSchemaVersion;
    if (loaded)
        m_grants = std::move(loaded->grants);
}

std::set<std::string> PermissionManager::grantedCapabilities(std::string_view pluginID) const
{
    std::set<std::string> granted;
    std::lock_guard lock(m_lock);
    const auto found = m_grants.find(pluginID);
    if (found == m_grants.end())
        return granted;
    for (const auto& permission : found->second)
        granted.insert(permission.capability);
    return granted;
}

bool PermissionManager::isGranted(std::string_view capability, std::string_view pluginID) const
{
    return grantedCapabilities(pluginID).contains(std::string(capability));
}

std::vector<PluginPermissionDeclaration> PermissionManager::pendingPermissions(const PluginManifest& manifest) const
{
    const auto granted = grantedCapabilities(manifest.id);
    std::vector<PluginPermissionDeclaration> pending;
    for (const auto& declaration : manifest.permissions) {
        if (approvalRisk(declaration) != PermissionRisk::low && !granted.contains(declaration.id))
            pending.push_back(declaration);
    }
    std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        return sortWeight(approvalRisk(a)) > sortWeight(approvalRisk(b));
    });
    return pending;
}

void PermissionManager::grantLowRisk(const PluginManifest& manifest)
{
    std::vector<std::string> lowRisk;
    for (const auto& declaration : manifest.permissions) {
        if (approvalRisk(declaration) == PermissionRisk::low)
            lowRisk.push_back(declaration.id);
    }
    try {
        (void)grant(lowRisk, manifest.id);
    } catch (const TessraError&) {
        // An id outside the capability list: nothing is granted, and the dispatcher refuses its commands.
    }
}

std::vector<std::string> PermissionManager::grant(const std::vector<std::string>& capabilities,
                                                  const std::string& pluginID)
{
    std::vector<std::string> unknown;
    std::copy_if(capabilities.begin(), capabilities.end(), std::back_inserter(unknown),
                 [](const std::string& id) { return !fromRawValue<Capability>(id); });
    if (!unknown.empty())
        throw TessraError::permissionDenied(std::move(unknown));

    // The file keeps whole seconds; so does the record in memory, so a reload changes nothing.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::lock_guard lock(m_lock);
    const auto [entry, added] = m_grants.try_emplace(pluginID);
    auto& grants = entry->second;
    bool changed = added;
    std::set<std::string> granted;
    for (const auto& permission : grants)
        granted.insert(permission.capability);
    for (const auto& id : capabilities) {
        if (granted.insert(id).second) {
            grants.push_back(GrantedPermission{.capability = id, .grantedAt = now});
            changed = true;
        }
    }
    // Granting what is held already (the built-ins' grants at every start-up) leaves the file alone.
    if (changed || !m_fileCurrent)
        save();
    return capabilities;
}

void PermissionManager::revokeAll(std::string_view pluginID)
{
    std::lock_guard lock(m_lock);
    if (const auto found = m_grants.find(pluginID); found != m_grants.end())
        m_grants.erase(found);
    save();
}

void PermissionManager::resetAll()
{
    std::lock_guard lock(m_lock);
    m_grants.clear();
    save();
}

std::vector<std::string> PermissionManager::addedPermissions(const std::vector<std::string>& oldIDs,
                                                             const std::vector<std::string>& newIDs)
{
    const std::set<std::string> old(oldIDs.begin(), oldIDs.end());
    std::set<std::string> added;
    for (const auto& id : newIDs) {
        if (!old.contains(id))
            added.insert(id);
    }
    return {added.begin(), added.end()};
}

void PermissionManager::save() const noexcept
{
    try {
        m_fileCurrent = false;
        JSONCoding::write(PermissionFile{.schemaVersion = kPermissionFileSchemaVersion, .grants = m_grants},
                          m_fileURL);
        m_fileCurrent = true;
    } catch (const std::exception&) {
        // The grants in memory stay in effect; the next change tries again.
    }
}

} // namespace tessra
