#pragma once

// An X server of a program's own, for tests and benchmarks that need real windows.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tessra::test {

/// An Xvfb on a free display; DISPLAY points at it while it runs.
class PrivateXServer final {
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        // The child writes its display number to this descriptor.
        constexpr int kDisplayDescriptor = 100;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayDescriptor);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(kDisplayDescriptor), "-screen", "0",
            "1280x800x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char byte = 0;
        while (spawned == 0 && read(fds[0], &byte, 1) == 1 && byte != '\n')
            number.push_back(byte);
        close(fds[0]);
        if (spawned != 0 || number.empty())
            throw std::runtime_error("Xvfb did not start");
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    ~PrivateXServer()
    {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace tessra::test
