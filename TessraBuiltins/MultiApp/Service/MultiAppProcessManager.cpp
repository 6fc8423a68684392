/*
 * Builds and runs the command that starts an instance, and finds and ends the processes belonging
 * to it. A launch goes through `open`, except for a clone or profile instance whose bundle
 * prohibits multiple instances: there the bundle's executable is started detached. The search has
 * two stages: a text match on the ps listing, enough to report that something runs, and a check of
 * user and arguments in /proc, which a process must pass before it is signalled. Launch and search
 * both ask profileDirectory for the folder, so the argument given at the start can be recognised
 * later.
 */
#include "TessraBuiltins/MultiApp/Service/MultiAppProcessManager.h"

#include "Platform/DetachedProcess.h"
#include "Platform/Files/SafePathComponent.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppAdapters.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

// Limit for one run of `open` or `ps`; the wait for a launched process comes on top of it.
constexpr auto kToolTimeout = std::chrono::seconds{20};
constexpr auto kPollInterval = std::chrono::milliseconds{200};
constexpr std::string_view kOpen = "/usr/bin/open";
constexpr std::string_view kPs = "/bin/ps";
constexpr std::string_view kUserDataDirectoryArgument = "--user-data-dir";
// Bytes read from the start of an executable; a longer first line is cut here.
constexpr std::size_t kShebangLineLimit = 256;

bool isCloneLike(MultiAppEngine engine)
{
    return engine == MultiAppEngine::clone || engine == MultiAppEngine::virtualized;
}

// These engines start the source application itself. The virtualized engine is not among them, and
// the process searches otherwise test for clone alone, so they find nothing for it.
bool isSourceEngine(MultiAppEngine engine)
{
    return engine == MultiAppEngine::isolated || engine == MultiAppEngine::native || engine == MultiAppEngine::profile;
}

fs::path resolved(const fs::path& path)
{
    std::error_code error;
    // weakly_canonical follows links in the part of the path that exists and accepts a missing
    // rest; on an error the merely standardised path serves instead.
    const fs::path real = fs::weakly_canonical(MultiAppService::standardizedPath(path), error);
    return error ? MultiAppService::standardizedPath(path) : MultiAppService::standardizedPath(real);
}

/// The adapter of the instance when it isolates through a profile argument.
std::optional<MultiAppAdapter> profileAdapter(const MultiAppInstance& instance)
{
    if (!instance.adapterID)
        return std::nullopt;
    // An unknown adapter and one without profile support both count as none, so callers need a
    // single test.
    auto adapter = MultiAppAdapters::adapter(*instance.adapterID);
    if (!adapter || !adapter->supportsProfile)
        return std::nullopt;
    return adapter;
}

/// `path` is `bundle` or lies below it, compared by whole components.
bool liesInside(std::string_view element, const fs::path& bundle)
{
    // The path is tidied as text, without following links: "/A/X.app/../Y" becomes "/A/Y" and so
    // is not inside "/A/X.app".
    const fs::path path = fs::path(element).lexically_normal();
    if (!path.is_absolute() || bundle.empty())
        return false;
    // The bundle matches when all its components are used up: "/A/X.app" holds
    // "/A/X.app/Contents/MacOS/x" but not "/A/X.app2/x".
    const auto [end, rest] = std::mismatch(bundle.begin(), bundle.end(), path.begin(), path.end());
    return end == bundle.end();
}

std::string quotedElement(const std::string& element)
{
    // Meant for reading, not for a shell: only a blank brings quotes, and a quote within the
    // element stays as it is. Launches run the separate elements instead.
    return element.find(' ') == std::string::npos ? element : "\"" + element + "\"";
}

std::optional<std::string> readSmallFile(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream bytes;
    // Reads to the end of the stream rather than by file size, because files in /proc report a
    // size of 0.
    bytes << stream.rdbuf();
    return bytes.str();
}

/// The real and effective user of `pid` are ours.
bool runsAsOurUser(std::int32_t pid)
{
    const auto status = readSmallFile("/proc/" + std::to_string(pid) + "/status");
    // An unreadable status, as when the process has just ended, counts as not ours.
    if (!status)
        return false;
    std::istringstream lines(*status);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("Uid:"))
            continue;
        // The first two numbers are the real and the effective user. For our user 1000, "1000
        // 1000" passes and "1000 0" does not, as that process runs with another user's rights.
        std::istringstream ids(line.substr(4));
        long real = -1;
        long effective = -1;
        ids >> real >> effective;
        const auto ours = static_cast<long>(::getuid());
        return ids && real == ours && effective == ours;
    }
    return false;
}

std::vector<std::string> argumentVector(std::int32_t pid)
{
    const auto bytes = readSmallFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> elements;
    if (!bytes)
        return elements;
    std::string_view rest(*bytes);
    // Each argument ends in a zero byte, so "a\0\0b\0" gives "a", an empty element and "b"; empty
    // arguments are kept because positions matter to runsInstance. A process that has ended but is
    // not yet reaped has an empty file and gives no elements.
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        elements.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return elements;
}

/// The program names that the "#!" line of the bundle's executable runs it with: the
/// interpreter, and for "/usr/bin/env <name>" that name too.
std::vector<fs::path> interpreters(const fs::path& bundle)
{
    const auto info = MultiAppService::readInfoPlist(bundle);
    if (!info)
        return {};
    const auto name = info->find("CFBundleExecutable");
    if (name == info->end() || !name->is_string() || !isSafePathComponent(name->get<std::string>()))
        return {};
    std::ifstream stream(bundle / "Contents/MacOS" / fs::path(name->get<std::string>()), std::ios::binary);
    std::string line(kShebangLineLimit, '\0');
    stream.read(line.data(), static_cast<std::streamsize>(line.size()));
    // Cut to the bytes really read; a file that could not be opened leaves an empty line and thus
    // no interpreter.
    line.resize(static_cast<std::size_t>(stream.gcount()));
    if (!line.starts_with("#!"))
        return {};
    // Takes the text between "#!" and the line's end: in "#!/bin/sh" the newline is at 9, so 7
    // characters from position 2 give "/bin/sh".
    line = line.substr(2, line.find('\n') == std::string::npos ? std::string::npos : line.find('\n') - 2);
    std::istringstream words(line);
    std::vector<fs::path> names;
    std::string program;
    std::string argument;
    words >> program >> argument;
    if (program.empty())
        return {};
    names.emplace_back(program);
    // An argument that starts with "-" is an option of env and not a program, so then env alone is
    // named.
    if (fs::path(program).filename() == "env" && !argument.empty() && !argument.starts_with('-'))
        names.emplace_back(argument);
    return names;
}

bool namesInterpreter(const std::string& element, const std::vector<fs::path>& names)
{
    const fs::path path(element);
    // The file name is enough because env looks a program up in PATH: the name "python3" must also
    // match a process shown as "/usr/bin/python3".
    return std::ranges::any_of(names, [&](const fs::path& name) {
        return path == name || (!path.filename().empty() && path.filename() == name.filename());
    });
}

/// Sends SIGTERM to `pid` if `confirmed` still holds for it: through a process file
/// descriptor where the kernel has them, so a number reused after the check is never hit.
bool signalIfConfirmed(std::int32_t pid, const std::function<bool()>& confirmed)
{
#ifdef SYS_pidfd_open
    // The descriptor is opened before the check and stands for one process from then on. If that
    // process ends and its number goes to another that passes the check, the send fails instead of
    // reaching the newcomer.
    const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
    if (descriptor >= 0) {
        const int handle = static_cast<int>(descriptor);
        const bool sent = confirmed() && ::syscall(SYS_pidfd_send_signal, handle, SIGTERM, nullptr, 0) == 0;
        ::close(handle);
        return sent;
    }
    // Only a kernel without this call leads to the plain kill below. Any other error, such as a
    // process already gone, means that nothing is sent.
    if (errno != ENOSYS)
        return false;
#endif
    return confirmed() && ::kill(pid, SIGTERM) == 0;
}

} // namespace

MultiAppProcessManager::MultiAppProcessManager(ToolPaths tools)
    : m_tools(std::move(tools))
{
}

fs::path MultiAppProcessManager::applicationPath(const MultiAppInstance& instance)
{
    // Links are resolved for these engines, so the result names the bundle behind the link at this
    // moment.
    if (isCloneLike(instance.engine))
        return resolved(instance.applicationPath.path);
    return MultiAppService::standardizedPath(instance.sourceApplicationPath.path);
}

std::string MultiAppProcessManager::profileArgument(std::string_view argument, const fs::path& directory)
{
    std::string text(argument);
    const std::string path = directory.string();
    // The search goes on behind the inserted path, so a path that itself contains "%@" is not
    // expanded again. "--user-data-dir=%@" with "/d" gives "--user-data-dir=/d".
    for (auto at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + path.size()))
        text.replace(at, 2, path);
    return text;
}

std::vector<std::string> MultiAppProcessManager::applicationArguments(const MultiAppInstance& instance,
                                                                      const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = instance.launchArguments;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto adapter = profileAdapter(instance);
    if (!adapter || !adapter->profileArgument)
        return arguments;
    // The profile argument added below is to decide the user data folder; one from the record or
    // the caller could send the instance to another profile.
    std::erase_if(arguments, [](const std::string& argument) { return argument.starts_with(kUserDataDirectoryArgument); });
    if (const auto directory = profileDirectory(instance))
        arguments.push_back(profileArgument(*adapter->profileArgument, *directory));
    return arguments;
}

std::optional<fs::path> MultiAppProcessManager::profileDirectory(const MultiAppInstance& instance)
{
    const bool clone = instance.engine == MultiAppEngine::clone;
    const std::string& identifier = clone ? instance.instanceBundleIdentifier : instance.originalBundleIdentifier;
    // The recorded data path holds only for an application that is neither marked as sandboxed
    // (unset counts as no) nor has a container. Otherwise a clone gets no folder, and so no
    // profile argument, while other engines get the instance's folder in the container of the
    // original identifier.
    if (!instance.isSandboxed.value_or(false) && !MultiAppService::containerExists(identifier))
        return MultiAppService::standardizedPath(instance.dataPath.path);
    if (clone)
        return std::nullopt;
    return MultiAppService::containerDataDirectory(identifier, instance.id);
}

bool MultiAppProcessManager::requiresDirectLaunch(const MultiAppInstance& instance)
{
    // Instances that are neither clones nor isolated by profile go through `open`, whatever their
    // property list says.
    if (instance.engine != MultiAppEngine::clone && !profileAdapter(instance))
        return false;
    const auto info = MultiAppService::readInfoPlist(applicationPath(instance));
    if (!info)
        return false;
    const auto value = info->find("LSMultipleInstancesProhibited");
    // Launch Services keeps a bundle with this key to one running instance, which is what the
    // direct start avoids. Only a boolean true counts; a missing key or a value of another type
    // leaves the launch to `open`.
    return value != info->end() && value->is_boolean() && value->get<bool>();
}

std::optional<MultiAppProcessManager::DirectLaunchPlan>
MultiAppProcessManager::directLaunchPlan(const MultiAppInstance& instance, const std::vector<std::string>& extra)
{
    if (!requiresDirectLaunch(instance))
        return std::nullopt;
    const fs::path bundle = applicationPath(instance);
    const auto info = MultiAppService::readInfoPlist(bundle);
    if (!info)
        return std::nullopt;
    const auto name = info->find("CFBundleExecutable");
    // One plain file name: an executable named "../x" would start a program outside the bundle.
    if (name == info->end() || !name->is_string() || !isSafePathComponent(name->get<std::string>()))
        return std::nullopt;
    DirectLaunchPlan plan;
    plan.executable = bundle / "Contents/MacOS" / fs::path(name->get<std::string>());
    // These arguments are the ones the `open` form would pass on, so both ways start the instance
    // with the same profile.
    plan.arguments = applicationArguments(instance, extra);
    std::vector<std::string> elements{plan.executable.string()};
    elements.insert(elements.end(), plan.arguments.begin(), plan.arguments.end());
    std::string line;
    for (const auto& element : elements)
        line += (line.empty() ? "" : " ") + quotedElement(element);
    plan.commandLine = std::move(line);
    return plan;
}

std::vector<std::string> MultiAppProcessManager::launchCommand(const MultiAppInstance& instance,
                                                               const std::vector<std::string>& extra)
{
    if (auto plan = directLaunchPlan(instance, extra)) {
        std::vector<std::string> elements{plan->executable.string()};
        elements.insert(elements.end(), plan->arguments.begin(), plan->arguments.end());
        return elements;
    }
    // "-n" asks for a new instance even when the application is already running, and "-a" names
    // the application by its path.
    std::vector<std::string> elements{std::string(kOpen), "-n", "-a", applicationPath(instance).string()};
    const auto arguments = applicationArguments(instance, extra);
    // `open` hands everything after "--args" to the application, so the marker follows the options
    // of `open` itself and is left out when there is nothing to hand over.
    if (!arguments.empty()) {
        elements.emplace_back("--args");
        elements.insert(elements.end(), arguments.begin(), arguments.end());
    }
    return elements;
}

std::string MultiAppProcessManager::launchCommandLine(const MultiAppInstance& instance, const std::vector<std::string>& extra)
{
    std::string line;
    for (const auto& element : launchCommand(instance, extra))
        line += (line.empty() ? "" : " ") + quotedElement(element);
    return line;
}

MultiAppProcessManager::Launch MultiAppProcessManager::launch(const MultiAppInstance& instance,
                                                              const std::vector<std::string>& extra) const
{
    if (requiresDirectLaunch(instance))
        return launchDirectly(instance, extra);
    const auto command = launchCommand(instance, extra);
    // The first element is the program and the rest are its arguments; launchCommand gives at
    // least the program, so the range is valid.
    const std::vector<std::string> arguments(command.begin() + 1, command.end());
    return {launchCommandLine(instance, extra), MultiAppShell::run(command.front(), arguments, kToolTimeout, m_tools)};
}

MultiAppProcessManager::Launch MultiAppProcessManager::launchDirectly(const MultiAppInstance& instance,
                                                                      const std::vector<std::string>& extra)
{
    const auto plan = directLaunchPlan(instance, extra);
    // An empty result has no output, which the caller reports as a launch that failed.
    if (!plan)
        return {};
    try {
        DetachedProcess::start(plan->executable, plan->arguments);
    } catch (const std::exception&) {
        return {plan->commandLine, std::nullopt};
    }
    // A detached program is not waited for, so a default output stands for success; whether it
    // really runs is left to waitForProcess.
    return {plan->commandLine, MultiAppShell::Output{}};
}

std::vector<MultiAppProcessManager::ProcessEntry> MultiAppProcessManager::listProcesses() const
{
    // The empty headings after "=" keep ps from printing a title line, so each line is a process.
    const auto listing = MultiAppShell::run(std::string(kPs), {"-axo", "pid=,command="}, kToolTimeout, m_tools);
    // A missing listing, or one that is not valid UTF-8, reads as no processes.
    if (!listing || !isValidUTF8(listing->standardOutput))
        return {};
    const auto self = static_cast<std::int32_t>(::getpid());
    std::vector<ProcessEntry> entries;
    std::istringstream lines(listing->standardOutput);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t");
        if (first == std::string::npos)
            continue;
        // ps pads the numbers on the left, hence the trimming: "  412 /A/x --y" gives the number
        // 412 and the command "/A/x --y".
        const std::string_view text = std::string_view(line).substr(first, last - first + 1);
        const auto blank = text.find(' ');
        if (blank == std::string_view::npos || blank == 0)
            continue;
        // from_chars accepts no leading plus sign, so it is taken off first.
        std::string_view number = text.substr(0, blank);
        if (number.starts_with('+'))
            number.remove_prefix(1);
        std::int32_t pid = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
        // The whole field must be a number that fits: "12a" or an overflowing value drops the
        // line, and so does this program's own number.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || pid == self)
            continue;
        const std::string command(text.substr(blank + 1));
        // The ps run that makes the listing appears in it as well.
        if (command.starts_with("/bin/ps") || command.starts_with("ps -"))
            continue;
        entries.push_back({pid, command});
    }
    return entries;
}

std::vector<MultiAppProcessManager::ProcessEntry> MultiAppProcessManager::processes(const MultiAppInstance& instance) const
{
    std::vector<std::string> needles;
    if (instance.engine == MultiAppEngine::clone) {
        // A process may show the clone under its real path or under the recorded one, so both are
        // searched for.
        needles = {resolved(instance.applicationPath.path).string(),
                   MultiAppService::standardizedPath(instance.applicationPath.path).string()};
    } else if (isSourceEngine(instance.engine) && profileAdapter(instance)) {
        // The source bundle can serve several instances at once, so its path would not tell them
        // apart; the data folder in the arguments does.
        needles.push_back(MultiAppService::standardizedPath(instance.dataPath.path).string());
        if (const auto directory = profileDirectory(instance))
            needles.push_back(MultiAppService::standardizedPath(*directory).string());
    }
    // With nothing to search by, ps is not run; a source instance without a profile adapter
    // therefore never appears as running here.
    if (needles.empty())
        return {};
    auto entries = listProcesses();
    std::erase_if(entries, [&](const ProcessEntry& entry) {
        return std::ranges::none_of(needles, [&](const std::string& needle) {
            // Any mention of the path matches, even an editor opened on a file in the data folder,
            // which is why terminate does not signal on this alone.
            return entry.command.find(needle) != std::string::npos;
        });
    });
    return entries;
}

bool MultiAppProcessManager::waitForProcess(const MultiAppInstance& instance, std::chrono::milliseconds timeout) const
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait. A
    // timeout of zero returns false without a look.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!processes(instance).empty())
            return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

std::vector<MultiAppProcessManager::ProcessEntry>
MultiAppProcessManager::confirmedProcesses(const MultiAppInstance& instance) const
{
    auto entries = processes(instance);
    std::erase_if(entries, [&](const ProcessEntry& entry) { return !runsInstance(instance, entry.pid); });
    return entries;
}

MultiAppProcessManager::Termination MultiAppProcessManager::terminate(const MultiAppInstance& instance,
                                                                      std::chrono::milliseconds timeout) const
{
    Termination result;
    for (const auto& entry : processes(instance)) {
        // `signalled` lists only processes that passed the check and took the signal, not every
        // text match.
        if (signalIfConfirmed(entry.pid, [&] { return runsInstance(instance, entry.pid); }))
            result.signalled.push_back(entry.pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waits on confirmed processes, since an unrelated one that merely mentions the path would
    // hold up the stop until the timeout. Each look is a fresh search, so `remaining` can name a
    // process started in the meantime that was never signalled.
    auto remaining = confirmedProcesses(instance);
    while (!remaining.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        remaining = confirmedProcesses(instance);
    }
    for (const auto& entry : remaining)
        result.remaining.push_back(entry.pid);
    return result;
}

bool MultiAppProcessManager::runsInstance(const MultiAppInstance& instance, std::int32_t pid)
{
    // Zero and negative numbers address process groups in kill, so they can never stand for an
    // instance.
    if (pid <= 0 || !(instance.engine == MultiAppEngine::clone || isSourceEngine(instance.engine)))
        return false;
    if (!runsAsOurUser(pid))
        return false;
    const auto elements = argumentVector(pid);
    if (elements.empty())
        return false;

    std::vector<fs::path> bundles;
    if (instance.engine == MultiAppEngine::clone) {
        // launch starts a clone by its resolved path, so that is the form to compare with.
        bundles.push_back(resolved(instance.applicationPath.path));
    } else {
        bundles.push_back(MultiAppService::standardizedPath(instance.sourceApplicationPath.path));
        // The source is started by its standardised path; the resolved form covers the same bundle
        // reached through links.
        bundles.push_back(resolved(instance.sourceApplicationPath.path));
    }
    // For a script the system puts the interpreter first: "/bin/sh", "/A/X.app/Contents/MacOS/run"
    // makes element 1 the program. The interpreter must be the one the bundle's own "#!" line
    // names, so an editor opened on that script does not pass.
    std::size_t program = 0;
    if (elements.size() > 1 && namesInterpreter(elements[0], interpreters(bundles.front())))
        program = 1;
    const bool inBundle = std::ranges::any_of(bundles, [&](const fs::path& bundle) { return liesInside(elements[program], bundle); });
    if (!inBundle)
        return false;
    // A clone's bundle serves this instance alone, so its path settles the matter; a source bundle
    // needs the profile argument as well.
    if (instance.engine == MultiAppEngine::clone)
        return true;

    const auto adapter = profileAdapter(instance);
    if (!adapter || !adapter->profileArgument)
        return false;
    // Both folders are accepted because profileDirectory changes its answer once a container
    // exists, and a process started earlier still carries the recorded data path.
    std::vector<std::string> expected{profileArgument(*adapter->profileArgument, MultiAppService::standardizedPath(instance.dataPath.path))};
    if (const auto directory = profileDirectory(instance))
        expected.push_back(profileArgument(*adapter->profileArgument, MultiAppService::standardizedPath(*directory)));
    // Whole arguments are compared, so "--user-data-dir=/d/1" is not found in
    // "--user-data-dir=/d/12". The search begins behind the program, which is always an existing
    // element, so the start never passes the end.
    return std::any_of(elements.begin() + static_cast<std::ptrdiff_t>(program) + 1, elements.end(),
                       [&](const std::string& element) { return std::ranges::find(expected, element) != expected.end(); });
}

} // namespace tessra
