/*
 * Reads a path's modification time through stat, dropping the nanoseconds, and turns a failed call
 * into an empty result.
 */
#include "TessraBuiltins/AppManager/ModificationTime.h"

#include <sys/stat.h>

namespace tessra {

std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
}

} // namespace tessra
