#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Identity/MultiAppShell.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// Starts instances as processes of their own, finds them in the system's process list
/// and stops them with SIGTERM. It tracks nothing: every look-up lists the processes
/// afresh. Any thread; the look-ups block on `ps` (up to 20 s each).
class MultiAppProcessManager final {
public:
    /// One line of the process list.
    struct ProcessEntry {
        std::int32_t pid = 0;
        std::string command;

        friend bool operator==(const ProcessEntry&, const ProcessEntry&) = default;
    };

    /// A start: the printable command line and what the tool left, none when nothing started.
    struct Launch {
        std::string commandLine;
        std::optional<MultiAppShell::Output> output;
    };

    /// How an instance is started without `open`: its executable and arguments.
    struct DirectLaunchPlan {
        std::filesystem::path executable;
        std::vector<std::string> arguments;
        std::string commandLine;
    };

    struct Termination {
        std::vector<std::int32_t> signalled;
        std::vector<std::int32_t> remaining;
    };

    explicit MultiAppProcessManager(ToolPaths tools = ToolPaths());

    /// The bundle an instance starts: a clone's (and virtualized's) own copy, links
    /// resolved; the source application for the other engines. Standardised.
    [[nodiscard]] static std::filesystem::path applicationPath(const MultiAppInstance& instance);

    /// `argument` with every "%@" replaced by `directory`.
    [[nodiscard]] static std::string profileArgument(std::string_view argument, const std::filesystem::path& directory);

    [[nodiscard]] static std::vector<std::string> applicationArguments(const MultiAppInstance& instance,
                                                                       const std::vector<std::string>& extra);
    [[nodiscard]] static std::optional<std::filesystem::path> profileDirectory(const MultiAppInstance& instance);
    /// The bundle forbids several instances and the engine starts it directly then.
    [[nodiscard]] static bool requiresDirectLaunch(const MultiAppInstance& instance);
    [[nodiscard]] static std::optional<DirectLaunchPlan> directLaunchPlan(const MultiAppInstance& instance,
                                                                          const std::vector<std::string>& extra);

    /// The start as an argument list: the executable and its arguments, or "/usr/bin/open",
    /// "-n", "-a", the bundle, ["--args", …]. Its printable join is `launchCommandLine`.
    [[nodiscard]] static std::vector<std::string> launchCommand(const MultiAppInstance& instance,
                                                                const std::vector<std::string>& extra);
    /// The elements joined with blanks, those holding a blank in double quotes; for display.
    [[nodiscard]] static std::string launchCommandLine(const MultiAppInstance& instance,
                                                       const std::vector<std::string>& extra);

    /// Starts directly when required, else through `open -n -a` (up to 20 s).
    [[nodiscard]] Launch launch(const MultiAppInstance& instance, const std::vector<std::string>& extra) const;
    /// A detached start of the executable (`DetachedProcess::start`); no output when it fails.
    [[nodiscard]] static Launch launchDirectly(const MultiAppInstance& instance, const std::vector<std::string>& extra);

    /// `ps -axo pid=,command=` without this program and the `ps` run; empty when it cannot run.
    [[nodiscard]] std::vector<ProcessEntry> listProcesses() const;
    /// The listed processes whose command line holds the instance's needle (a substring
    /// test, for look-ups that only refuse or report).
    [[nodiscard]] std::vector<ProcessEntry> processes(const MultiAppInstance& instance) const;
    /// Polls every 0.2 s until a process of the instance shows or `timeout` passes.
    [[nodiscard]] bool waitForProcess(const MultiAppInstance& instance, std::chrono::milliseconds timeout) const;
    /// SIGTERM to each listed process that `runsInstance` confirms, then waits up to
    /// `timeout` for those confirmed processes to go. Never a stronger signal.
    [[nodiscard]] Termination terminate(const MultiAppInstance& instance, std::chrono::milliseconds timeout) const;

    /// Whether process `pid` runs as our user and its argument vector (from
    /// `/proc/<pid>/cmdline`) runs the instance's program: its first element, or the second
    /// after the interpreter of the bundle executable's "#!" line, lies inside the bundle
    /// the instance starts; for isolated, native and profile instances one further element
    /// is also the profile argument of the data path or the profile directory.
    [[nodiscard]] static bool runsInstance(const MultiAppInstance& instance, std::int32_t pid);

private:
    [[nodiscard]] std::vector<ProcessEntry> confirmedProcesses(const MultiAppInstance& instance) const;

    ToolPaths m_tools;
};

} // namespace tessra
