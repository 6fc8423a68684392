#pragma once

// Application bundles with shell-script executables for the instance tests, and a child
// process that a test owns and always ends.

#include "Platform/Crypto/Base64.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppApplication.h"
#include "tests/Support/TemporaryDirectory.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessra::test {

/// `folder/<fileName>` whose Info.plist holds `strings` and the raw `extra` XML, with the
/// executable `run`: a script that writes its arguments, one a line, to `marker`, then
/// waits until SIGTERM ends it.
inline std::filesystem::path makeStartableApplication(const std::filesystem::path& folder, const std::string& fileName,
                                                      const std::map<std::string, std::string>& strings,
                                                      const std::filesystem::path& marker, const std::string& extra = {})
{
    namespace fs = std::filesystem;
    const fs::path bundle = folder / fileName;
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleExecutable</key><string>run</string>";
    for (const auto& [key, value] : strings)
        plist += "<key>" + key + "</key><string>" + value + "</string>";
    writeFile(bundle / "Contents/Info.plist", plist + extra + "</dict></plist>\n");
    writeFile(bundle / "Contents/MacOS/run",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker.string() + "'\n"
              "trap 'kill $! 2>/dev/null; exit 0' TERM\nsleep 60 &\nwait\n");
    fs::permissions(bundle / "Contents/MacOS/run", fs::perms(0755));
    return bundle;
}

/// A one-pixel PNG picture.
inline std::string pngPicture()
{
    return *Base64::decoded("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

/// A program the test starts and owns; ended with SIGKILL and reaped when it goes.
class ChildProcess final {
public:
    explicit ChildProcess(const std::vector<std::string>& argv)
    {
        std::vector<char*> pointers;
        for (const auto& element : argv)
            pointers.push_back(const_cast<char*>(element.c_str()));
        pointers.push_back(nullptr);
        if (::posix_spawn(&m_pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
            m_pid = 0;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }

    [[nodiscard]] pid_t pid() const noexcept { return m_pid; }

    /// Still running: not ended and not waiting to be reaped.
    [[nodiscard]] bool isRunning()
    {
        int status = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_pid = 0;
        return m_pid > 0;
    }

private:
    pid_t m_pid = 0;
};

} // namespace tessra::test
