#pragma once

#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/PluginFolderListing.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// The folders the installer moves and removes under the data root: staging folders in
/// `Downloads/`, version folders in `Plugins/<id>/` with their aside copies, and a
/// plug-in's install and data folders. Before each move or removal the target is checked
/// to lie directly in the folder it belongs to; a version folder is only replaced after
/// the old one was moved aside, so a failure or a crash at any step loses no version.
/// An uninstall first renames the plug-in's folders aside, to
/// `Plugins/.<id>.<UUID>.uninstall` and `PluginData/.<id>.<UUID>.uninstall`, and deletes
/// them only once the record is gone from the registry file: until then one rename puts
/// each back whole.
class InstallFolders final {
public:
    explicit InstallFolders(PluginPaths paths) : m_paths(std::move(paths)) {}

    /// A new `Downloads/extract-<UUID>` path; nothing is created.
    [[nodiscard]] std::filesystem::path newStagingFolder() const;

    /// Removes a staging folder; a failure is ignored.
    void removeStagingFolder(const std::filesystem::path& folder) const noexcept;

    /// Moves an existing `Plugins/<id>/<version>` to `Plugins/<id>/.<version>.aside`,
    /// replacing a stale aside copy; false when there was no version folder.
    /// Throws `std::filesystem::filesystem_error` or `PathError`.
    bool moveVersionAside(std::string_view pluginID, std::string_view version) const;

    /// Moves `staging` to `Plugins/<id>/<version>`, making the plug-in's folder first.
    /// Throws `std::filesystem::filesystem_error` or `PathError`.
    void moveIntoVersion(const std::filesystem::path& staging, std::string_view pluginID, std::string_view version) const;

    /// Deletes the aside copy once its replacement is final; a failure is ignored.
    void discardAside(std::string_view pluginID, std::string_view version) const noexcept;

    /// Removes `Plugins/<id>/<version>` and puts its aside copy back when there is one;
    /// failures are ignored.
    void removeVersion(std::string_view pluginID, std::string_view version) const noexcept;

    /// Puts an aside copy back where no version folder stands; a failure is ignored.
    void restoreAside(std::string_view pluginID, std::string_view version) const noexcept;

    /// Renames `Plugins/<id>/` to its uninstall aside name and returns that path; none
    /// when there is no such entry. Throws `std::filesystem::filesystem_error` or `PathError`.
    [[nodiscard]] std::optional<std::filesystem::path> movePluginFolderAside(std::string_view pluginID) const;

    /// The same for `PluginData/<id>/`.
    [[nodiscard]] std::optional<std::filesystem::path> moveDataFolderAside(std::string_view pluginID) const;

    /// Renames an uninstall aside folder back to its plug-in's name, never over an
    /// existing entry; a failure is ignored (the folder then waits for the next start).
    void putBackUninstallAside(const std::filesystem::path& aside) const noexcept;

    /// Deletes an uninstall aside folder (a link itself, never what it points to); a
    /// failure is ignored.
    void removeUninstallAside(const std::filesystem::path& aside) const noexcept;

    /// After a crash: every uninstall aside entry in `Plugins/` and `PluginData/` whose
    /// plug-in `isInstalled` still names goes back, unless an entry of its name stands
    /// there again (then it stays, so nothing is lost); those of plug-ins no longer
    /// installed are deleted. Failures are ignored.
    void recoverUninstallAsides(const std::function<bool(std::string_view)>& isInstalled) const noexcept;

    /// After a crash: every aside copy whose version folder is missing is moved back,
    /// every other one is removed. Failures are ignored.
    void recoverAsideCopies() const noexcept;
    /// The same after `listing` of `Plugins/`, read once for the whole start-up.
    void recoverAsideCopies(const PluginFolderListing& listing) const noexcept;

    /// The aside name of a version: ".<version>.aside".
    [[nodiscard]] static std::string asideName(std::string_view version);

    /// The plug-in id an uninstall aside name ".<id>.<UUID>.uninstall" carries; none for
    /// any other name.
    [[nodiscard]] static std::optional<std::string> uninstallAsidePluginID(std::string_view name);

private:
    [[nodiscard]] std::filesystem::path asideFolder(std::string_view pluginID, std::string_view version) const;
    [[nodiscard]] std::optional<std::filesystem::path> moveAsideForUninstall(const std::filesystem::path& parent,
                                                                             std::string_view pluginID) const;
    /// `Plugins/` or `PluginData/` when `aside` lies directly in one of them.
    [[nodiscard]] std::optional<std::filesystem::path> uninstallParent(const std::filesystem::path& aside) const;

    const PluginPaths m_paths;
};

} // namespace tessra
