#pragma once

// An instance laid out by hand in a test's own data directory: a clone with version
// folders behind `Current`, or an isolated instance, with its record stored; and another
// process that holds an instance's lock.

#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppInstanceLock.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/TessraBuiltins/MultiAppIdentity/IdentityFixtures.h"
#include "tests/TessraBuiltins/MultiAppService/ServiceFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace tessra::test {

/// Sets an entry's modification time, a link's own included.
inline void setTime(const std::filesystem::path& path, std::time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

/// The names in a folder, sorted.
inline std::vector<std::string> entryNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

/// What the user sees of a `MultiAppError` the call throws; "" when it throws none.
template <class Call>
std::string errorText(Call&& call)
{
    try {
        call();
    } catch (const MultiAppError& error) {
        return error.what();
    }
    return "";
}

class InstanceFixture {
public:
    /// A clone whose `Versions` hold `versions` (oldest first, an hour apart) with
    /// `Current` on the newest, or an isolated instance when `versions` is empty.
    explicit InstanceFixture(const std::vector<std::string>& versions = {"1.9", "2.0"})
    {
        namespace fs = std::filesystem;
        instance = instanceRecord("Foo", 0, service.storageDirectory() / "Instances" / Uuid::random().text());
        const fs::path dir = directory();
        instance.id = *Uuid::parse(dir.filename().string());
        instance.engine = versions.empty() ? MultiAppEngine::isolated : MultiAppEngine::clone;
        instance.applicationPath = FileUrl{dir / "Current/Foo.app", true};
        instance.dataPath = FileUrl{dir / "Data", true};
        instance.configurationPath = FileUrl{dir / "Config", true};
        fs::create_directories(dir / "Versions");
        std::time_t when = 1'700'000'000;
        for (const auto& version : versions) {
            makeScriptApplication(dir / "Versions" / version, "Foo.app", "com.example.foo.tessra.1", "Foo", version);
            setTime(dir / "Versions" / version, when += 3600);
        }
        if (!versions.empty()) {
            fs::create_symlink(dir / "Versions" / versions.back(), dir / "Current");
            instance.version = versions.back();
        }
        instance.buildVersion = "";
        writeFile(dir / "Data/notes.txt", "my notes");
        writeFile(dir / "Config/settings.json", "{\"theme\": \"dark\"}");
        writeFile(dir / "Metadata/identity.json", "{}");
        fs::create_directories(dir / "Backup");
        service.store().upsertInstance(instance);
    }

    [[nodiscard]] std::filesystem::path directory() const { return instance.instanceDirectory.path; }
    [[nodiscard]] MultiAppInstance stored() { return service.instance(instance.id); }

    TemporaryDirectory folder;
    bool running = false;
    std::vector<Uuid> removedApplets;
    MultiAppService service{folder / "data", functions(), ToolPaths()};
    MultiAppInstance instance;

private:
    MultiAppService::Functions functions()
    {
        auto functions = MultiAppService::Functions::standard();
        functions.isRunning = [this](const MultiAppInstance&) { return running; };
        functions.removeApplet = [this](const Uuid& id) { removedApplets.push_back(id); };
        return functions;
    }
};

/// Another process holding an instance's lock until the object goes.
class LockHolder final {
public:
    LockHolder(const std::filesystem::path& storageDirectory, const Uuid& id)
    {
        const std::filesystem::path file = MultiAppInstanceLock::lockFile(storageDirectory, id);
        std::filesystem::create_directories(file.parent_path());
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("pipe");
        m_child = ::fork();
        if (m_child == 0) {
            // Only calls that are safe after fork in a threaded process. The write end
            // closed here, the parent's close is the end of the file that releases us.
            ::close(release[1]);
            ::close(ready[0]);
            const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
            char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 'n';
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        m_release = release[1];
        if (byte != 'y')
            throw std::runtime_error("the child could not take the lock");
    }
    ~LockHolder()
    {
        ::close(m_release);
        ::waitpid(m_child, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;
};

} // namespace tessra::test
