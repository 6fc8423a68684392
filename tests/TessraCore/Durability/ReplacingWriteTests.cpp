// Replacing writes must reach the device in order: the new bytes, then the new name,
// then the folder that holds it. This program interposes `fsync` and `rename` to see
// the order of those calls; both still do their work.

#include "Platform/Seals/CodeSeal.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex recordMutex;
bool recording = false;
std::vector<std::string> recorded;

void record(std::string event)
{
    const std::lock_guard lock(recordMutex);
    if (recording)
        recorded.push_back(std::move(event));
}

std::string pathOf(int descriptor)
{
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "?";
}

} // namespace

extern "C" int fsync(int descriptor)
{
    using Function = int (*)(int);
    static const auto next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "fsync"));
    record("fsync " + pathOf(descriptor));
    return next(descriptor);
}

extern "C" int rename(const char* from, const char* to)
{
    using Function = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "rename"));
    record("rename " + std::string(from) + " " + to);
    return next(from, to);
}

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// The fsync and rename calls made while `write` runs, in order.
std::vector<std::string> eventsOf(const std::function<void()>& write)
{
    {
        const std::lock_guard lock(recordMutex);
        recorded.clear();
        recording = true;
    }
    write();
    const std::lock_guard lock(recordMutex);
    recording = false;
    return recorded;
}

mode_t modeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

/// True when `events` syncs a temporary file beside `target`, then renames that same file
/// onto `target`, then syncs `target`'s folder, with nothing else synced or renamed.
::testing::AssertionResult syncsBytesThenNameThenFolder(const std::vector<std::string>& events, const fs::path& target)
{
    const fs::path real = fs::canonical(target);
    const std::string folder = real.parent_path().string();
    std::string listing;
    for (const auto& event : events)
        listing += "\n  " + event;
    if (events.size() != 3)
        return ::testing::AssertionFailure() << "expected three calls, got:" << listing;
    const std::string syncPrefix = "fsync " + folder + "/.";
    if (!events[0].starts_with(syncPrefix))
        return ::testing::AssertionFailure() << "the temporary file is not synced first:" << listing;
    const std::string temporary = events[0].substr(std::string("fsync ").size());
    const std::string renamed = "rename " + temporary + " " + real.string();
    // The rename names the paths as the writer built them: compare their canonical forms.
    const auto space = events[1].rfind(' ');
    const bool renamesIt = events[1].starts_with("rename ") && space != std::string::npos
        && fs::weakly_canonical(events[1].substr(7, space - 7)).string() == temporary
        && fs::weakly_canonical(events[1].substr(space + 1)) == real;
    if (!renamesIt)
        return ::testing::AssertionFailure() << "expected " << renamed << " second:" << listing;
    if (events[2] != "fsync " + folder)
        return ::testing::AssertionFailure() << "the folder is not synced after the rename:" << listing;
    return ::testing::AssertionSuccess();
}

TEST(ReplacingWrite, SyncsTheBytesThenTheNameThenTheFolderAndLeavesBytesAndMode)
{
    const test::TemporaryDirectory folder;
    const fs::path existing = folder / "Config/installed-plugins.json";
    test::writeFile(existing, "old");
    fs::permissions(existing, fs::perms(0640));
    const fs::path sealed = folder / "tool";
    test::writeFile(sealed, "#!/bin/sh\n");

    const struct {
        const char* what;
        fs::path target;
        std::function<void()> write;
        std::string bytes;
        mode_t mode;
    } cases[] = {
        {"a new JSON file", folder / "Config/account.json",
         [&] { JSONCoding::writeData("{\"a\": 1}\n", folder / "Config/account.json", 0600); }, "{\"a\": 1}\n", 0600},
        {"a JSON file that exists", existing, [&] { JSONCoding::writeData("{}", existing); }, "{}", 0640},
        {"a new folder on the way", folder / "PluginCache/repositories/dev.json",
         [&] { JSONCoding::writeData("[]", folder / "PluginCache/repositories/dev.json", 0644); }, "[]", 0644},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const auto events = eventsOf(item.write);
        EXPECT_TRUE(syncsBytesThenNameThenFolder(events, item.target));
        EXPECT_EQ(test::readFile(item.target), item.bytes);
        EXPECT_EQ(modeOf(item.target), item.mode);
    }

    // The seal writer syncs the same way.
    const auto events = eventsOf([&] { CodeSeal::sealAdHoc(sealed, "cn.example.tool"); });
    EXPECT_TRUE(syncsBytesThenNameThenFolder(events, folder / "tool.seal"));
    EXPECT_EQ(modeOf(folder / "tool.seal"), 0644u);
}

} // namespace
} // namespace tessra
