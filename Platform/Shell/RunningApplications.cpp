#include "Platform/Shell/RunningApplications.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace tessra::RunningApplications {
namespace fs = std::filesystem;

namespace {

/// The fields of /proc/<pid>/stat between the command name (field 2, which may hold
/// blanks and parentheses) and the start time (field 22).
constexpr int kFieldsBetweenNameAndStartTime = 19;
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::optional<pid_t> processIdentifier(const std::string& name)
{
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

/// The bytes of a /proc file, empty when it cannot be read. A process that ends while it is
/// read makes read() fail with ESRCH, which a C++ stream would throw.
std::string readSmallFile(const fs::path& path) noexcept
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return {};
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

/// The executable a process runs. A replaced or removed one keeps its old path, which the
/// kernel marks as deleted: that process still runs the old bundle's code.
std::optional<fs::path> executableOf(const fs::path& process)
{
    std::error_code error;
    std::string target = fs::read_symlink(process / "exe", error).string();
    if (error)
        return std::nullopt;
    if (target.ends_with(kDeletedSuffix))
        target.resize(target.size() - kDeletedSuffix.size());
    return fs::path(target);
}

/// A script runs under its interpreter; the kernel passes the script's path as the
/// interpreter's first argument.
std::optional<fs::path> scriptOf(const fs::path& process)
{
    const std::string commandLine = readSmallFile(process / "cmdline");
    const auto first = commandLine.find('\0');
    if (first == std::string::npos)
        return std::nullopt;
    const auto second = commandLine.find('\0', first + 1);
    const std::string argument = commandLine.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!argument.starts_with('/'))
        return std::nullopt;
    return fs::path(argument);
}

std::optional<fs::path> bundleOf(const fs::path& process)
{
    if (const auto executable = executableOf(process)) {
        if (auto bundle = Bundle::enclosingBundle(*executable))
            return bundle;
        if (const auto script = scriptOf(process))
            return Bundle::enclosingBundle(*script);
    }
    return std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> bootInstant()
{
    timespec realTime {};
    timespec sinceBoot {};
    if (::clock_gettime(CLOCK_REALTIME, &realTime) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return std::nullopt;
    using namespace std::chrono;
    const auto now = seconds(realTime.tv_sec) + nanoseconds(realTime.tv_nsec);
    const auto up = seconds(sinceBoot.tv_sec) + nanoseconds(sinceBoot.tv_nsec);
    return system_clock::time_point(duration_cast<system_clock::duration>(now - up));
}

} // namespace

std::optional<std::chrono::system_clock::time_point> launchDate(pid_t pid)
{
    const std::string line = readSmallFile(fs::path("/proc") / std::to_string(pid) / "stat");
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int index = 0; index < kFieldsBetweenNameAndStartTime; ++index) {
        if (!(fields >> field))
            return std::nullopt;
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks))
        return std::nullopt;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const auto boot = bootInstant();
    if (ticksPerSecond <= 0 || !boot)
        return std::nullopt;
    using namespace std::chrono;
    const auto sinceBoot = duration<double>(static_cast<double>(ticks) / static_cast<double>(ticksPerSecond));
    return *boot + duration_cast<system_clock::duration>(sinceBoot);
}

std::vector<RunningApplication> list()
{
    std::vector<RunningApplication> applications;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const auto pid = processIdentifier(entry->path().filename().string());
        if (!pid)
            continue;
        struct stat facts {};
        if (::stat(entry->path().c_str(), &facts) != 0 || facts.st_uid != ::geteuid())
            continue;
        const auto bundle = bundleOf(entry->path());
        if (!bundle)
            continue;
        RunningApplication application;
        application.processIdentifier = *pid;
        application.bundle = *bundle;
        const auto information = Bundle::infoDictionary(*bundle);
        if (const auto identifier = information.find("CFBundleIdentifier");
            identifier != information.end() && identifier->is_string())
            application.bundleIdentifier = identifier->get<std::string>();
        application.launchDate = launchDate(*pid);
        applications.push_back(std::move(application));
    }
    std::sort(applications.begin(), applications.end(),
              [](const auto& left, const auto& right) { return left.processIdentifier < right.processIdentifier; });
    return applications;
}

std::vector<RunningApplication> withBundleIdentifier(std::string_view bundleIdentifier)
{
    auto applications = list();
    std::erase_if(applications, [&](const auto& application) { return application.bundleIdentifier != bundleIdentifier; });
    return applications;
}

} // namespace tessra::RunningApplications
