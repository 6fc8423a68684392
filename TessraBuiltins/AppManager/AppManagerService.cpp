/*
 * Lists installed applications, measures them, finds the data they leave behind and moves either
 * to the trash. Records come from two sources, bundles in application folders and desktop entries,
 * and for size, data, trashing and opening the record's kind picks the route. A record from scan()
 * is what the other calls work on, and nothing is kept here between calls. The listing and
 * measuring calls turn a standard exception into an empty or zero result, while trash() lets it
 * reach the caller.
 */
#include "TessraBuiltins/AppManager/AppManagerService.h"

#include "TessraBuiltins/AppManager/DesktopEntryApplications.h"
#include "TessraBuiltins/AppManager/ModificationTime.h"
#include "TessraBuiltins/ApplicationFolderWalk.h"
#include "TessraBuiltins/BundleInfo.h"
#include "TessraBuiltins/DiskUsage.h"
#include "TessraBuiltins/ProtectedLocation.h"
#include "TessraBuiltins/SecurityFix/SecurityFixLaunch.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/Trash.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/Workspace.h"
#include "TessraCore/Foundation/Localization.h"
#include "TessraCore/Foundation/NaturalOrder.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// Folders of the desktop's own that live in the data folder beside applications'.
constexpr std::array<std::string_view, 10> kReservedDataFolderNames = {
    "applications", "desktop-directories", "icons", "mime", "fonts",
    "sounds", "themes", "keyrings", "Trash", "Tessra",
};

// Contents and modification time are read through the resolved path, but the record keeps the path
// where the bundle was found. For a linked bundle, later calls such as trash() and reveal()
// therefore act on the link's path, not on its target.
ManagedApplication readApplication(const fs::path& found, const fs::path& canonical)
{
    const auto information = Bundle::infoDictionary(canonical);
    ManagedApplication application;
    application.name = BundleInfo::displayName(information, canonical);
    application.bundleIdentifier = BundleInfo::string(information, "CFBundleIdentifier");
    application.version = BundleInfo::string(information, "CFBundleShortVersionString");
    application.path = found.string();
    application.lastModified = modificationTime(canonical);
    // The test is on the found path, so a link in /Applications to a bundle under /System/ does
    // not count as a system application.
    application.isSystem = application.path.starts_with("/System/");
    return application;
}

/// By name in the user's natural order, then by path.
void sortByName(std::vector<ManagedApplication>& applications)
{
    const NaturalOrder order = NaturalOrder::forPreferredLanguages(Localization::preferredLanguages());
    std::sort(applications.begin(), applications.end(), [&](const ManagedApplication& a, const ManagedApplication& b) {
        const auto byName = order.compare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.path < b.path;
    });
}

// Adds up the lengths of regular files, as the fallback of size(). Links are neither counted nor
// followed, and a file whose size cannot be read is left out. An error while walking ends the loop
// with the total reached so far, so the result can be lower than the real size.
std::int64_t regularFileBytes(const fs::path& folder)
{
    std::int64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && walk != end; walk.increment(error)) {
        if (walk->symlink_status().type() != fs::file_type::regular)
            continue;
        std::error_code sizeError;
        const auto bytes = walk->file_size(sizeError);
        if (!sizeError)
            total += static_cast<std::int64_t>(bytes);
    }
    return total;
}

/// The leftover locations an application's identifier and name give, whether or not
/// they exist. A location whose name is not one safe path component is left out.
std::vector<fs::path> candidateLocations(const ManagedApplication& application)
{
    const std::string& identifier = application.bundleIdentifier;
    // Without an identifier there are no candidates at all, not even the folder bearing the
    // application's name, since a name alone is weak evidence of ownership.
    if (identifier.empty())
        return {};
    const bool identifierIsSafe = isSafePathComponent(identifier);
    const fs::path dataFolder = UserFolders::applicationSupportDirectory();
    const fs::path library = UserFolders::homeDirectory() / "Library";
    std::vector<fs::path> locations;
    // Reserved names matter because cleanData() trashes what is listed here: an application named
    // "icons" must not claim the icons folder shared by the whole desktop.
    const auto inDataFolder = [&](const std::string& name) {
        const bool reserved = std::find(kReservedDataFolderNames.begin(), kReservedDataFolderNames.end(), name)
            != kReservedDataFolderNames.end();
        if (isSafePathComponent(name) && !reserved)
            locations.push_back(appendingPathComponent(dataFolder, name));
    };
    const auto byIdentifier = [&](const fs::path& folder, const std::string& suffix) {
        if (identifierIsSafe)
            locations.push_back(appendingPathComponent(folder, identifier + suffix));
    };
    // For the identifier com.example.App and the name App, the steps below give eight locations:
    // two in the data folder, one in caches, com.example.App.plist in preferences,
    // com.example.App.savedState, and one in each of the three library folders.
    if (identifierIsSafe)
        inDataFolder(identifier);
    inDataFolder(application.name);
    byIdentifier(UserFolders::cachesDirectory(), "");
    byIdentifier(UserFolders::preferencesDirectory(), ".plist");
    byIdentifier(library / "Saved Application State", ".savedState");
    for (const char* folder : {"Containers", "Group Containers", "HTTPStorages"})
        byIdentifier(library / folder, "");
    return locations;
}

} // namespace

std::vector<fs::path> AppManagerService::applicationFolders(bool includeSystemApplications)
{
    // Order matters: scan() keeps the first of several bundles with the same identifier, so a copy
    // in /Applications wins over one in the home folder, and both win over the system folders.
    std::vector<fs::path> folders {"/Applications", UserFolders::homeDirectory() / "Applications"};
    if (includeSystemApplications) {
        folders.emplace_back("/System/Applications");
        folders.emplace_back("/System/Cryptexes/App/System/Applications");
    }
    return folders;
}

std::vector<ManagedApplication> AppManagerService::scan(bool includeSystemApplications) noexcept
{
    std::vector<ManagedApplication> applications;
    // The scan of the folders catches its own exceptions; this block covers building the folder
    // list, so that a failure there still leaves the desktop entries to be listed.
    try {
        applications = scan(applicationFolders(includeSystemApplications));
    } catch (const std::exception&) {
    }
    std::vector<ManagedApplication> entries = desktopEntryApplications(includeSystemApplications);
    // Each group arrives already sorted and they are not merged, so the result is bundles by name
    // followed by desktop entries by name.
    applications.insert(applications.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    return applications;
}

std::vector<ManagedApplication> AppManagerService::desktopEntryApplications(bool includeSystemApplications) noexcept
{
    try {
        std::vector<ManagedApplication> applications = DesktopEntryApplications::scan(includeSystemApplications);
        sortByName(applications);
        return applications;
    } catch (const std::exception&) {
        // A failed scan looks the same to the caller as one that found nothing.
        return {};
    }
}

std::vector<ManagedApplication> AppManagerService::scan(const std::vector<fs::path>& folders) noexcept
{
    try {
        std::vector<ManagedApplication> applications;
        std::set<std::string> seen;
        for (const fs::path& folder : folders) {
            for (const fs::path& bundle : ApplicationFolderWalk::bundles(folder)) {
                std::error_code error;
                // Resolving fails for a dangling link or a bundle removed since the walk, and then
                // only that bundle is skipped.
                const fs::path canonical = fs::canonical(bundle, error);
                if (error)
                    continue;
                ManagedApplication application = readApplication(bundle.lexically_normal(), canonical);
                // The prefixes keep the two sorts of key apart, so an identifier that reads like a
                // path cannot match a real path. Two copies of com.example.App share one "id:" key
                // and the second is dropped. Bundles without an identifier count as the same only
                // when they resolve to one place, as with two links to one bundle.
                const std::string key = application.bundleIdentifier.empty() ? "path:" + canonical.string()
                                                                              : "id:" + application.bundleIdentifier;
                if (seen.insert(key).second)
                    applications.push_back(std::move(application));
            }
        }
        sortByName(applications);
        return applications;
    } catch (const std::exception&) {
        return {};
    }
}

std::int64_t AppManagerService::size(const ManagedApplication& application) noexcept
{
    try {
        if (application.kind == ManagedApplication::Kind::desktopEntry)
            return DesktopEntryApplications::size(application);
        // The file-by-file sum is used only when DiskUsage has no answer. A result of 0 can mean
        // an empty bundle or a failure.
        if (const auto bytes = DiskUsage::bytes(application.path))
            return *bytes;
        return regularFileBytes(application.path);
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<fs::path> AppManagerService::dataDirectories(const ManagedApplication& application) noexcept
{
    try {
        if (application.kind == ManagedApplication::Kind::desktopEntry)
            return DesktopEntryApplications::dataDirectories(application);
        std::vector<fs::path> existing;
        for (const fs::path& location : candidateLocations(application)) {
            std::error_code error;
            // The status is that of the location itself, so a link whose target is gone is still
            // listed. A status that cannot be read counts as absent, and protected locations are
            // dropped here, before cleanData() can reach them.
            if (fs::exists(fs::symlink_status(location, error)) && !isProtectedLocation(location))
                existing.push_back(location);
        }
        return existing;
    } catch (const std::exception&) {
        return {};
    }
}

RemovalCount AppManagerService::cleanData(const ManagedApplication& application) noexcept
{
    RemovalCount result;
    // The locations are worked out afresh rather than taken from the caller, so what is trashed
    // may differ from a list shown earlier. Each move has its own try, so one failure does not
    // stop the rest: three locations with one failure add two to removed and one to failed.
    for (const fs::path& location : dataDirectories(application)) {
        try {
            (void)Trash::moveToTrash(location);
            ++result.removed;
        } catch (const std::exception&) {
            ++result.failed;
        }
    }
    return result;
}

// Moves only the application and leaves its data to cleanData(). For a bundle, that call works
// from the record's fields and not from the bundle on disk, so it still finds the data after this
// one.
void AppManagerService::trash(const ManagedApplication& application)
{
    if (application.kind == ManagedApplication::Kind::desktopEntry)
        return DesktopEntryApplications::trash(application);
    (void)Trash::moveToTrash(application.path);
}

void AppManagerService::open(const ManagedApplication& application,
                             std::function<void(std::optional<std::string>)> completion)
{
    // The completion is moved into exactly one of the two routes, which then has the duty of
    // calling it.
    if (application.kind == ManagedApplication::Kind::desktopEntry)
        return DesktopEntryApplications::open(application, std::move(completion));
    SecurityFixLaunch::open(application.path, application.name, std::move(completion));
}

void AppManagerService::reveal(const ManagedApplication& application) noexcept
{
    // Both kinds take this route, as the record's path is all that is needed.
    Workspace::reveal(application.path);
}

} // namespace tessra
