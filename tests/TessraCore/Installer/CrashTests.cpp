#include "TessraCore/Host/PluginInstaller.h"

#include "Platform/ToolRunner.h"
#include "TessraCore/Host/TessraServices.h"
#include "tests/TessraCore/Installer/InstallerFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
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

constexpr const char* kUIPlugin = "cn.example.crash.ui";

/// Every folder and file below `folder`, relative, with the files' contents; empty when
/// it is missing.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    if (!fs::exists(folder))
        return contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        if (entry.is_directory())
            contents[relative + "/"] = "";
        else
            contents[relative] = test::readFile(entry.path());
    }
    return contents;
}

/// What an interrupted operation left aside in `folder`: the entries whose names begin
/// with a dot.
std::set<std::string> hiddenEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("."))
            names.insert(entry.path().filename().string());
    }
    return names;
}

/// A ui-schema plug-in with data of its user, its install killed at every progress
/// report and commit step and its uninstall at every step; after each kill a new
/// container starts on what was left, and must find the plug-in either installed with
/// complete folders and all its data, or not installed with nothing of it left but the
/// data it keeps; the operation that comes next must succeed.
class ContainerCrash : public test::InstallerTest {
protected:
    void SetUp() override
    {
        test::InstallerTest::SetUp();
        m_package = packVersion("1.0.0");
    }

    /// Builds the package of a version and lays out what its installed folder must hold.
    PreparedPackage packVersion(const std::string& version)
    {
        PackageContents contents{scriptManifest(kUIPlugin, version)};
        contents.manifest.runtime.type = PluginRuntimeType::uiSchema;
        contents.manifest.ui = UISchema{.pages = {UISchemaPage{.id = "main", .title = "Main", .sections = {}}}};
        contents.artifact("data/generation.txt", version);
        test::layOut(contents, folder / "expected" / version);
        m_manifestFile = folder / "catalog.json";
        JSONCoding::write(contents.manifest, m_manifestFile);
        return pack(contents);
    }

    void writeUserData() const
    {
        test::writeFile(services->paths.dataDirectory(kUIPlugin) / "preferences.json", R"({"colour":"blue"})");
        test::writeFile(services->paths.dataDirectory(kUIPlugin) / "notes/today.txt", "notes");
    }

    void killEverywhere(const std::string& operation, const std::vector<StopPoint>& points)
    {
        services.reset(); // the template is complete on disk
        m_dataBefore = contentsOf(PluginPaths(dataRoot).dataDirectory(kUIPlugin));
        ASSERT_FALSE(m_dataBefore.empty());
        int run = 0;
        for (const StopPoint& point : points) {
            SCOPED_TRACE(operation + " " + point.kind + " " + point.at);
            const fs::path root = folder / (operation + "-" + std::to_string(++run));
            fs::copy(dataRoot, root, fs::copy_options::recursive);

            const auto result = ToolRunner().run(
                TESSRA_INSTALLER_CRASH_CHILD,
                {root.string(), m_manifestFile.string(), m_package.packageURL.string(), operation, point.kind, point.at});
            ASSERT_EQ(result.status, SIGKILL) << result.standardError;

            checkStart(root, operation, point);
        }
    }

    void checkStart(const fs::path& root, const std::string& operation, const StopPoint& point)
    {
        TessraServices started(PluginPaths(root), test::installerTestHost(), BuiltinCatalog(), {});
        started.bootstrap();
        const PluginPaths& paths = started.paths();
        for (const auto& entry : fs::directory_iterator(paths.configDirectory()))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
        EXPECT_EQ(hiddenEntries(paths.pluginsDirectory()), std::set<std::string>{});
        EXPECT_EQ(hiddenEntries(paths.pluginDataDirectory()), std::set<std::string>{});
        EXPECT_EQ(hiddenEntries(paths.downloadsDirectory()), std::set<std::string>{});

        const auto record = started.registry().plugin(kUIPlugin);
        if (record) {
            ++m_installedOutcomes;
            for (const std::string& version : record->installedVersions)
                EXPECT_EQ(contentsOf(paths.versionDirectory(kUIPlugin, version)),
                          contentsOf(folder / "expected" / version));
            EXPECT_EQ(contentsOf(paths.dataDirectory(kUIPlugin)), m_dataBefore);
            EXPECT_TRUE(started.runtime().isActive(kUIPlugin));

            started.installer().uninstall(kUIPlugin, true);
            EXPECT_FALSE(fs::exists(paths.pluginDirectory(kUIPlugin)));
            EXPECT_FALSE(fs::exists(paths.dataDirectory(kUIPlugin)));
            return;
        }
        ++m_removedOutcomes;
        // An install killed between placing its folder and saving the record leaves the
        // folder without a record; the next install replaces it.
        const bool placedUnrecorded = operation == "install" && point.kind == "step";
        if (!placedUnrecorded) {
            EXPECT_FALSE(fs::exists(paths.pluginDirectory(kUIPlugin)));
        }
        const std::map<std::string, std::string> noData;
        EXPECT_EQ(contentsOf(paths.dataDirectory(kUIPlugin)), operation == "uninstall-purge" ? noData : m_dataBefore);

        EXPECT_TRUE(started.installer().install(m_package, false).enabled);
        EXPECT_TRUE(started.runtime().isActive(kUIPlugin));
        EXPECT_EQ(contentsOf(paths.versionDirectory(kUIPlugin, "1.0.0")), contentsOf(folder / "expected" / "1.0.0"));
    }

    PreparedPackage m_package;
    fs::path m_manifestFile;
    std::map<std::string, std::string> m_dataBefore;
    int m_installedOutcomes = 0;
    int m_removedOutcomes = 0;
};

TEST_F(ContainerCrash, AnInterruptedInstallOverKeptDataLosesNone)
{
    services->installer.install(m_package, false);
    writeUserData();
    services->installer.uninstall(kUIPlugin, false);

    std::vector<StopPoint> points;
    for (int report = 1; report <= 7; ++report)
        points.push_back({"report", std::to_string(report)});
    for (const char* step : {"movedIn", "wroteActivePointer"})
        points.push_back({"step", step});
    killEverywhere("install", points);
    EXPECT_GT(m_installedOutcomes, 0);
    EXPECT_GT(m_removedOutcomes, 0);
}

TEST_F(ContainerCrash, AnInterruptedUninstallLeavesThePluginWholeOrGone)
{
    const PreparedPackage second = packVersion("2.0.0");
    services->installer.install(m_package, false);
    services->installer.install(second, false);
    writeUserData();

    for (const std::string operation : {"uninstall", "uninstall-purge"}) {
        std::vector<StopPoint> points;
        for (const char* step : {"unloaded", "movedPluginFolderAside", "movedDataFolderAside", "savedRegistry",
                                 "removedPluginFolder"}) {
            if (operation == "uninstall" && std::string_view(step) == "movedDataFolderAside")
                continue;
            points.push_back({"step", step});
        }
        killEverywhere(operation, points);
    }
    EXPECT_GT(m_installedOutcomes, 0);
    EXPECT_GT(m_removedOutcomes, 0);
}

} // namespace
} // namespace tessra
