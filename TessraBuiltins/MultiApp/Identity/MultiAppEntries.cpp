#include "TessraBuiltins/MultiApp/Identity/MultiAppEntries.h"

#include <system_error>

namespace tessra::MultiAppEntries {

namespace fs = std::filesystem;

bool entryExists(const fs::path& path) noexcept
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void removeEntry(const fs::path& path) noexcept
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

} // namespace tessra::MultiAppEntries
