#include "Platform/DetachedProcess.h"

#include "tests/Support/Eventually.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/ZombieChildren.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

TEST(DetachedProcess, StartsAProgramThatOutlivesItsCallerAndLeavesNoZombie)
{
    test::TemporaryDirectory folder;
    const fs::path facts = folder / "facts";
    const std::string script = "printf '%s %s %s' \"$(cut -d' ' -f6 /proc/$$/stat)\" \"$(pwd)\" \"$1\" > '" + facts.string()
        + ".tmp' && mv '" + facts.string() + ".tmp' '" + facts.string() + "'";
    const int zombiesBefore = test::zombieChildren();

    DetachedProcess::start("/bin/sh", {"-c", script, "sh", "a b $(id)"});
    EXPECT_EQ(test::zombieChildren(), zombiesBefore);
    ASSERT_TRUE(test::eventually([&] { return fs::exists(facts); }));
    std::istringstream words(test::readFile(facts));
    pid_t session = 0;
    std::string workingFolder;
    std::string argument;
    words >> session >> workingFolder;
    std::getline(words >> std::ws, argument);
    EXPECT_NE(session, ::getsid(0));
    EXPECT_EQ(workingFolder, "/");
    EXPECT_EQ(argument, "a b $(id)");
}

TEST(DetachedProcess, AProgramThatCannotStartIsAnError)
{
    test::TemporaryDirectory folder;
    test::writeFile(folder / "not-executable", "#!/bin/sh\n");
    for (const fs::path& program : {folder / "absent", folder / "not-executable", folder.path()}) {
        EXPECT_THROW(DetachedProcess::start(program, {}), fs::filesystem_error) << program;
    }
    EXPECT_EQ(test::zombieChildren(), 0);
}

} // namespace
} // namespace tessra
