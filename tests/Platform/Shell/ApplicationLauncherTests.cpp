#include "Platform/Shell/ApplicationLauncher.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

/// The script of a probe that writes down its arguments, one a line, into `facts`.
std::string recordingScript(const fs::path& facts)
{
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + facts.string() + ".tmp'\nmv '" + facts.string()
        + ".tmp' '" + facts.string() + "'\n";
}

TEST(ApplicationLauncher, StartsTheExecutableTheBundleNamesWithTheArguments)
{
    test::TemporaryDirectory folder;
    const fs::path bundle = folder / "Probe.app";
    const fs::path facts = folder / "facts";
    test::writeInfoPlist(bundle, {{"CFBundleExecutable", "Probe Runner"}});
    test::writeExecutable(bundle / "Contents/MacOS/Probe Runner", recordingScript(facts));

    EXPECT_EQ(ApplicationLauncher::executable(bundle), bundle / "Contents/MacOS/Probe Runner");
    ApplicationLauncher::start(bundle, {"--warm", "a b;$(id)"});
    ASSERT_TRUE(test::eventually([&] { return fs::exists(facts); }));
    EXPECT_EQ(test::readFile(facts), "--warm\na b;$(id)\n");
}

TEST(ApplicationLauncher, RefusesABundleWithoutASafeExecutable)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> keys;
    } cases[] = {
        {"no executable key", {{"CFBundleIdentifier", "cn.tessra.test"}}},
        {"an empty name", {{"CFBundleExecutable", ""}}},
        {"a name that climbs out", {{"CFBundleExecutable", "../../../escape"}}},
        {"a path of two components", {{"CFBundleExecutable", "sub/Probe"}}},
        {"a name of nothing there", {{"CFBundleExecutable", "Absent"}}},
        {"a name of a folder", {{"CFBundleExecutable", "Folder"}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        test::TemporaryDirectory folder;
        const fs::path bundle = folder / "Probe.app";
        const fs::path facts = folder / "facts";
        test::writeInfoPlist(bundle, item.keys);
        fs::create_directories(bundle / "Contents/MacOS/Folder");
        test::writeExecutable(bundle / "Contents/MacOS/sub/Probe", recordingScript(facts));
        test::writeExecutable(folder / "escape", recordingScript(facts));
        EXPECT_THROW(ApplicationLauncher::start(bundle, {}), fs::filesystem_error);
        EXPECT_FALSE(fs::exists(facts));
    }

    test::TemporaryDirectory folder;
    EXPECT_THROW(ApplicationLauncher::start(folder / "Missing.app", {}), fs::filesystem_error) << "no Info.plist";
}

} // namespace
} // namespace tessra
