#include "TessraCore/Host/PluginInstaller.h"

#include "Platform/ToolRunner.h"
#include "tests/TessraCore/Installer/InstallerFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::PackageContents;
using test::scriptManifest;

constexpr const char* kPlugin = "cn.example.crash";

/// Where the child stops: "report <n>" or "step <name>".
struct StopPoint {
    std::string kind;
    std::string at;
};

std::vector<StopPoint> stopPoints(int reports, bool movesAside)
{
    std::vector<StopPoint> points;
    for (int report = 1; report <= reports; ++report)
        points.push_back({"report", std::to_string(report)});
    if (movesAside)
        points.push_back({"step", "movedAside"});
    for (const char* step : {"movedIn", "wroteActivePointer", "savedRegistry"})
        points.push_back({"step", step});
    return points;
}

/// The version folders of the plug-in, by name, aside copies included.
std::set<std::string> versionFolders(const PluginPaths& paths)
{
    std::set<std::string> names;
    const fs::path folder = paths.pluginDirectory(kPlugin);
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory())
            names.insert(entry.path().filename().string());
    }
    return names;
}

/// A data root prepared once per scenario, copied for every run of the child, which is
/// killed there at each progress report and each file step of the commit; afterwards a
/// new start on that root must find everything sound.
class Crash : public test::InstallerTest {
protected:
    /// Writes the catalog manifest next to the package for the child.
    void preparePackage(const std::string& version, const std::string& content)
    {
        PackageContents contents{scriptManifest(kPlugin, version)};
        contents.artifact("data/generation.txt", content);
        m_package = pack(contents);
        m_manifestFile = folder / ("catalog-" + version + ".json");
        JSONCoding::write(contents.manifest, m_manifestFile);
    }

    void killEverywhere(const std::string& operation, int reports, bool movesAside)
    {
        services.reset(); // the template is complete on disk
        const PluginPaths before(dataRoot);
        const std::set<std::string> foldersBefore = versionFolders(before);
        int run = 0;
        for (const StopPoint& point : stopPoints(reports, movesAside)) {
            SCOPED_TRACE(point.kind + " " + point.at);
            const fs::path root = folder / ("run-" + std::to_string(++run));
            fs::copy(dataRoot, root, fs::copy_options::recursive);

            const auto result = ToolRunner().run(TESSRA_INSTALLER_CRASH_CHILD,
                                                 {root.string(), m_manifestFile.string(),
                                                  m_package.packageURL.string(), operation, point.kind, point.at});
            ASSERT_EQ(result.status, SIGKILL) << result.standardError;

            checkRecovered(root, foldersBefore);
        }
    }

    void checkRecovered(const fs::path& root, const std::set<std::string>& foldersBefore)
    {
        test::InstallerServices restarted(root);
        restarted.installer.recoverInterruptedChanges();
        restarted.installer.registerInstalledLocalizations();
        restarted.installer.registerBuiltins();

        // The registry file reads: nothing was moved aside as damaged.
        for (const auto& entry : fs::directory_iterator(restarted.paths.configDirectory()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
        const std::set<std::string> folders = versionFolders(restarted.paths);
        for (const std::string& name : foldersBefore)
            EXPECT_TRUE(folders.contains(name)) << name << " is gone";
        for (const std::string& name : folders)
            EXPECT_FALSE(name.starts_with(".")) << name << " was left aside";

        const auto record = restarted.registry.plugin(kPlugin);
        if (!m_oldVersion) {
            if (record) {
                EXPECT_EQ(record->activeVersion, m_newVersion);
            }
            return;
        }
        ASSERT_TRUE(record);
        if (record->activeVersion == *m_oldVersion) {
            ++m_oldOutcomes;
            EXPECT_EQ(record->previousVersion, std::nullopt);
            EXPECT_TRUE(fs::exists(restarted.paths.versionDirectory(kPlugin, *m_oldVersion) / "manifest.json"));
            return;
        }
        ++m_newOutcomes;
        EXPECT_EQ(record->activeVersion, m_newVersion);
        EXPECT_EQ(record->previousVersion, m_oldVersion);
        EXPECT_EQ(restarted.installer.rollback(kPlugin).activeVersion, *m_oldVersion);
    }

    PreparedPackage m_package;
    fs::path m_manifestFile;
    std::optional<std::string> m_oldVersion;
    std::string m_newVersion = "2.0.0";
    int m_oldOutcomes = 0;
    int m_newOutcomes = 0;
};

TEST_F(Crash, AnInterruptedInstallLeavesASoundDataRoot)
{
    m_newVersion = "1.0.0";
    preparePackage("1.0.0", "first");
    killEverywhere("install", 7, false);
}

TEST_F(Crash, AnInterruptedUpdateLeavesTheOldVersionOrTheNewOneWithTheOldAsPrevious)
{
    installScript(kPlugin, "1.0.0");
    m_oldVersion = "1.0.0";
    preparePackage("2.0.0", "second");
    killEverywhere("update", 5, false);
    EXPECT_GT(m_oldOutcomes, 0);
    EXPECT_GT(m_newOutcomes, 0);
}

TEST_F(Crash, AnInterruptedUpdateOverAKeptFolderOfTheSameVersionLosesNeither)
{
    installScript(kPlugin, "1.0.0");
    installScript(kPlugin, "2.0.0");
    services->installer.rollback(kPlugin);
    m_oldVersion = "1.0.0";
    preparePackage("2.0.0", "third");
    killEverywhere("update", 5, true);
    EXPECT_GT(m_oldOutcomes, 0);
    EXPECT_GT(m_newOutcomes, 0);
}

} // namespace
} // namespace tessra
