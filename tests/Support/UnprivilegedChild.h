#pragma once

// Runs a program as a user without privileges, for fixtures whose point is a missing
// permission: tests run as root in CI, where every permission check passes. When the
// test is not root it already lacks them, and the program runs as the test's own user.

#include "tests/Support/TemporaryDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessra::test {

/// The user (and group) an unprivileged child runs as: "nobody" under root, else ourselves.
inline uid_t unprivilegedUser() noexcept
{
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}

inline gid_t unprivilegedGroup() noexcept
{
    return ::geteuid() == 0 ? 65534 : ::getegid();
}

/// Lets the unprivileged user pass through every folder from the test run's root down to
/// `path`, and into `path` itself when it is a folder (search only, no listing).
inline void letUnprivilegedUserReach(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    const fs::path root = testRunRoot();
    fs::path step = fs::is_directory(path) ? path : path.parent_path();
    for (; step.string().starts_with(root.string()); step = step.parent_path()) {
        fs::permissions(step, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
        if (step == root)
            break;
    }
}

/// Gives `folder` and everything in it to the unprivileged user, and lets that user reach it.
inline void handOverToUnprivilegedUser(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    letUnprivilegedUserReach(folder);
    const auto give = [](const fs::path& path) {
        if (::lchown(path.c_str(), unprivilegedUser(), unprivilegedGroup()) != 0)
            throw std::runtime_error("cannot hand over " + path.string());
    };
    give(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        give(entry.path());
}

/// Copies `program` into `folder`, the folder the test hands over afterwards, and returns
/// the copy. The unprivileged user can run only programs it can reach: the build tree may
/// lie below a folder nobody else may enter (root's home, a `mktemp -d` folder). The
/// program must need nothing else from the build tree (the stand-ins and probes are
/// linked statically against our libraries).
inline std::filesystem::path copyProgramInto(const std::filesystem::path& program, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path copy = folder / ".programs" / program.filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms(0755));
    return copy;
}

/// What an unprivileged child did.
struct ChildRun {
    /// The exit status, or 128 plus the signal that ended it.
    int status = -1;
    /// Standard output and standard error, interleaved.
    std::string output;
};

/// Runs `program` with `arguments` in a forked child that drops to the unprivileged user
/// first, with the test's environment plus `environment`, and waits for it. The program
/// must lie below the test run's root (see `copyProgramInto`), whoever runs the test:
/// one that runs from the build tree works only where the checkout happens to be open.
inline ChildRun runUnprivileged(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                const std::map<std::string, std::string>& environment = {})
{
    const std::string root = testRunRoot().string() + "/";
    if (!std::filesystem::absolute(program).lexically_normal().string().starts_with(root))
        throw std::logic_error(program.string() + " lies outside the test run's folder: copy it into the handed-over folder first");

    // Everything the child needs is built before the fork: it must not allocate.
    std::vector<std::string> argumentTexts {program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (!environment.contains(text.substr(0, text.find('='))))
            environmentTexts.push_back(text);
    }
    for (const auto& [name, value] : environment)
        environmentTexts.push_back(name + "=" + value);
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (auto& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);
    const bool dropPrivileges = ::geteuid() == 0;
    const uid_t user = unprivilegedUser();
    const gid_t group = unprivilegedGroup();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        if (dropPrivileges && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ChildRun run;
    char buffer[4096];
    while (true) {
        const auto got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace tessra::test
