/*
 * Carries out the application manager's tasks for desktop entries: listing, sizing, finding
 * leftover folders, trashing and launching. scan turns index entries into ManagedApplication
 * records, asks DebianPackages about their programs in one batch and stores the package sizes in a
 * process-wide table, which size reads first. size and dataDirectories look the entry up again by
 * its path, because the record carries neither the program nor the Flatpak ID. Path checks come
 * before a location is trashed or listed as leftover, and launching runs on a worker that posts
 * its outcome to the main queue.
 */
#include "TessraBuiltins/AppManager/DesktopEntryApplications.h"

#include "TessraBuiltins/AppManager/AppManagerError.h"
#include "TessraBuiltins/AppManager/DebianPackages.h"
#include "TessraBuiltins/AppManager/ModificationTime.h"
#include "TessraBuiltins/ProtectedLocation.h"

#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/DesktopEntryLauncher.h"
#include "Platform/Files/SafePathComponent.h"
#include "Platform/Files/Trash.h"
#include "Platform/Files/UserFolders.h"
#include "TessraCore/Foundation/HostLanguage.h"
#include "TessraCore/Foundation/MainQueue.h"
#include "TessraCore/Foundation/PathComponent.h"
#include "TessraCore/Foundation/WorkerPool.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

namespace tessra::DesktopEntryApplications {
namespace {

namespace fs = std::filesystem;

/// Names of folders that desktops and their libraries share in the user's preferences,
/// data and caches folders: never one application's leftovers.
constexpr std::array<std::string_view, 18> kSharedFolderNames = {
    "autostart", "applications", "icons", "mime", "fonts", "fontconfig", "gtk-2.0", "gtk-3.0", "gtk-4.0",
    "dconf", "pulse", "systemd", "menus", "Trash", "keyrings", "recently-used.xbel", "user-dirs.dirs", "Tessra",
};
/// Shorter names are too general to be one application's.
constexpr std::size_t kMinimumNameLength = 3;

/// The Installed-Size of each entry's package as the last scan found it, by entry file.
struct PackageSizes {
    // Guards bytes, which scan writes and size reads, possibly from different threads.
    std::mutex lock;
    std::map<std::string, std::int64_t> bytes;
};

PackageSizes& packageSizes()
{
    // A local static is built once, on first use, even when several threads arrive together.
    static PackageSizes sizes;
    return sizes;
}

/// Whether dpkg may speak for the entry's program: a Flatpak entry's program is Flatpak's
/// own launcher, whose package says nothing of the application.
bool hasPackagedProgram(const DesktopEntry& entry)
{
    return !entry.executable.empty() && entry.flatpakID.empty();
}

ManagedApplication application(const DesktopEntry& entry, const std::optional<DebianPackages::PackageFacts>& package)
{
    ManagedApplication result;
    result.name = entry.name;
    result.bundleIdentifier = entry.identifier();
    // An entry without package facts still gets a record, with an empty version.
    result.version = package ? package->version : std::string();
    result.path = entry.file.string();
    result.lastModified = modificationTime(entry.file);
    result.isSystem = !entry.isUserEntry;
    result.kind = ManagedApplication::Kind::desktopEntry;
    return result;
}

bool isSharedName(std::string_view name)
{
    return std::find(kSharedFolderNames.begin(), kSharedFolderNames.end(), name) != kSharedFolderNames.end();
}

bool isUsableName(const std::string& name)
{
    // The name is appended to the user's folders, so it has to be a single component. "vi" fails
    // on length and "icons" as a shared name; the comparison with shared names is case-sensitive.
    return name.size() >= kMinimumNameLength && isSafePathComponent(name) && !isSharedName(name);
}

/// `location` is a folder that stays inside `folder`, also with its links resolved.
bool isFolderInside(const fs::path& location, const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(location, error))
        return false;
    // Both paths are resolved so that links cannot make an outside folder look contained. If the
    // first call fails, error stays set and the second is not made.
    const fs::path resolved = fs::canonical(location, error);
    const fs::path resolvedFolder = error ? fs::path() : fs::canonical(folder, error);
    if (error)
        return false;
    const fs::path relative = resolved.lexically_relative(resolvedFolder);
    // For a folder "/data", "/data/foo" gives "foo" and passes; a link to "/data" itself gives "."
    // and a link to "/other" gives "../other", and both are refused.
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

/// `file` lies in the user's own applications folder, as written and with links resolved.
bool isUserEntryFile(const fs::path& file)
{
    const fs::path folder = DesktopEntryIndex::userApplicationFolder();
    // Normalising first removes inner ".." parts, so a path written through the folder and out
    // again is judged by where it ends.
    const fs::path normal = file.lexically_normal();
    const fs::path relative = normal.lexically_relative(folder);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return false;
    std::error_code error;
    // symlink_status looks at the entry itself, so a link counts even when its target is gone,
    // while a folder is refused.
    const auto status = fs::symlink_status(normal, error);
    if (error || !(fs::is_regular_file(status) || fs::is_symlink(status)))
        return false;
    // A file directly in the folder passes even if that folder is itself a link; a file in a
    // subfolder passes only if the subfolder resolves to a place inside.
    return normal.parent_path() == folder || isFolderInside(normal.parent_path(), folder);
}

void finish(const std::function<void(std::optional<std::string>)>& completion, std::optional<std::string> message)
{
    // The closure owns copies of the callback and the message, because it runs after this function
    // has returned.
    if (completion)
        MainQueue::current()->post([completion, message = std::move(message)] { completion(message); });
}

} // namespace

std::vector<ManagedApplication> scan(bool includeSystemApplications)
{
    std::vector<DesktopEntry> entries = DesktopEntryIndex::entries(HostLanguage::current());
    // Filtering comes before the package query, so entries that are left out add no paths to it.
    if (!includeSystemApplications)
        std::erase_if(entries, [](const DesktopEntry& entry) { return !entry.isUserEntry; });
    std::vector<fs::path> programs;
    for (const DesktopEntry& entry : entries) {
        if (hasPackagedProgram(entry))
            programs.push_back(entry.executable);
    }
    const auto packages = DebianPackages::owners(programs);
    std::vector<ManagedApplication> applications;
    std::map<std::string, std::int64_t> sizes;
    for (const DesktopEntry& entry : entries) {
        // The lookup uses the executable exactly as it was passed to owners, which keys its result
        // by the paths given; entries sharing a program therefore share its facts.
        const auto package = hasPackagedProgram(entry) ? packages.find(entry.executable) : packages.end();
        const auto facts = package == packages.end() ? std::nullopt : std::optional(package->second);
        if (facts && facts->installedBytes)
            sizes[entry.file.string()] = *facts->installedBytes;
        applications.push_back(application(entry, facts));
    }
    {
        // The lock is taken after the slow package query and held just for the merge. Merging
        // leaves other paths in place, so a scan of user entries does not drop the sizes found by
        // a wider one.
        PackageSizes& known = packageSizes();
        const std::lock_guard guard(known.lock);
        for (auto& [path, bytes] : sizes)
            known.bytes[path] = bytes;
    }
    return applications;
}

std::int64_t size(const ManagedApplication& application)
{
    {
        // The inner scope releases the lock before the index and the disk are read.
        PackageSizes& known = packageSizes();
        const std::lock_guard guard(known.lock);
        if (const auto found = known.bytes.find(application.path); found != known.bytes.end())
            return found->second;
    }
    const auto entry = DesktopEntryIndex::entry(application.path, HostLanguage::current());
    if (!entry || entry->executable.empty())
        return 0;
    std::error_code error;
    const auto bytes = fs::file_size(entry->executable, error);
    return error ? 0 : static_cast<std::int64_t>(bytes);
}

std::vector<fs::path> dataDirectories(const ManagedApplication& application)
{
    const auto entry = DesktopEntryIndex::entry(application.path, HostLanguage::current());
    std::vector<std::string> names;
    // Keeps names unique, so an ID equal to the program's file name does not list the same folder
    // twice.
    const auto addName = [&](const std::string& name) {
        if (isUsableName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    addName(application.bundleIdentifier);
    if (entry && !entry->executable.empty())
        addName(entry->executable.filename().string());
    // Each location is paired with the folder it has to stay in, which the check below needs. Two
    // usable names in three folders make six candidates, ordered by folder and then by name.
    std::vector<std::pair<fs::path, fs::path>> candidates;
    for (const fs::path& folder : {UserFolders::preferencesDirectory(), UserFolders::applicationSupportDirectory(),
                                   UserFolders::cachesDirectory()}) {
        for (const std::string& name : names)
            candidates.emplace_back(appendingPathComponent(folder, name), folder);
    }
    if (entry && isUsableName(entry->flatpakID)) {
        const fs::path flatpakData = UserFolders::homeDirectory() / ".var/app";
        candidates.emplace_back(appendingPathComponent(flatpakData, entry->flatpakID), flatpakData);
    }
    std::vector<fs::path> existing;
    for (const auto& [location, folder] : candidates) {
        // Missing locations drop out here too, since isFolderInside accepts existing directories
        // only.
        if (isFolderInside(location, folder) && !isProtectedLocation(location))
            existing.push_back(location);
    }
    return existing;
}

void trash(const ManagedApplication& application)
{
    // The check comes before the move, so a refused entry throws with nothing changed.
    if (!isUserEntryFile(application.path))
        throw AppManagerError(AppManagerError::Kind::installedByPackageManager);
    (void)Trash::moveToTrash(application.path);
}

void open(const ManagedApplication& application, std::function<void(std::optional<std::string>)> completion)
{
    // The task takes its own copy of the path, so the caller's record need not outlive this call.
    WorkerPool::global().submit([file = fs::path(application.path), completion = std::move(completion)] {
        try {
            DesktopEntryLauncher::launch(file);
            finish(completion, std::nullopt);
        } catch (const std::exception& failure) {
            finish(completion, std::string(failure.what()));
        }
    });
}

} // namespace tessra::DesktopEntryApplications
