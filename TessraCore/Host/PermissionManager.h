#pragma once

#include "TessraCore/Host/GrantedPermission.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

class PluginPaths;
struct PluginManifest;
struct PluginPermissionDeclaration;

/// The capabilities granted to each plug-in, kept in `Config/permissions.json`.
///
/// The file is read once, at creation; afterwards the grants in memory are the truth
/// and the whole file is written again after every change, with the lock held, so
/// concurrent grants never lose one another. A failed write is ignored: the grants in
/// memory stay in effect. Any thread may call.
class PermissionManager final {
public:
    /// Creates the data root's base folders (a failure is ignored) and loads the file;
    /// a missing or damaged file gives no grants and is replaced at the next save.
    explicit PermissionManager(const PluginPaths& paths);

    PermissionManager(const PermissionManager&) = delete;
    PermissionManager& operator=(const PermissionManager&) = delete;

    /// `<root>/Config/permissions.json`.
    [[nodiscard]] const std::filesystem::path& fileURL() const noexcept { return m_fileURL; }

    /// The capability ids granted to the plug-in; empty when it has none.
    [[nodiscard]] std::set<std::string> grantedCapabilities(std::string_view pluginID) const;

    [[nodiscard]] bool isGranted(std::string_view capability, std::string_view pluginID) const;

    /// The medium- and high-risk declarations of the manifest without a grant, high
    /// before medium, each risk in manifest order. A capability counts at its own risk
    /// when the manifest declares it lower.
    [[nodiscard]] std::vector<PluginPermissionDeclaration> pendingPermissions(const PluginManifest& manifest) const;

    /// Grants every low-risk capability the manifest declares (and only those whose own
    /// risk is low too). Always records an entry for the plug-in, possibly empty.
    void grantLowRisk(const PluginManifest& manifest);

    /// Records a grant, timed now, of each id not yet granted (earlier grants keep their
    /// time) and saves. Returns `capabilities` unchanged. Throws
    /// `TessraError::permissionDenied` with the ids that are not capabilities, recording nothing.
    std::vector<std::string> grant(const std::vector<std::string>& capabilities, const std::string& pluginID);

    /// Removes every grant of the plug-in and saves.
    void revokeAll(std::string_view pluginID);

    /// Removes every grant of every plug-in and saves.
    void resetAll();

    /// The ids of `newIDs` not in `oldIDs`, without repeats, in plain string order.
    [[nodiscard]] static std::vector<std::string> addedPermissions(const std::vector<std::string>& oldIDs,
                                                                   const std::vector<std::string>& newIDs);

private:
    /// Called with the lock held.
    void save() const noexcept;

    const std::filesystem::path m_fileURL;
    mutable std::mutex m_lock;
    /// Plug-in id to its grants, in the order they were made.
    std::map<std::string, std::vector<GrantedPermission>, std::less<>> m_grants;
    /// Whether the file is known to hold `m_grants`: read cleanly or last written without error.
    mutable bool m_fileCurrent = false;
};

} // namespace tessra
