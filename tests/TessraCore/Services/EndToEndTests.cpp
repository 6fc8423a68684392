// The whole road through the container: a fresh data root booting with its built-ins, and
// plug-ins installed, updated and rolled back from a local repository folder and from a
// repository server on the loopback interface.
#include "TessraCore/Host/TessraServices.h"

#include "TessraCore/Package/Hashing.h"

#include "TessraCore/Foundation/ActiveVersionPointer.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/LoggingCenter.h"
#include "TessraCore/Foundation/TessraError.h"
#include "TessraCore/Host/CommandDispatcher.h"
#include "TessraCore/Host/NavigationRegistry.h"
#include "TessraCore/Host/PermissionManager.h"
#include "TessraCore/Host/PluginInstaller.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Host/PluginRuntimeManager.h"
#include "TessraCore/Repository/RepositoryService.h"

#include "tests/TessraCore/Services/RepositoryFixture.h"
#include "tests/TessraCore/Services/ServicesFixture.h"
#include "tests/TessraCore/Services/TestRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessra {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kNotesID = "cn.example.notes";

std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            entries.push_back(entry.path().filename());
    return entries;
}

std::optional<TessraError> thrownError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const TessraError& error) {
        return error;
    }
    return std::nullopt;
}

ActiveVersionPointer activePointer(const PluginPaths& paths, std::string_view id)
{
    return JSONCoding::read<ActiveVersionPointer>(paths.activeFile(id));
}

/// A container on the test's data root, with the built-ins of the fixture, listing
/// `repository` (when given) as its only repository and trusting its key.
class EndToEndTest : public test::ServicesTest {
protected:
    std::unique_ptr<TessraServices> boot(const test::TestRepository* repository = nullptr)
    {
        std::vector<RepositoryConfig> repositories;
        if (repository)
            repositories.push_back(repository->config());
        auto services = std::make_unique<TessraServices>(
            paths, test::servicesHost(), test::sampleBuiltins(), std::move(repositories),
            repository ? repository->keyring() : CatalogKeyring(CatalogKeyring::Keys{}));
        services->bootstrap();
        observe(services->registry());
        return services;
    }
};

TEST_F(EndToEndTest, AFreshDataRootBootsWithTheBuiltInsRegisteredEnabledAndLoaded)
{
    const auto services = boot();

    for (const char* folder : {"Plugins", "PluginData", "PluginCache", "Downloads", "Logs", "Backups", "Config"})
        EXPECT_TRUE(fs::is_directory(paths.root() / folder)) << folder;
    const auto records = services->registry().all();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id(), "cn.tessra.plugin.alpha");
    EXPECT_EQ(records[1].id(), "cn.tessra.plugin.beta");
    for (const PluginInstallation& record : records) {
        EXPECT_EQ(record.source, PluginSource::builtin());
        EXPECT_TRUE(record.enabled);
        EXPECT_FALSE(record.lastError);
        EXPECT_TRUE(services->runtime().isActive(record.id())) << record.id();
    }
    EXPECT_EQ(records[1].grantedPermissions, std::vector<std::string>{"system.info.read"});
    EXPECT_TRUE(services->permissions().isGranted("system.info.read", "cn.tessra.plugin.beta"));
    EXPECT_EQ(services->navigation().entries().size(), 2u);
    EXPECT_EQ(services->dispatcher().execute({"cn.tessra.plugin.beta", "beta.ping", {}}).message, "pong");
    EXPECT_TRUE(fs::exists(paths.registryFile()));
    EXPECT_EQ(drainedNotifications(), 0);
}

class RepositoryRoadTest : public EndToEndTest, public testing::WithParamInterface<test::TestRepository::Kind> {
protected:
    test::TestRepository repository{GetParam()};
};

TEST_P(RepositoryRoadTest, InstallThenUpdateAndRollBack)
{
    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.0.0"));
    const auto services = boot(&repository);

    std::vector<InstallProgress> progress;
    const PluginInstallation installed = services->installFromRepository(
        std::string(kNotesID), std::nullopt, UpdateChannel::stable, false,
        [&](const InstallProgress& report) { progress.push_back(report); });

    const std::vector<InstallPhase> expectedPhases = {
        InstallPhase::validating, InstallPhase::verifying, InstallPhase::extracting, InstallPhase::checkingPermissions,
        InstallPhase::registering, InstallPhase::activating, InstallPhase::completed};
    std::vector<InstallPhase> phases;
    for (const InstallProgress& report : progress)
        phases.push_back(report.phase);
    EXPECT_EQ(phases, expectedPhases);
    EXPECT_EQ(installed.source, PluginSource::repository(repository.config().id));
    EXPECT_EQ(installed.activeVersion, "1.0.0");
    EXPECT_TRUE(installed.enabled);
    EXPECT_EQ(services->registry().plugin(kNotesID), installed);
    EXPECT_TRUE(fs::exists(paths.versionDirectory(kNotesID, "1.0.0") / "manifest.json"));
    EXPECT_EQ(activePointer(paths, kNotesID).activeVersion, "1.0.0");
    EXPECT_TRUE(services->runtime().isActive(kNotesID));
    EXPECT_EQ(drainedNotifications(), 1);
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty());
    EXPECT_TRUE(services->checkForUpdates().empty());
    if (GetParam() == test::TestRepository::Kind::http) {
        std::vector<std::string> targets;
        for (const auto& request : repository.requests())
            targets.push_back(request.target);
        EXPECT_EQ(targets, (std::vector<std::string>{"/repo/api/v1/catalog", "/repo/packages/cn.example.notes-1.0.0.tpp"}));
    }

    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.1.0"));
    (void)services->repositories().refreshAll();
    const auto updates = services->checkForUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].currentVersion, "1.0.0");
    EXPECT_EQ(updates[0].latestVersion, "1.1.0");

    const PluginInstallation updated = services->updateFromRepository(std::string(kNotesID), false, {});
    EXPECT_EQ(updated.activeVersion, "1.1.0");
    EXPECT_EQ(updated.previousVersion, "1.0.0");
    EXPECT_EQ(updated.installedVersions, (std::vector<std::string>{"1.0.0", "1.1.0"}));
    EXPECT_EQ(activePointer(paths, kNotesID).activeVersion, "1.1.0");
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty());
    EXPECT_TRUE(services->checkForUpdates().empty());

    const PluginInstallation rolledBack = services->installer().rollback(std::string(kNotesID));
    EXPECT_EQ(rolledBack.activeVersion, "1.0.0");
    EXPECT_FALSE(rolledBack.previousVersion);
    EXPECT_EQ(rolledBack.manifest.version, "1.0.0");
    EXPECT_EQ(activePointer(paths, kNotesID).activeVersion, "1.0.0");
    EXPECT_TRUE(services->runtime().isActive(kNotesID));
    EXPECT_EQ(drainedNotifications(), 3);

    // A new run on the same data root finds the plug-in as the last one left it.
    const auto again = boot(&repository);
    EXPECT_EQ(again->registry().plugin(kNotesID)->activeVersion, "1.0.0");
    EXPECT_TRUE(again->runtime().isActive(kNotesID));
}

TEST_P(RepositoryRoadTest, APermissionRefusalIsAnsweredByInstallingAgainWithApproval)
{
    PluginManifest manifest = test::uiSchemaManifest("cn.example.hosts", "Hosts Editor", "1.0.0");
    manifest.permissions.push_back({.id = "hosts.write", .reason = "edits hosts", .risk = PermissionRisk::high});
    manifest.permissions.push_back({.id = "network.read", .reason = "reads the network", .risk = PermissionRisk::low});
    repository.publish(manifest);
    const auto services = boot(&repository);
    const auto install = [&](bool approved) {
        return services->installFromRepository("cn.example.hosts", "1.0.0", UpdateChannel::stable, approved, {});
    };

    const auto refusal = thrownError([&] { (void)install(false); });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, TessraError::permissionDenied({"hosts.write"}));
    EXPECT_FALSE(services->registry().plugin("cn.example.hosts"));
    EXPECT_FALSE(fs::exists(paths.pluginDirectory("cn.example.hosts")));
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty()) << "the downloaded package must be gone";

    const PluginInstallation installed = install(true);
    EXPECT_EQ(installed.grantedPermissions, (std::vector<std::string>{"hosts.write", "network.read"}));
    EXPECT_TRUE(services->permissions().isGranted("hosts.write", "cn.example.hosts"));
    EXPECT_TRUE(services->runtime().isActive("cn.example.hosts"));
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty());
}

INSTANTIATE_TEST_SUITE_P(, RepositoryRoadTest,
                         testing::Values(test::TestRepository::Kind::local, test::TestRepository::Kind::http),
                         [](const testing::TestParamInfo<test::TestRepository::Kind>& kind) {
                             return kind.param == test::TestRepository::Kind::local ? "LocalFolder" : "LoopbackServer";
                         });

TEST_F(EndToEndTest, ALibraryThatNoLongerLoadsAtBootKeepsItsErrorWhileTheOthersLoad)
{
    test::TestRepository repository(test::TestRepository::Kind::local);
    PluginManifest library = test::sampleManifest("cn.example.greeting", "Greeting", "1.0.0",
                                                  PluginRuntimeType::dynamicLibrary);
    library.runtime.entrypoint = "lib/libgreeting.so";
    library.commands.push_back({.id = "greeting.hello", .description = "Says hello"});
    const std::string libraryBytes = test::readFile(fs::path(TESSRA_SERVICES_PLUGINS_DIR) / "libgreeting.so");
    library.artifacts.push_back({.path = "lib/libgreeting.so", .type = "dynamic-library", .sha256 = Hashing::sha256Hex(libraryBytes)});
    repository.publish(library, {{"lib/libgreeting.so", libraryBytes}});
    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.0.0"));
    {
        const auto services = boot(&repository);
        (void)services->installFromRepository("cn.example.greeting", std::nullopt, UpdateChannel::stable, false, {});
        (void)services->installFromRepository(std::string(kNotesID), std::nullopt, UpdateChannel::stable, false, {});
        EXPECT_EQ(services->dispatcher().execute({"cn.example.greeting", "greeting.hello", {}}).message, "hello 1.0.0");
        mainQueue->drain(); // the installs' notifications belong to this run
    }
    // A new file in its place: the loaded image of the old one stays mapped in this process.
    const fs::path libraryFile = paths.versionDirectory("cn.example.greeting", "1.0.0") / "lib/libgreeting.so";
    fs::remove(libraryFile);
    test::writeFile(libraryFile, "not a library");

    const auto services = boot(&repository);
    services->logging().flush();

    const PluginInstallation failed = services->registry().plugin("cn.example.greeting").value();
    ASSERT_TRUE(failed.lastError);
    EXPECT_TRUE(failed.enabled);
    EXPECT_FALSE(services->runtime().isActive("cn.example.greeting"));
    EXPECT_TRUE(services->runtime().isActive(kNotesID));
    EXPECT_TRUE(services->runtime().isActive("cn.tessra.plugin.alpha"));
    const auto lines = test::logLines(paths.logFile("cn.example.greeting"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[ERROR] 启动加载失败：" + *failed.lastError), std::string::npos) << lines.back();
    EXPECT_EQ(drainedNotifications(), 0);
}

TEST_F(EndToEndTest, UpdatingAPluginWithoutARecordFailsBeforeAnyRequest)
{
    test::TestRepository repository(test::TestRepository::Kind::http);
    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.0.0"));
    const auto services = boot(&repository);

    const auto error = thrownError([&] { (void)services->updateFromRepository(std::string(kNotesID), true, {}); });

    EXPECT_EQ(error, TessraError::notInstalled(std::string(kNotesID)));
    EXPECT_TRUE(repository.requests().empty());
}

TEST_F(EndToEndTest, AFailedResolutionInstallsNothing)
{
    test::TestRepository repository(test::TestRepository::Kind::local);
    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.0.0"));
    const auto services = boot(&repository);

    const auto error = thrownError(
        [&] { (void)services->installFromRepository(std::string(kNotesID), "9.9.9", UpdateChannel::stable, true, {}); });

    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), TessraError::Case::versionNotFound);
    EXPECT_FALSE(services->registry().plugin(kNotesID));
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty());
}

TEST_F(EndToEndTest, APackageNamedOtherThanTheUserConfirmedInstallsNothing)
{
    test::TestRepository repository(test::TestRepository::Kind::local);
    repository.publish(test::uiSchemaManifest(std::string(kNotesID), "Notes", "1.0.0"));
    const auto services = boot(&repository);
    const auto install = [&](const std::string& confirmedName) {
        return services->installFromRepository(std::string(kNotesID), std::nullopt, UpdateChannel::stable, false, {},
                                               confirmedName);
    };

    const auto error = thrownError([&] { (void)install("Notes Pro"); });

    EXPECT_EQ(error, TessraError::packageRejected("包内插件名称与确认安装的名称不一致"));
    EXPECT_FALSE(services->registry().plugin(kNotesID));
    EXPECT_FALSE(fs::exists(paths.pluginDirectory(kNotesID)));
    EXPECT_TRUE(entriesOf(paths.downloadsDirectory()).empty());
    EXPECT_EQ(install("Notes").name(), "Notes");
}

} // namespace
} // namespace tessra
