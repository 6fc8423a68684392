// Stand-in for the system's xattr, deleting one attribute (kept as "user.<name>"):
//   xattr -d <name> <path>          a missing attribute fails: "xattr: <path>: No such xattr: <name>"
//   xattr -dr <name> <path>         the same below <path> as well, where a missing attribute is no failure
//   xattr -r -d <name> <path>
// Symbolic links are never followed. Every failure is one line on standard error and status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/xattr.h>

namespace {

namespace fs = std::filesystem;

/// Why an attribute could not be removed; empty when it was, or was never there.
std::string removeAttribute(const fs::path& path, const std::string& attribute, bool missingIsFailure)
{
    if (::lremovexattr(path.c_str(), attribute.c_str()) == 0)
        return {};
    const int code = errno;
    // A link or a file system without extended attributes cannot hold the attribute at all.
    const bool missing = code == ENODATA || code == ENOTSUP || (code == EPERM && fs::is_symlink(path));
    if (missing)
        return missingIsFailure ? "No such xattr: " + attribute.substr(std::strlen("user.")) : std::string();
    return std::strerror(code);
}

int deleteAttribute(std::string_view name, const fs::path& path, bool recursive)
{
    const std::string attribute = "user." + std::string(name);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) {
        std::fprintf(stderr, "xattr: No such file: %s\n", path.c_str());
        return 1;
    }
    int status = 0;
    const auto report = [&](const fs::path& item, const std::string& reason) {
        if (reason.empty())
            return;
        std::fprintf(stderr, "xattr: %s: %s\n", item.c_str(), reason.c_str());
        status = 1;
    };
    report(path, removeAttribute(path, attribute, !recursive));
    if (!recursive || !fs::is_directory(fs::symlink_status(path, error)))
        return status;
    fs::recursive_directory_iterator walk(path, fs::directory_options::none, error);
    if (error) {
        report(path, error.message());
        return status;
    }
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) {
            report(path, error.message());
            break;
        }
        report(walk->path(), removeAttribute(walk->path(), attribute, false));
    }
    return status;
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
