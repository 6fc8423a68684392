#include "TessraBuiltins/StorageCleaner/StorageCleanerService.h"

#include "TessraBuiltins/DiskUsage.h"
#include "TessraBuiltins/ProtectedLocation.h"
#include "TessraBuiltins/StorageCleaner/StorageCleanerError.h"
#include "TessraBuiltins/ToolOutput.h"

#include "Platform/Files/Trash.h"
#include "Platform/Files/UserFolders.h"
#include "Platform/SystemLog.h"
#include "Platform/Workspace.h"
#include "TessraCore/Foundation/PathComponent.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using Kind = CleanerTarget::Kind;

/// Paths inside home shallower than this (counting "/") are never cleaned.
constexpr std::ptrdiff_t kMinimumCleanableComponents = 4;
constexpr std::string_view kStorageSettingsURL = "x-apple.systempreferences:com.apple.preferences.storage";

/// Folders that are packages: their contents are one document or program.
constexpr std::array<std::string_view, 9> kPackageExtensions = {
    ".app", ".appex", ".bundle", ".framework", ".kext", ".plugin", ".xpc", ".pkg", ".photoslibrary",
};

/// Each `~/.var/app/<application>/cache` that exists: sandboxed applications' caches.
std::vector<fs::path> sandboxCaches(const fs::path& home)
{
    std::vector<fs::path> caches;
    std::error_code error;
    for (fs::directory_iterator walk(home / ".var/app", error), end; !error && walk != end; walk.increment(error)) {
        std::error_code statusError;
        const fs::path cache = walk->path() / "cache";
        if (fs::is_directory(cache, statusError))
            caches.push_back(cache);
    }
    std::sort(caches.begin(), caches.end());
    return caches;
}

std::vector<CleanerTarget> cacheTargets(const fs::path& home, const fs::path& caches)
{
    return {
        {"cache.user", Kind::cache, {caches}},
        {"cache.container", Kind::cache, sandboxCaches(home)},
        {"cache.crash", Kind::cache, {}},
    };
}

std::vector<CleanerTarget> developerTargets(const fs::path& home, const fs::path& caches)
{
    const auto target = [](const char* key, std::vector<fs::path> paths) {
        return CleanerTarget {key, Kind::developer, std::move(paths)};
    };
    return {
        target("dev.xcode.derivedData", {}),
        target("dev.xcode.deviceSupport", {}),
        target("dev.xcode.archives", {}),
        target("dev.cocoapods", {}),
        target("dev.npm", {home / ".npm/_cacache"}),
        target("dev.yarn", {caches / "yarn"}),
        target("dev.pip", {caches / "pip"}),
        target("dev.goBuild", {caches / "go-build"}),
        target("dev.goMod", {home / "go/pkg/mod"}),
        // Only the caches: ~/.gradle also holds settings and credentials.
        target("dev.gradle", {home / ".gradle/caches"}),
        target("dev.maven", {home / ".m2/repository"}),
        // Docker's images and volumes belong to its daemon, and ~/.docker holds credentials.
        target("dev.docker", {}),
        target("dev.homebrew", {caches / "Homebrew"}),
        target("dev.composer", {caches / "composer"}),
        target("dev.gem", {caches / "gem"}),
    };
}

/// Whether a resolved path may be cleaned.
bool isCleanable(const fs::path& resolved, const fs::path& home)
{
    if (isInside("/Library/Logs", resolved))
        return true;
    return isInside(home, resolved) && std::distance(resolved.begin(), resolved.end()) >= kMinimumCleanableComponents;
}

void moveCounting(const fs::path& item, RemovalCount& count)
{
    try {
        if (isProtectedLocation(item))
            return;
        (void)Trash::moveToTrash(item);
        ++count.removed;
    } catch (const std::exception&) {
        ++count.failed;
    }
}

void cleanPath(const fs::path& path, Kind kind, const fs::path& home, RemovalCount& count)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error || !isCleanable(resolved, home))
        return;
    // A target that is a link names another place, often a folder of the user's own:
    // neither it nor its entries are moved. (A final "/" would make the test follow it.)
    const fs::path normal = path.lexically_normal();
    const fs::path named = normal.has_filename() ? normal : normal.parent_path();
    if (fs::is_symlink(named, error)) {
        writeSystemLog("Storage clean skipped " + path.string() + ": it is a symbolic link to " + resolved.string());
        ++count.failed;
        return;
    }
    if (kind == Kind::developer)
        return moveCounting(resolved, count);
    if (!fs::is_directory(resolved, error))
        return;
    std::vector<fs::path> entries;
    for (fs::directory_iterator walk(resolved, error), end; !error && walk != end; walk.increment(error))
        entries.push_back(walk->path());
    if (error) {
        ++count.failed;
        return;
    }
    for (const fs::path& entry : entries)
        moveCounting(entry, count);
}

/// `$XDG_CONFIG_HOME/user-dirs.dirs`: XDG_<NAME>_DIR → the folder.
std::map<std::string, fs::path> userDirectories(const fs::path& home)
{
    std::map<std::string, fs::path> folders;
    std::ifstream file(UserFolders::preferencesDirectory() / "user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        const auto equals = line.find('=');
        if (line.starts_with("#") || equals == std::string::npos)
            continue;
        std::string_view value = std::string_view(line).substr(equals + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        std::string text;
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (value[index] == '\\' && index + 1 < value.size())
                ++index;
            text += value[index];
        }
        if (text.starts_with("$HOME"))
            text = home.string() + text.substr(std::string_view("$HOME").size());
        if (text.starts_with("/"))
            folders[line.substr(0, equals)] = fs::path(text).lexically_normal();
    }
    return folders;
}

bool isPackage(const fs::path& folder)
{
    std::string extension = folder.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kPackageExtensions.begin(), kPackageExtensions.end(), extension) != kPackageExtensions.end();
}

/// Adds the regular files of at least `threshold` bytes below `root`, keyed by path.
void collectLargeFiles(const fs::path& root, std::int64_t threshold, std::map<std::string, std::int64_t>& found)
{
    std::vector<fs::path> folders {root};
    while (!folders.empty()) {
        const fs::path folder = folders.back();
        folders.pop_back();
        std::error_code error;
        for (fs::directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
            if (walk->path().filename().string().starts_with("."))
                continue;
            std::error_code entryError;
            const fs::file_status status = walk->symlink_status(entryError);
            if (status.type() == fs::file_type::directory && !isPackage(walk->path())) {
                folders.push_back(walk->path());
            } else if (status.type() == fs::file_type::regular) {
                const auto bytes = walk->file_size(entryError);
                if (!entryError && static_cast<std::int64_t>(bytes) >= threshold)
                    found[walk->path().string()] = static_cast<std::int64_t>(bytes);
            }
        }
    }
}

} // namespace

std::vector<CleanerTarget> StorageCleanerService::targets(Kind kind) noexcept
{
    try {
        const fs::path home = UserFolders::homeDirectory();
        const fs::path caches = UserFolders::cachesDirectory();
        switch (kind) {
        case Kind::cache:
            return cacheTargets(home, caches);
        case Kind::logs:
            // Linux keeps no per-user or system log folder of this kind.
            return {{"logs.user", Kind::logs, {}}, {"logs.system", Kind::logs, {}}};
        case Kind::developer:
            return developerTargets(home, caches);
        }
    } catch (const std::exception&) {
    }
    return {};
}

std::int64_t StorageCleanerService::size(const CleanerTarget& target) noexcept
{
    std::int64_t total = 0;
    for (const fs::path& path : target.paths) {
        std::error_code error;
        if (fs::exists(path, error))
            total += DiskUsage::bytes(path).value_or(0);
    }
    return total;
}

RemovalCount StorageCleanerService::clean(const std::vector<CleanerTarget>& targets) noexcept
{
    RemovalCount count;
    std::error_code error;
    const fs::path home = fs::canonical(UserFolders::homeDirectory(), error);
    if (error)
        return count;
    for (const CleanerTarget& target : targets) {
        for (const fs::path& path : target.paths) {
            try {
                cleanPath(path, target.kind, home, count);
            } catch (const std::exception&) {
                ++count.failed;
            }
        }
    }
    return count;
}

void StorageCleanerService::emptyTrash(const ToolRunner& tools)
{
    const auto result = tools.run("/usr/bin/osascript", {"-e", "tell application \"Finder\" to empty trash"});
    if (result.status == 0)
        return;
    const std::string message = ToolOutput::trimmed(result);
    throw StorageCleanerError(result.status, message.empty() ? "清空废纸篓失败" : message);
}

std::vector<fs::path> StorageCleanerService::largeFileRoots()
{
    const fs::path home = UserFolders::homeDirectory();
    const auto folders = userDirectories(home);
    const std::pair<const char*, const char*> userFolders[] = {
        {"XDG_DESKTOP_DIR", "Desktop"}, {"XDG_DOCUMENTS_DIR", "Documents"}, {"XDG_DOWNLOAD_DIR", "Downloads"},
        {"XDG_VIDEOS_DIR", "Videos"},   {"XDG_MUSIC_DIR", "Music"},
    };
    std::vector<fs::path> roots;
    for (const auto& [key, fallback] : userFolders) {
        const auto configured = folders.find(key);
        const fs::path folder = configured != folders.end() ? configured->second : home / fallback;
        // A user folder set to home itself means the user has none.
        std::error_code error;
        if (!fs::equivalent(folder, home, error))
            roots.push_back(folder);
    }
    roots.push_back(UserFolders::cachesDirectory());
    roots.emplace_back("/Applications");
    return roots;
}

std::vector<LargeFile> StorageCleanerService::largeFiles(std::int64_t threshold, int limit) noexcept
{
    try {
        return largeFiles(threshold, limit, largeFileRoots());
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<LargeFile> StorageCleanerService::largeFiles(std::int64_t threshold, int limit,
                                                         const std::vector<fs::path>& roots) noexcept
{
    try {
        std::set<fs::path> visited;
        std::map<std::string, std::int64_t> found;
        for (const fs::path& root : roots) {
            std::error_code error;
            const fs::path resolved = fs::canonical(root, error);
            if (error || !visited.insert(resolved).second)
                continue;
            collectLargeFiles(resolved, threshold, found);
        }
        std::vector<LargeFile> files;
        for (const auto& [path, bytes] : found)
            files.push_back({fs::path(path).filename().string(), path, bytes});
        std::stable_sort(files.begin(), files.end(),
                         [](const LargeFile& a, const LargeFile& b) { return a.sizeBytes > b.sizeBytes; });
        files.resize(std::min(files.size(), static_cast<std::size_t>(std::max(limit, 0))));
        return files;
    } catch (const std::exception&) {
        return {};
    }
}

void StorageCleanerService::trash(const LargeFile& file)
{
    (void)Trash::moveToTrash(file.path);
}

void StorageCleanerService::reveal(const LargeFile& file) noexcept
{
    Workspace::reveal(file.path);
}

void StorageCleanerService::openStorageSettings() noexcept
{
    Workspace::openURL(std::string(kStorageSettingsURL));
}

} // namespace tessra
