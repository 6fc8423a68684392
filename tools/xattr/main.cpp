// Stand-in for the system's xattr, deleting one attribute (kept as "user.<name>"):
//   xattr -d <name> <path>          a missing attribute fails: "xattr: <path>: No such xattr: <name>"
//   xattr -dr <name> <path>         the same below <path> as well
//   xattr -r -d <name> <path>
// The recursive forms succeed when they removed the attribute somewhere; entries
// without it are skipped quietly, and when none had it they fail as -d does. A
// removal the system refuses prints "xattr: [Errno <n>] <reason>: '<entry>'" instead,
// and the run fails without the "No such xattr" line, so callers can tell a refusal
// (worth retrying with more rights) from an attribute that is not there.
// Symbolic links are never followed. Every failure ends the run with status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/xattr.h>

namespace {

namespace fs = std::filesystem;

enum class Removal { removed, missing, refused };

/// Removes the attribute from one entry; a refusal is reported here.
Removal removeAttribute(const fs::path& path, const std::string& attribute)
{
    if (::lremovexattr(path.c_str(), attribute.c_str()) == 0)
        return Removal::removed;
    const int code = errno;
    // A link or a file system without extended attributes cannot hold the attribute at all.
    if (code == ENODATA || code == ENOTSUP || (code == EPERM && fs::is_symlink(path)))
        return Removal::missing;
    std::fprintf(stderr, "xattr: [Errno %d] %s: '%s'\n", code, std::strerror(code), path.c_str());
    return Removal::refused;
}

/// Every entry below `folder`, links not followed; a folder that cannot be listed is
/// reported as refused and the walk goes on.
void collectBelow(const fs::path& folder, std::vector<fs::path>& entries, bool& refused)
{
    std::error_code error;
    std::vector<fs::path> folders {folder};
    while (!folders.empty()) {
        const fs::path current = folders.back();
        folders.pop_back();
        fs::directory_iterator walk(current, error);
        for (const fs::directory_iterator end; !error && walk != end; walk.increment(error)) {
            entries.push_back(walk->path());
            if (walk->symlink_status().type() == fs::file_type::directory)
                folders.push_back(walk->path());
        }
        if (error) {
            const int code = error.value();
            std::fprintf(stderr, "xattr: [Errno %d] %s: '%s'\n", code, std::strerror(code), current.c_str());
            refused = true;
            error.clear();
        }
    }
}

int deleteAttribute(std::string_view name, const fs::path& path, bool recursive)
{
    const std::string attribute = "user." + std::string(name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        std::fprintf(stderr, "xattr: No such file: %s\n", path.c_str());
        return 1;
    }
    std::vector<fs::path> entries {path};
    bool refused = false;
    if (recursive && status.type() == fs::file_type::directory)
        collectBelow(path, entries, refused);
    bool removedAny = false;
    for (const fs::path& entry : entries) {
        const Removal removal = removeAttribute(entry, attribute);
        removedAny = removedAny || removal == Removal::removed;
        refused = refused || removal == Removal::refused;
    }
    if (refused)
        return 1;
    if (!removedAny) {
        std::fprintf(stderr, "xattr: %s: No such xattr: %s\n", path.c_str(), std::string(name).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const auto argument = [&](int index) { return std::string_view(argv[index]); };
    if (argc == 4 && (argument(1) == "-d" || argument(1) == "-dr") && !argument(2).empty())
        return deleteAttribute(argument(2), argv[3], argument(1) == "-dr");
    if (argc == 5 && argument(1) == "-r" && argument(2) == "-d" && !argument(3).empty())
        return deleteAttribute(argument(3), argv[4], true);
    std::fprintf(stderr, "xattr: unsupported arguments: only -d, -dr and -r -d <name> <path> are available\n");
    return 1;
}
