#include "Platform/Files/FolderListing.h"

#include <algorithm>
#include <system_error>

namespace tessra::FolderListing {

std::vector<std::filesystem::path> visibleEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return {};
    for (const std::filesystem::directory_iterator end; listing != end; listing.increment(error)) {
        if (error)
            break;
        if (!listing->path().filename().string().starts_with('.'))
            entries.push_back(listing->path());
    }
    std::ranges::sort(entries);
    return entries;
}

} // namespace tessra::FolderListing
