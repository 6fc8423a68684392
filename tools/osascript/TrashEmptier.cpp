#include "tools/osascript/TrashEmptier.h"

#include <optional>
#include <system_error>

namespace osascript {
namespace {

namespace fs = std::filesystem;

constexpr auto kOwnerAll = fs::perms::owner_all;

/// The entries of the real folder `folder`, which is made writable first (checked by
/// the caller not to be a link); nothing, with the reason recorded, when it cannot be listed.
std::optional<std::vector<fs::path>> entriesOfWritable(const fs::path& folder, fs::perms permissions,
                                                       std::vector<std::string>& failures)
{
    std::error_code error;
    if ((permissions & kOwnerAll) != kOwnerAll)
        fs::permissions(folder, kOwnerAll, fs::perm_options::add, error);
    std::vector<fs::path> entries;
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error))
        entries.push_back(walk->path());
    if (error) {
        failures.push_back(folder.string() + ": " + error.message());
        return std::nullopt;
    }
    return entries;
}

/// Removes `path` and, for a real folder, all below it; records what stayed.
void removeTree(const fs::path& path, std::vector<std::string>& failures)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::directory) {
        const auto children = entriesOfWritable(path, status.permissions(), failures);
        if (!children)
            return;
        for (const fs::path& child : *children)
            removeTree(child, failures);
    }
    if (!fs::remove(path, error) && error)
        failures.push_back(path.string() + ": " + error.message());
}

} // namespace

std::vector<std::string> TrashEmptier::empty(const fs::path& trash)
{
    std::vector<std::string> failures;
    std::error_code error;
    for (const char* name : {"files", "info", "expunged"}) {
        const fs::path folder = trash / name;
        const fs::file_status status = fs::symlink_status(folder, error);
        if (status.type() != fs::file_type::directory)
            continue;
        if (const auto entries = entriesOfWritable(folder, status.permissions(), failures)) {
            for (const fs::path& entry : *entries)
                removeTree(entry, failures);
        }
    }
    if (fs::exists(fs::symlink_status(trash / "directorysizes", error)))
        removeTree(trash / "directorysizes", failures);
    return failures;
}

} // namespace osascript
