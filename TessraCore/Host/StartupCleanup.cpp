#include "TessraCore/Host/StartupCleanup.h"

#include "TessraCore/Foundation/Uuid.h"
#include "TessraCore/Repository/CatalogCache.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

namespace tessra::StartupCleanup {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingPrefix = "extract-";
constexpr std::size_t kUuidLength = 36;
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kPackageSuffix = ".tpp";
constexpr std::size_t kPackageTagLength = 8;
constexpr std::string_view kDownloadPrefix = ".tessra-download-";
constexpr std::size_t kDownloadTagLength = 6;

bool isUuid(std::string_view text)
{
    return text.size() == kUuidLength && Uuid::parse(text).has_value();
}

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool allOf(std::string_view text, bool (*test)(char))
{
    return std::all_of(text.begin(), text.end(), test);
}

/// "extract-" and a UUID: the installer's staging folder.
bool isStagingName(std::string_view name)
{
    return name.starts_with(kStagingPrefix) && isUuid(name.substr(kStagingPrefix.size()));
}

/// "." name "." UUID ".tmp": the replacing write's temporary file.
bool isTemporaryName(std::string_view name)
{
    const std::size_t fixedLength = 1 + 1 + kUuidLength + kTemporarySuffix.size();
    if (name.size() <= fixedLength || !name.starts_with('.') || !name.ends_with(kTemporarySuffix))
        return false;
    name.remove_suffix(kTemporarySuffix.size());
    const std::string_view uuid = name.substr(name.size() - kUuidLength);
    name.remove_suffix(kUuidLength);
    return name.ends_with('.') && isUuid(uuid);
}

/// "<id>-<version>-<8 hex digits>.tpp", a package the repository service placed, or
/// ".tessra-download-" and six letters or digits, a download still in progress.
bool isDownloadName(std::string_view name)
{
    if (name.starts_with(kDownloadPrefix)) {
        name.remove_prefix(kDownloadPrefix.size());
        return name.size() == kDownloadTagLength && allOf(name, isLetterOrDigit);
    }
    if (!name.ends_with(kPackageSuffix))
        return false;
    name.remove_suffix(kPackageSuffix.size());
    if (name.size() <= kPackageTagLength + 1)
        return false;
    const std::string_view tag = name.substr(name.size() - kPackageTagLength);
    name.remove_suffix(kPackageTagLength);
    if (!name.ends_with('-') || !allOf(tag, isHexDigit))
        return false;
    name.remove_suffix(1);
    const std::size_t separator = name.find('-');
    return separator != std::string_view::npos && separator > 0 && separator + 1 < name.size();
}

bool isRealDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

/// Removes the entries directly in `folder` (never entering a link) for which `wanted`
/// holds; `filesOnly` keeps everything but regular files. Stepped with error codes: a
/// listing that fails halfway must not throw out of the start-up load.
void removeEntries(const fs::path& folder, const std::function<bool(std::string_view)>& wanted, bool filesOnly) noexcept
{
    if (!isRealDirectory(folder))
        return;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!wanted(it->path().filename().string()))
            continue;
        std::error_code ignored;
        if (filesOnly && !fs::is_regular_file(it->symlink_status(ignored)))
            continue;
        fs::remove_all(it->path(), ignored);
    }
}

/// The folders of the platform's own in which it replaces its files, besides the plug-in folders.
std::vector<fs::path> ownReplacingWriteFolders(const PluginPaths& paths)
{
    std::vector<fs::path> folders = {paths.configDirectory()};
    // The cache names its own folder.
    if (const auto cacheFile = CatalogCache(paths).fileURL("cache"))
        folders.push_back(cacheFile->parent_path());
    return folders;
}

/// The replacing write's temporary files in each plug-in folder, after the start-up's listing.
void removeTemporaryFiles(const PluginFolderListing& listing) noexcept
{
    for (const PluginFolderListing::Folder& folder : listing.folders) {
        // Plug-in ids never begin with a dot: hidden entries are aside copies.
        if (folder.name.starts_with('.'))
            continue;
        for (const PluginFolderListing::Entry& entry : folder.entries) {
            if (!entry.isRegularFile || !isTemporaryName(entry.name))
                continue;
            std::error_code ignored;
            fs::remove(listing.plugins / folder.name / entry.name, ignored);
        }
    }
}

} // namespace

void removeLeftovers(const PluginPaths& paths) noexcept
{
    removeLeftovers(paths, PluginFolderListing::read(paths.pluginsDirectory()));
}

void removeLeftovers(const PluginPaths& paths, const PluginFolderListing& plugins) noexcept
{
    try {
        removeEntries(paths.downloadsDirectory(), isStagingName, false);
        removeEntries(paths.downloadsDirectory(), isDownloadName, true);
        for (const fs::path& folder : ownReplacingWriteFolders(paths))
            removeEntries(folder, isTemporaryName, true);
        removeTemporaryFiles(plugins);
    } catch (const std::exception&) {
        // Best effort: what stays is removed at the next start.
    }
}

} // namespace tessra::StartupCleanup
