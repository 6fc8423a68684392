#include "TessraCore/Host/InstallFolders.h"

#include "Platform/NoReplaceRename.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/PathError.h"
#include "TessraCore/Foundation/Uuid.h"

#include <system_error>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingPrefix = "extract-";
constexpr std::string_view kAsidePrefix = ".";
constexpr std::string_view kAsideSuffix = ".aside";
constexpr std::string_view kUninstallSuffix = ".uninstall";
constexpr std::size_t kUuidLength = 36;

void requireDirectChild(const fs::path& folder, const fs::path& target)
{
    if (!isDirectChild(folder, target))
        throw PathError(target.string());
}

bool isPresent(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// Removes `target` (a link itself, never what it points to) when it lies directly in `folder`.
void removeIfDirectChild(const fs::path& folder, const fs::path& target) noexcept
{
    if (!isDirectChild(folder, target))
        return;
    std::error_code error;
    fs::remove_all(target, error);
}

/// Renames `from` to `to`, both checked to lie directly in `folder`; never over an existing entry.
void moveWithin(const fs::path& fromFolder, const fs::path& from, const fs::path& toFolder, const fs::path& to)
{
    requireDirectChild(fromFolder, from);
    requireDirectChild(toFolder, to);
    renameNoReplace(from, to);
}

/// The names of the entries directly in `folder`; empty when it cannot be listed.
std::vector<std::string> entryNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

} // namespace

std::string InstallFolders::asideName(std::string_view version)
{
    return std::string(kAsidePrefix).append(version).append(kAsideSuffix);
}

fs::path InstallFolders::asideFolder(std::string_view pluginID, std::string_view version) const
{
    return appendingPathComponent(m_paths.pluginDirectory(pluginID), asideName(version));
}

fs::path InstallFolders::newStagingFolder() const
{
    return appendingPathComponent(m_paths.downloadsDirectory(), std::string(kStagingPrefix) + Uuid::random().text());
}

void InstallFolders::removeStagingFolder(const fs::path& folder) const noexcept
{
    removeIfDirectChild(m_paths.downloadsDirectory(), folder);
}

bool InstallFolders::moveVersionAside(std::string_view pluginID, std::string_view version) const
{
    const fs::path pluginFolder = m_paths.pluginDirectory(pluginID);
    const fs::path versionFolder = m_paths.versionDirectory(pluginID, version);
    if (!isPresent(versionFolder))
        return false;
    const fs::path aside = asideFolder(pluginID, version);
    requireDirectChild(pluginFolder, aside);
    fs::remove_all(aside); // a stale copy: the version folder is the one to keep
    moveWithin(pluginFolder, versionFolder, pluginFolder, aside);
    return true;
}

void InstallFolders::moveIntoVersion(const fs::path& staging, std::string_view pluginID, std::string_view version) const
{
    const fs::path pluginFolder = m_paths.pluginDirectory(pluginID);
    requireDirectChild(m_paths.pluginsDirectory(), pluginFolder);
    fs::create_directories(pluginFolder);
    moveWithin(m_paths.downloadsDirectory(), staging, pluginFolder, m_paths.versionDirectory(pluginID, version));
}

void InstallFolders::discardAside(std::string_view pluginID, std::string_view version) const noexcept
{
    try {
        removeIfDirectChild(m_paths.pluginDirectory(pluginID), asideFolder(pluginID, version));
    } catch (const std::exception&) {
        // An id or version that is no path component has no aside copy.
    }
}

void InstallFolders::removeVersion(std::string_view pluginID, std::string_view version) const noexcept
{
    try {
        removeIfDirectChild(m_paths.pluginDirectory(pluginID), m_paths.versionDirectory(pluginID, version));
    } catch (const std::exception&) {
        return;
    }
    restoreAside(pluginID, version);
}

void InstallFolders::restoreAside(std::string_view pluginID, std::string_view version) const noexcept
{
    try {
        const fs::path pluginFolder = m_paths.pluginDirectory(pluginID);
        const fs::path aside = asideFolder(pluginID, version);
        if (isPresent(aside))
            moveWithin(pluginFolder, aside, pluginFolder, m_paths.versionDirectory(pluginID, version));
    } catch (const std::exception&) {
        // The copy stays aside; the next start puts it back if its folder is still missing.
    }
}

std::optional<std::string> InstallFolders::uninstallAsidePluginID(std::string_view name)
{
    // "." id "." UUID ".uninstall"
    const std::size_t fixedLength = kAsidePrefix.size() + 1 + kUuidLength + kUninstallSuffix.size();
    if (name.size() <= fixedLength || !name.starts_with(kAsidePrefix) || !name.ends_with(kUninstallSuffix))
        return std::nullopt;
    name.remove_prefix(kAsidePrefix.size());
    name.remove_suffix(kUninstallSuffix.size());
    const std::string_view uuid = name.substr(name.size() - kUuidLength);
    name.remove_suffix(kUuidLength);
    if (!name.ends_with('.') || !Uuid::parse(uuid))
        return std::nullopt;
    name.remove_suffix(1);
    if (!isSafePathComponent(name))
        return std::nullopt;
    return std::string(name);
}

std::optional<fs::path> InstallFolders::moveAsideForUninstall(const fs::path& parent, std::string_view pluginID) const
{
    const fs::path folder = appendingPathComponent(parent, pluginID);
    if (!isPresent(folder))
        return std::nullopt;
    const fs::path aside = appendingPathComponent(
        parent, std::string(kAsidePrefix).append(pluginID).append(".").append(Uuid::random().text()).append(kUninstallSuffix));
    moveWithin(parent, folder, parent, aside);
    return aside;
}

std::optional<fs::path> InstallFolders::movePluginFolderAside(std::string_view pluginID) const
{
    return moveAsideForUninstall(m_paths.pluginsDirectory(), pluginID);
}

std::optional<fs::path> InstallFolders::moveDataFolderAside(std::string_view pluginID) const
{
    return moveAsideForUninstall(m_paths.pluginDataDirectory(), pluginID);
}

std::optional<fs::path> InstallFolders::uninstallParent(const fs::path& aside) const
{
    if (!uninstallAsidePluginID(aside.filename().string()))
        return std::nullopt;
    for (const fs::path& parent : {m_paths.pluginsDirectory(), m_paths.pluginDataDirectory()}) {
        if (isDirectChild(parent, aside))
            return parent;
    }
    return std::nullopt;
}

void InstallFolders::putBackUninstallAside(const fs::path& aside) const noexcept
{
    try {
        const auto parent = uninstallParent(aside);
        if (!parent)
            return;
        const std::string pluginID = *uninstallAsidePluginID(aside.filename().string());
        moveWithin(*parent, aside, *parent, appendingPathComponent(*parent, pluginID));
    } catch (const std::exception&) {
        // The folder stays aside; the next start puts it back while the plug-in is installed.
    }
}

void InstallFolders::removeUninstallAside(const fs::path& aside) const noexcept
{
    try {
        if (const auto parent = uninstallParent(aside))
            removeIfDirectChild(*parent, aside);
    } catch (const std::exception&) {
        // What stays is deleted at the next start: its record is gone.
    }
}

void InstallFolders::recoverUninstallAsides(const std::function<bool(std::string_view)>& isInstalled) const noexcept
{
    for (const fs::path& parent : {m_paths.pluginsDirectory(), m_paths.pluginDataDirectory()}) {
        try {
            for (const std::string& name : entryNames(parent)) {
                const auto pluginID = uninstallAsidePluginID(name);
                if (!pluginID)
                    continue;
                if (isInstalled(*pluginID))
                    putBackUninstallAside(parent / name);
                else
                    removeUninstallAside(parent / name);
            }
        } catch (const std::exception&) {
            // Best effort: what could not be mended waits for the next start.
        }
    }
}

void InstallFolders::recoverAsideCopies() const noexcept
{
    recoverAsideCopies(PluginFolderListing::read(m_paths.pluginsDirectory()));
}

void InstallFolders::recoverAsideCopies(const PluginFolderListing& listing) const noexcept
{
    try {
        for (const PluginFolderListing::Folder& folder : listing.folders) {
            const std::string& pluginID = folder.name;
            if (!isSafePathComponent(pluginID) || uninstallAsidePluginID(pluginID))
                continue;
            const fs::path pluginFolder = listing.plugins / pluginID;
            for (const PluginFolderListing::Entry& entry : folder.entries) {
                const std::string& name = entry.name;
                if (name.size() < kAsidePrefix.size() + kAsideSuffix.size() || !name.starts_with(kAsidePrefix)
                    || !name.ends_with(kAsideSuffix))
                    continue;
                const std::string version =
                    name.substr(kAsidePrefix.size(), name.size() - kAsidePrefix.size() - kAsideSuffix.size());
                if (isSafePathComponent(version) && !isPresent(pluginFolder / version))
                    restoreAside(pluginID, version);
                else
                    removeIfDirectChild(pluginFolder, pluginFolder / name);
            }
        }
    } catch (const std::exception&) {
        // Recovery is best effort: what it could not mend stays for the next start.
    }
}

} // namespace tessra
