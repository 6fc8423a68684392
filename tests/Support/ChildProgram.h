#pragma once

// A program a test starts; killed if it still runs when the object goes.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessra::test {

class ChildProgram final {
public:
    /// Starts `program` with `arguments`, its standard error into `standardError` when given.
    explicit ChildProgram(const std::filesystem::path& program, std::vector<std::string> arguments = {},
                          const std::optional<std::filesystem::path>& standardError = std::nullopt)
    {
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (standardError)
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standardError->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int started = posix_spawn(&m_pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            throw std::runtime_error("cannot start " + words.front());
    }

    ~ChildProgram()
    {
        if (m_status)
            return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    [[nodiscard]] pid_t pid() const noexcept { return m_pid; }

    /// The exit status once the program has ended by itself; nothing while it runs.
    [[nodiscard]] std::optional<int> exitStatus()
    {
        int status = 0;
        if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status;
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace tessra::test
