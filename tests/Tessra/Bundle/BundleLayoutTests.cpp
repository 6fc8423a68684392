#include "Platform/Bundle/Bundle.h"
#include "Platform/ToolRunner.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/TessraIdentity.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/Eventually.h"
#include "tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sstream>

#include <unistd.h>

namespace tessra {
namespace {

namespace fs = std::filesystem;

const fs::path kBundle = TESSRA_BUNDLE_DIR;
const fs::path kLauncher = kBundle / "Contents/Helpers/TessraLauncher.app";

/// The stand-ins the build made: the programs in build/tools.
std::vector<std::string> builtStandIns()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TESSRA_BUILD_DIR) / "tools")) {
        // Folders and files without the execute bit are passed over, so other things lying in that
        // folder do not count as tools.
        if (entry.is_regular_file() && ::access(entry.path().c_str(), X_OK) == 0)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

/// The system path the code names for the stand-in `name`.
std::string systemPathOf(const std::string& name)
{
    if (name == "spctl")
        return "/usr/sbin/spctl";
    if (name == "lsregister")
        return "/System/Library/Frameworks/CoreServices.framework/Frameworks/LaunchServices.framework/Support/lsregister";
    return "/usr/bin/" + name;
}

std::string text(const nlohmann::json& dictionary, const char* key)
{
    // A missing key and a value that is not a string both give the marker, so the test fails with
    // a readable mismatch and not with an exception.
    const auto value = dictionary.find(key);
    return value != dictionary.end() && value->is_string() ? value->get<std::string>() : "(missing)";
}

TEST(TessraBundle, HoldsEveryStandInTheBuildMade)
{
    const auto names = builtStandIns();
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const fs::path copy = kBundle / "Contents/Resources/tools" / name;
        ASSERT_TRUE(fs::is_regular_file(copy)) << name;
        // Compares the bytes, so a stale copy left from an earlier build fails as well.
        EXPECT_EQ(test::readFile(copy), test::readFile(fs::path(TESSRA_BUILD_DIR) / "tools" / name)) << name;
        EXPECT_EQ(::access(copy.c_str(), X_OK), 0) << name;
    }
}

TEST(TessraBundle, NamesItsProgramsAndIdentities)
{
    const auto main = Bundle::infoDictionary(kBundle);
    EXPECT_EQ(text(main, "CFBundleExecutable"), "Tessra");
    EXPECT_EQ(text(main, "CFBundleIdentifier"), TessraBuildInfo::bundleIdentifier);
    EXPECT_EQ(text(main, "CFBundleShortVersionString"), TessraBuildInfo::version);
    // The version has no fixed value here; it only has to be one that buildNumber() can read.
    EXPECT_TRUE(TessraBuildInfo::buildNumber(text(main, "CFBundleVersion")).has_value()) << text(main, "CFBundleVersion");
    EXPECT_TRUE(fs::is_directory(kBundle / "Contents/MacOS"));

    const auto launcher = Bundle::infoDictionary(kLauncher);
    EXPECT_EQ(text(launcher, "CFBundleExecutable"), "TessraLauncher");
    EXPECT_EQ(text(launcher, "CFBundleIdentifier"), TessraIdentity::launcherBundleIdentifier);
    EXPECT_EQ(::access((kLauncher / "Contents/MacOS/TessraLauncher").c_str(), X_OK), 0);

    const fs::path link = kLauncher / "Contents/Resources/tools";
    // Asserted first, because read_symlink() throws on anything that is not a link.
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::read_symlink(link).is_relative()) << "the bundle must work wherever it is moved";
    // Compares the folders reached and not their paths, so the link is followed.
    EXPECT_TRUE(fs::equivalent(link, kBundle / "Contents/Resources/tools"));
}

TEST(TessraBundle, ProgramsInAMovedBundleFindTheStandInsInsideIt)
{
    test::TemporaryDirectory folder;
    const fs::path moved = folder / "Applications/Tessra.app";
    fs::create_directories(moved.parent_path());
    // copy_symlinks keeps the launcher's tools folder a link. Without it the copy would get a real
    // folder there, and the link would go untested after the move.
    fs::copy(kBundle, moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path tools = moved / "Contents/Resources/tools";

    // The launcher is expected to name the folder by way of its own link, so its path differs from
    // `tools` although both are the same folder.
    const struct {
        const char* what;
        fs::path program;
        fs::path toolsFolder;
    } cases[] = {
        {"the main program", moved / "Contents/MacOS/Tessra", tools},
        {"the launcher", moved / "Contents/Helpers/TessraLauncher.app/Contents/MacOS/TessraLauncher",
         moved / "Contents/Helpers/TessraLauncher.app/Contents/Resources/tools"},
    };
    // The probe prints one line for each argument in the order given, so names and output lines
    // can be matched by position.
    const auto names = builtStandIns();
    std::vector<std::string> systemPaths;
    for (const auto& name : names)
        systemPaths.push_back(systemPathOf(name));
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // The probe takes the place of the real program, so it looks for the tools from exactly
        // that spot in the bundle.
        test::copyExecutable(TESSRA_TOOLS_PROBE, item.program);
        const auto result = ToolRunner().run(item.program.string(), systemPaths);
        ASSERT_EQ(result.status, 0) << result.standardError;
        std::istringstream lines(result.standardOutput);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(fs::path(line), item.toolsFolder);
        for (const auto& name : names) {
            ASSERT_TRUE(std::getline(lines, line));
            ASSERT_TRUE(fs::exists(line)) << line;
            // Compared as files and not as text, since the launcher's lines may lead through the
            // link.
            EXPECT_TRUE(fs::equivalent(line, tools / name)) << line;
        }
    }
}

TEST(TessraBundle, TheOpenStandInSendsLauncherURLsToTheLauncherOfItsBundle)
{
    test::TemporaryDirectory folder;
    const fs::path moved = folder / "Tessra.app";
    fs::copy(kBundle, moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path facts = folder / "launcher-arguments";
    const fs::path launcher = moved / "Contents/Helpers/TessraLauncher.app";
    // The process id in the identifier keeps this copy apart from the launcher of another run.
    test::writeInfoPlist(launcher, {{"CFBundleExecutable", "TessraLauncher"},
                                    {"CFBundleIdentifier", "cn.tessra.test.launcher." + std::to_string(::getpid())}});
    // Records the argument count and the first argument. It writes to a .tmp file and renames
    // that, so the file awaited below is complete as soon as it exists.
    test::writeExecutable(launcher / "Contents/MacOS/TessraLauncher",
                          "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$1\" > '" + facts.string() + ".tmp'\nmv '" + facts.string() + ".tmp' '"
                              + facts.string() + "'\n");

    // Run through the launcher's link, as a program of the launcher would.
    const auto result = ToolRunner().run((launcher / "Contents/Resources/tools/open").string(), {"tessra-launcher://toggle"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    // The launcher is a process of its own, so its file may appear only after `open` has returned.
    ASSERT_TRUE(test::eventually([&] { return fs::exists(facts); }));
    EXPECT_EQ(test::readFile(facts), "1:tessra-launcher://toggle");
}

} // namespace
} // namespace tessra
