#include "TessraCore/Host/TessraServices.h"

#include "TessraCore/Foundation/HostEnvironment.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Package/PluginManifest.h"

#include "tests/Support/TemporaryDirectory.h"
#include "tests/TessraCore/Services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tessra {
namespace {
namespace fs = std::filesystem;

TEST(StagingCleanup, BootRemovesOnlyStagingFoldersAndNeverFollowsLinks)
{
    test::TemporaryDirectory folder;
    const PluginPaths paths(folder / "data");
    const fs::path downloads = paths.downloadsDirectory();
    const std::string uuid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    test::writeFile(downloads / ("extract-" + uuid) / "manifest.json", "{}");
    test::writeFile(downloads / "extract-0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d/lib/a.so", "x");
    test::writeFile(downloads / "extract-11111111-2222-4333-8444-555555555555", "stray file");
    test::writeFile(folder / "outside/keep.txt", "keep");
    fs::create_directory_symlink(folder / "outside", downloads / "extract-AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    // Names that merely look alike stay, as do packages and other folders.
    const std::vector<fs::path> kept = {
        downloads / "extract-short",
        downloads / ("extract-" + uuid + "-copy"),
        downloads / ("Extract-" + uuid),
        downloads / "cn.tessra.sample-1.0.0-ABCD.tpp",
        downloads / "notes/extract-22222222-3333-4444-8555-666666666666",
    };
    for (const fs::path& path : kept)
        test::writeFile(path, "stay");

    TessraServices services(paths, test::servicesHost(), test::sampleBuiltins(), {});
    services.bootstrap();

    std::vector<fs::path> remaining;
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        if (!entry.is_directory())
            remaining.push_back(entry.path());
    std::sort(remaining.begin(), remaining.end());
    std::vector<fs::path> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(remaining, expected);
    EXPECT_EQ(test::readFile(folder / "outside/keep.txt"), "keep");
}

/// Every regular file and link below `folder`, relative; links are not entered.
std::set<std::string> filesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory() || it->is_symlink())
            files.insert(it->path().lexically_relative(folder).string());
    }
    return files;
}

void bootOn(const PluginPaths& paths)
{
    TessraServices services(paths, test::servicesHost(), test::sampleBuiltins(), {});
    services.bootstrap();
}

TEST(StartUpCleanup, TemporaryFilesOfReplacingWritesGoFromThePlatformsOwnFoldersOnly)
{
    test::TemporaryDirectory folder;
    const PluginPaths paths(folder / "data");
    const std::string uuid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    const auto temporary = [&](const std::string& name) { return "." + name + "." + uuid + ".tmp"; };
    test::writeFile(folder / "outside" / temporary("x"), "outside");

    const std::vector<std::string> platformFolders = {"Config", "Plugins/cn.example.a", "PluginCache/repositories"};
    for (const std::string& where : platformFolders) {
        const fs::path place = paths.root() / where;
        test::writeFile(place / temporary("active.json"), "half");
        test::writeFile(place / ("." + std::string("installed-plugins.json.") + "e621e1f8-c36c-495a-93fc-0c247a3e6e5f.tmp"), "x");
        // Other names stay, and so do a link and a folder of the pattern.
        test::writeFile(place / (temporary("active.json") + ".bak"), "stay");
        test::writeFile(place / ("active.json." + uuid + ".tmp"), "stay");
        test::writeFile(place / ".active.json.E621E1F8-C36C-495A-93FC.tmp", "stay");
        test::writeFile(place / temporary("dir") / "inside", "stay");
        fs::create_symlink(folder / "outside" / temporary("x"), place / temporary("link"));
    }
    // Folders the platform does not replace its files in are left alone.
    const std::vector<std::string> otherFolders = {"PluginData/cn.example.a", "Plugins", "Logs", "Downloads"};
    for (const std::string& where : otherFolders)
        test::writeFile(paths.root() / where / temporary("file"), "stay");
    fs::create_directory_symlink(folder / "outside", paths.pluginsDirectory() / "cn.example.link");

    bootOn(paths);

    for (const std::string& where : platformFolders) {
        SCOPED_TRACE(where);
        const std::set<std::string> expected = {
            temporary("active.json") + ".bak", "active.json." + uuid + ".tmp", ".active.json.E621E1F8-C36C-495A-93FC.tmp",
            temporary("dir") + "/inside", temporary("link")};
        // Only the planted names: the start writes the platform's own files here too.
        std::set<std::string> found;
        for (const std::string& name : filesBelow(paths.root() / where)) {
            if (name.find(".tmp") != std::string::npos)
                found.insert(name);
        }
        EXPECT_EQ(found, expected);
    }
    for (const std::string& where : otherFolders)
        EXPECT_TRUE(fs::exists(paths.root() / where / temporary("file"))) << where;
    EXPECT_EQ(test::readFile(folder / "outside" / temporary("x")), "outside");
}

TEST(StartUpCleanup, PackageDownloadsLeftInDownloadsGoAndOtherFilesStay)
{
    test::TemporaryDirectory folder;
    const PluginPaths paths(folder / "data");
    const fs::path downloads = paths.downloadsDirectory();
    const std::vector<std::string> leftovers = {
        "cn.tessra.sample-1.0.0-ABCD1234.tpp",
        "cn.my-tool.x-1.0.0-beta.1-0F9E8D7C.tpp",
        ".tessra-download-a1B2c3",
    };
    for (const std::string& name : leftovers)
        test::writeFile(downloads / name, "package");
    test::writeFile(folder / "outside.tpp", "outside");
    const std::set<std::string> kept = {
        "cn.tessra.sample-1.0.0-ABCD.tpp",
        "cn.tessra.sample-1.0.0-ABCD1234.tpp.part",
        "cn.tessra.sample-ABCD1234.tpp",
        "-1.0.0-ABCD1234.tpp",
        "cn.tessra.sample-1.0.0-ABCDXYZ1.tpp",
        ".tessra-download-a1B2",
        ".tessra-download-a1B2c3d",
        "Tessra-2.0.0-5.dmg",
        "notes/cn.tessra.sample-1.0.0-ABCD1234.tpp",
        "cn.tessra.link-1.0.0-ABCD1234.tpp",
    };
    for (const std::string& name : kept) {
        if (name.starts_with("cn.tessra.link"))
            fs::create_symlink(folder / "outside.tpp", downloads / name);
        else
            test::writeFile(downloads / name, "stay");
    }

    bootOn(paths);

    EXPECT_EQ(filesBelow(downloads), kept);
    EXPECT_EQ(test::readFile(folder / "outside.tpp"), "outside");
}

TEST(StartUpCleanup, OneStartMendsAnInterruptedUninstallAndCommitAndClearsTheTemporaryFilesOfTheMendedFolders)
{
    test::TemporaryDirectory folder;
    const PluginPaths paths(folder / "data");
    const std::string uuid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    const std::string temporary = ".active.json." + uuid + ".tmp";
    const PluginManifest manifest = test::sampleManifest("cn.example.kept", "Kept", "1.0.0", PluginRuntimeType::uiSchema);
    test::seedRegistry(paths, {test::installedRecord(manifest)});
    // An uninstall of a plug-in still recorded stopped after moving its folder aside, and a
    // commit stopped after moving its version aside; both folders hold a half-written file.
    const fs::path uninstallAside = paths.pluginsDirectory() / (".cn.example.kept." + uuid + ".uninstall");
    test::writeFile(uninstallAside / ".1.0.0.aside" / "manifest.json", "version");
    test::writeFile(uninstallAside / temporary, "half");

    bootOn(paths);

    const fs::path plugin = paths.pluginsDirectory() / "cn.example.kept";
    EXPECT_FALSE(fs::exists(uninstallAside));
    EXPECT_EQ(test::readFile(plugin / "1.0.0" / "manifest.json"), "version");
    EXPECT_FALSE(fs::exists(plugin / ".1.0.0.aside"));
    EXPECT_FALSE(fs::exists(plugin / temporary));
}

} // namespace
} // namespace tessra
