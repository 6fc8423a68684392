#include "TessraCore/Host/PluginFolderListing.h"

#include <system_error>

namespace tessra {
namespace fs = std::filesystem;

namespace {

/// The entries directly in `folder`, typed by the listing; stepped with error codes, so a
/// listing that fails halfway ends there.
std::vector<PluginFolderListing::Entry> entriesOf(const fs::path& folder)
{
    std::vector<PluginFolderListing::Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        entries.push_back({it->path().filename().string(), fs::is_regular_file(it->symlink_status(ignored))});
    }
    return entries;
}

} // namespace

PluginFolderListing PluginFolderListing::read(const fs::path& plugins) noexcept
{
    PluginFolderListing listing;
    try {
        listing.plugins = plugins;
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(plugins, error)))
            return listing;
        for (fs::directory_iterator it(plugins, error), end; !error && it != end; it.increment(error)) {
            std::error_code ignored;
            if (!it->is_symlink(ignored) && it->is_directory(ignored))
                listing.folders.push_back({it->path().filename().string(), entriesOf(it->path())});
        }
    } catch (const std::exception&) {
        // Best effort, like the steps that read it: what was listed stands.
    }
    return listing;
}

} // namespace tessra
