#include "TessraCore/Host/PluginInstaller.h"

#include "Platform/Seals/CodeSeal.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Package/CodeSignatureVerifier.h"
#include "tests/Support/SealFixture.h"
#include "tests/Support/ZipFixtureWriter.h"
#include "tests/TessraCore/Installer/InstallerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::PackageContents;
using test::scriptManifest;

using Reports = std::vector<InstallProgress>;

class Install : public test::InstallerTest {
protected:
    [[nodiscard]] fs::path pluginFolder(const std::string& id) const { return services->paths.pluginDirectory(id); }
};

TEST_F(Install, PlacesRegistersAndActivatesAPackageReportingEachPhase)
{
    constexpr const char* id = "cn.example.happy";
    PackageContents contents{scriptManifest(id, "1.0.0")};
    contents.artifact("data/table.txt", "table");
    contents.files["localizations/en.json"] = R"({"cn.example.happy": {"name": "Happy"}})";
    Reports reports;
    // Confirmed under the manifest's own name, not the localised one.
    PreparedPackage package = pack(contents);
    package.confirmedName = "Sample cn.example.happy";

    const PluginInstallation record =
        services->installer.install(package, false, [&](const InstallProgress& report) { reports.push_back(report); });

    const Reports expected = {
        {InstallPhase::validating, "校验插件清单"},   {InstallPhase::verifying, "校验 SHA-256"},
        {InstallPhase::extracting, "安全检查并解包"}, {InstallPhase::checkingPermissions, "检查权限"},
        {InstallPhase::registering, "写入插件注册表"}, {InstallPhase::activating, "加载插件"},
        {InstallPhase::completed, "安装完成"},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(test::treeOf(pluginFolder(id)),
              (std::set<std::string>{"1.0.0/", "1.0.0/data/", "1.0.0/data/table.txt", "1.0.0/localizations/",
                                     "1.0.0/localizations/en.json", "1.0.0/manifest.json", "active.json"}));
    EXPECT_EQ(test::readFile(pluginFolder(id) / "1.0.0/data/table.txt"), "table");
    const ActiveVersionPointer pointer = activePointer(id);
    EXPECT_EQ(pointer.activeVersion, "1.0.0");
    EXPECT_EQ(pointer.previousVersion, std::nullopt);

    EXPECT_TRUE(record.enabled);
    EXPECT_EQ(record.manifest, contents.manifest);
    EXPECT_EQ(record.source, PluginSource::repository("official"));
    EXPECT_EQ(record.activeVersion, "1.0.0");
    EXPECT_EQ(record.previousVersion, std::nullopt);
    EXPECT_EQ(record.installedVersions, std::vector<std::string>{"1.0.0"});
    EXPECT_EQ(record.updatePolicy, UpdatePolicy::prompt);
    EXPECT_EQ(record.updateChannel, UpdateChannel::stable);
    EXPECT_EQ(record.lastError, std::nullopt);
    EXPECT_EQ(services->registry.plugin(id), record);
    EXPECT_EQ(PluginLocalizationStore::shared().metadata(id, {"en"})->name, "Happy");

    EXPECT_EQ(takeNotifications(), 1);
    EXPECT_EQ(downloads(), std::set<std::string>{});
    EXPECT_EQ(services->scripted->calls(), std::vector<std::string>{"activate cn.example.happy 1.0.0"});
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_EQ(logLines(id), std::vector<std::string>{"[INFO] 插件已安装：Sample cn.example.happy 1.0.0"})
        << "the install is logged, naming the plug-in";
}

TEST_F(Install, APackageWithoutADigestSkipsTheDigestCheck)
{
    Reports reports;
    services->installer.install(pack({scriptManifest("cn.example.nodigest", "1.0.0")}, false), false,
                                [&](const InstallProgress& report) { reports.push_back(report); });
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[1].phase, InstallPhase::extracting);
}

TEST_F(Install, RefusedPackagesLeaveTheRegistryAndTheFoldersAsTheyWere)
{
    constexpr const char* installed = "cn.example.installed";
    installScript(installed, "1.0.0");
    constexpr const char* id = "cn.example.refused";
    const auto manifest = [&](const std::string& version = "1.0.0") { return scriptManifest(id, version); };
    const auto withPermissions = [&](std::vector<std::pair<std::string, PermissionRisk>> permissions) {
        PackageContents contents{manifest()};
        for (const auto& [capability, risk] : permissions)
            contents.manifest.permissions.push_back({capability, "needed", risk});
        return contents;
    };

    const struct {
        const char* what;
        std::function<PreparedPackage()> package;
        const char* refusal;
    } cases[] = {
        {"digest in upper case",
         [&] {
             auto package = pack({manifest()});
             for (char& c : *package.expectedSHA256)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return package;
         },
         "校验失败：插件包 SHA-256 不匹配"},
        {"packaged id differs",
         [&] {
             auto package = pack({scriptManifest("cn.example.other", "1.0.0")});
             package.manifest = manifest();
             return package;
         },
         "插件包被拒绝：包内插件 id 与仓库元数据不一致"},
        {"packaged version differs",
         [&] {
             auto package = pack({manifest("1.2.0")});
             package.manifest = manifest("1.2.1");
             return package;
         },
         "插件包被拒绝：包内版本与仓库元数据不一致"},
        {"packaged name differs from the one the user confirmed",
         [&] {
             auto package = pack({manifest()});
             package.confirmedName = package.manifest.name + " Pro";
             return package;
         },
         "插件包被拒绝：包内插件名称与确认安装的名称不一致"},
        {"artifact missing",
         [&] {
             PackageContents contents{manifest()};
             contents.manifest.artifacts.push_back({"lib/missing.bin", "binary", std::string(64, 'a')});
             return pack(contents);
         },
         "插件包被拒绝：缺少制品：lib/missing.bin"},
        {"artifact digest differs",
         [&] {
             PackageContents contents{manifest()};
             contents.artifact("data/a.bin", "declared");
             contents.files["data/a.bin"] = "changed";
             return pack(contents);
         },
         "校验失败：制品哈希不匹配：data/a.bin"},
        {"undeclared executable",
         [&] {
             PackageContents contents{manifest()};
             contents.files["Tools/Run.sh"] = "#!/bin/sh\n";
             contents.executables.insert("Tools/Run.sh");
             return pack(contents);
         },
         "插件包被拒绝：插件包含未声明的可执行文件：tools/run.sh"},
        {"declared script that is not the entry point",
         [&] {
             PackageContents contents{manifest()};
             contents.artifact("tools/run.sh", "#!/bin/sh\n", true);
             return pack(contents);
         },
         "插件包被拒绝：不支持的可执行文件类型：tools/run.sh"},
        {"application bundle",
         [&] {
             PackageContents contents{manifest()};
             contents.folders.push_back("nested/X.App");
             return pack(contents);
         },
         "插件包被拒绝：插件包不允许包含 .app：X.App"},
        {"high risk without approval", [&] { return pack(withPermissions({{"hosts.write", PermissionRisk::high}})); },
         "缺少权限授权：hosts.write"},
        {"medium and high risk without approval, high first",
         [&] {
             return pack(withPermissions({{"files.user-selected.read", PermissionRisk::medium},
                                          {"system.info.read", PermissionRisk::low},
                                          {"hosts.write", PermissionRisk::high}}));
         },
         "缺少权限授权：hosts.write, files.user-selected.read"},
        {"same version already installed", [&] { return pack({scriptManifest(installed, "1.0.0")}); },
         "插件已安装：cn.example.installed"},
        {"id of a built-in", [&] { return pack({scriptManifest(test::kBuiltinID, "9.0.0")}); },
         "插件已安装：cn.tessra.builtin.sample"},
        {"tree check after unpacking",
         [&] {
             test::ZipFixtureWriter writer;
             writer.add({.name = "manifest.json", .data = JSONCoding::encode(manifest(), true)});
             writer.add({.name = "a.txt", .data = "x", .localName = "b.txt"});
             const auto file = folder / "hostile.tpp";
             writer.write(file);
             return test::prepared(manifest(), file, std::nullopt);
         },
         "插件包被拒绝：解包产生了未声明文件：b.txt"},
    };

    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const PreparedPackage package = testCase.package();
        const std::string registry = test::readFile(services->registry.fileURL());
        const auto plugins = test::treeOf(services->paths.pluginsDirectory());
        (void)takeNotifications();

        EXPECT_EQ(failure([&] { services->installer.install(package, false); }), testCase.refusal);

        EXPECT_EQ(test::readFile(services->registry.fileURL()), registry);
        EXPECT_EQ(test::treeOf(services->paths.pluginsDirectory()), plugins);
        EXPECT_EQ(downloads(), std::set<std::string>{});
        EXPECT_EQ(takeNotifications(), 0);
    }
}

TEST_F(Install, ApprovalGrantsTheCapabilitiesAndRecordsThem)
{
    constexpr const char* id = "cn.example.approved";
    PackageContents contents{scriptManifest(id, "1.0.0")};
    contents.manifest.permissions = {{"hosts.write", "edits hosts", PermissionRisk::high},
                                 {"system.info.read", "reads facts", PermissionRisk::low}};

    const PluginInstallation record = services->installer.install(pack(contents), true);

    EXPECT_TRUE(services->permissions.isGranted("hosts.write", id));
    EXPECT_EQ(record.grantedPermissions, (std::vector<std::string>{"hosts.write", "system.info.read"}));
    EXPECT_EQ(services->registry.plugin(id)->grantedPermissions, record.grantedPermissions);
}

TEST_F(Install, FindsTheManifestArtifactsAndEntryPointWhateverTheirLetterCase)
{
    constexpr const char* id = "cn.example.lettercase";
    PluginManifest manifest = scriptManifest(id, "1.0.0");
    manifest.runtime.entrypoint = "bin/tool";
    manifest.artifacts.push_back({"bin/a", "binary", Hashing::sha256Hex("artifact")});
    // Written entry by entry: the builder itself looks for the manifest by its exact name.
    test::ZipFixtureWriter writer;
    writer.add({.name = "Manifest.JSON", .data = JSONCoding::encode(manifest, true)});
    writer.add({.name = "BIN/", .unixMode = 040755});
    writer.add({.name = "BIN/Tool", .data = "#!/bin/sh\n", .unixMode = 0100755});
    writer.add({.name = "BIN/A", .data = "artifact"});
    const auto package = folder / "lettercase.tpp";
    writer.write(package);

    const PluginInstallation record = services->installer.install(test::prepared(manifest, package, std::nullopt), false);

    EXPECT_EQ(record.manifest, manifest);
    EXPECT_TRUE(fs::exists(pluginFolder(id) / "1.0.0/Manifest.JSON"));
    // A later roll-back reads the same manifest back from the version folder.
    installScript(id, "2.0.0");
    EXPECT_EQ(services->installer.rollback(id).manifest, manifest);
}

TEST_F(Install, OfficialLibrariesMustBeSealedAndDeveloperOnesNeedNot)
{
    const test::SealFixture seals;
    services = std::make_unique<test::InstallerServices>(dataRoot, std::vector{test::builtinPlugin()}, seals.anchors);
    const std::string library = test::readFile(test::installerPlugin("installer_plugin"));
    enum class Seal { none, adHoc, team };
    // The library is the entry point; `declared` lists it among the artifacts too.
    const auto libraryPackage = [&](const std::string& id, Seal seal, std::optional<RepositoryTrust> trust,
                                    bool declared) {
        PackageContents contents{scriptManifest(id, "1.0.0")};
        contents.manifest.runtime = {PluginRuntimeType::dynamicLibrary, "lib/libplugin.so"};
        if (declared) {
            contents.artifact("lib/libplugin.so", library, true);
        } else {
            contents.files["lib/libplugin.so"] = library;
            contents.executables.insert("lib/libplugin.so");
        }
        const auto source = folder / "sealed" / id;
        test::layOut(contents, source);
        if (seal == Seal::adHoc)
            CodeSeal::sealAdHoc(source / "lib/libplugin.so", id);
        if (seal == Seal::team)
            CodeSeal::sealForTeam(source / "lib/libplugin.so", id, seals.signerKey, seals.certificate);
        const auto built = PackageBuilder::build(source, folder / "sealed" / (id + ".tpp"));
        if (!trust) {
            return PreparedPackage{.manifest = contents.manifest,
                                   .packageURL = built.packageURL,
                                   .expectedSHA256 = built.sha256,
                                   .source = PluginSource::repository("official"),
                                   .confirmedName = std::nullopt};
        }
        return test::prepared(contents.manifest, built.packageURL, built.sha256, *trust);
    };
    const auto unsealedError = [&] {
        const auto file = folder / "unsealed/libplugin.so";
        test::writeFile(file, library);
        try {
            CodeSignatureVerifier::requireValid(file, std::nullopt, seals.anchors);
        } catch (const TessraError& error) {
            return error.description();
        }
        return std::string("sealed");
    }();

    constexpr auto official = RepositoryTrust::official;
    constexpr auto developer = RepositoryTrust::developer;
    const struct {
        const char* id;
        Seal seal;
        std::optional<RepositoryTrust> trust; // none: the package's default
        bool declared;
        std::string refusal; // empty: installs and loads
    } cases[] = {
        {"cn.example.official.unsealed", Seal::none, official, true, unsealedError},
        {"cn.example.official.adhoc", Seal::adHoc, official, true, ""},
        {"cn.example.official.team", Seal::team, official, true, ""},
        {"cn.example.developer.unsealed", Seal::none, developer, true, ""},
        {"cn.example.official.undeclared.unsealed", Seal::none, official, false, unsealedError},
        {"cn.example.official.undeclared.adhoc", Seal::adHoc, official, false, ""},
        {"cn.example.developer.undeclared.unsealed", Seal::none, developer, false, ""},
        {"cn.example.default.unsealed", Seal::none, std::nullopt, true, unsealedError},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        const PreparedPackage package = libraryPackage(testCase.id, testCase.seal, testCase.trust, testCase.declared);
        if (!testCase.refusal.empty()) {
            const auto registry = [&] {
                return fs::exists(services->registry.fileURL()) ? test::readFile(services->registry.fileURL()) : "";
            };
            const std::string registryBefore = registry();
            EXPECT_EQ(failure([&] { services->installer.install(package, false); }), testCase.refusal);
            EXPECT_EQ(registry(), registryBefore);
            EXPECT_FALSE(fs::exists(pluginFolder(testCase.id)));
            EXPECT_EQ(downloads(), std::set<std::string>{});
            continue;
        }
        EXPECT_TRUE(services->installer.install(package, false).enabled);
        EXPECT_TRUE(services->runtime.isActive(testCase.id));
    }
    EXPECT_EQ(downloads(), std::set<std::string>{});
}

TEST_F(Install, TheBuildsAnchorsDoNotVouchForATestTeam)
{
    const test::SealFixture seals;
    const std::string library = test::readFile(test::installerPlugin("installer_plugin"));
    PackageContents contents{scriptManifest("cn.example.foreign.team", "1.0.0")};
    contents.manifest.runtime = {PluginRuntimeType::dynamicLibrary, "lib/libplugin.so"};
    contents.artifact("lib/libplugin.so", library, true);
    const auto source = folder / "foreign";
    test::layOut(contents, source);
    CodeSeal::sealForTeam(source / "lib/libplugin.so", contents.manifest.id, seals.signerKey, seals.certificate);
    const auto built = PackageBuilder::build(source, folder / "foreign.tpp");

    EXPECT_TRUE(failure([&] {
                    services->installer.install(
                        test::prepared(contents.manifest, built.packageURL, built.sha256, RepositoryTrust::official), false);
                }).starts_with("校验失败："));
}

TEST_F(Install, AnotherVersionIsInstalledBesideTheActiveOneAndADisabledRecordStaysDisabled)
{
    constexpr const char* id = "cn.example.beside";
    installScript(id, "1.0.0");
    services->installer.disable(id);
    services->scripted->clearCalls();

    const PluginInstallation record = installScript(id, "2.0.0");

    EXPECT_FALSE(record.enabled);
    EXPECT_EQ(record.activeVersion, "2.0.0");
    EXPECT_EQ(record.previousVersion, "1.0.0");
    EXPECT_EQ(record.installedVersions, (std::vector<std::string>{"1.0.0", "2.0.0"}));
    EXPECT_TRUE(fs::exists(pluginFolder(id) / "1.0.0/manifest.json"));
    EXPECT_TRUE(fs::exists(pluginFolder(id) / "2.0.0/manifest.json"));
    EXPECT_EQ(activePointer(id).previousVersion, "1.0.0");
    EXPECT_EQ(services->scripted->calls(), std::vector<std::string>{});

    // The version list is in plain text order.
    EXPECT_EQ(installScript(id, "1.10.0").installedVersions,
              (std::vector<std::string>{"1.0.0", "1.10.0", "2.0.0"}));
}

TEST_F(Install, ARecordWhoseVersionFolderVanishedIsInstalledOverKeepingItsPreviousVersion)
{
    constexpr const char* id = "cn.example.vanished";
    installScript(id, "1.0.0");
    installScript(id, "2.0.0");
    EXPECT_EQ(failure([&] { installScript(id, "2.0.0"); }), "插件已安装：cn.example.vanished");
    fs::remove_all(pluginFolder(id) / "2.0.0");

    const PluginInstallation record = installScript(id, "2.0.0");

    EXPECT_EQ(record.previousVersion, "1.0.0");
    EXPECT_TRUE(fs::exists(pluginFolder(id) / "2.0.0/manifest.json"));
}

TEST_F(Install, AnOlderFolderOfTheSameVersionIsReplacedOnlyOnceTheNewOneIsInPlace)
{
    constexpr const char* id = "cn.example.replaced";
    installScript(id, "1.0.0");
    installScript(id, "2.0.0");
    services->installer.rollback(id);
    PackageContents contents{scriptManifest(id, "2.0.0")};
    contents.artifact("data/generation.txt", "new");

    services->installer.install(pack(contents), false);

    EXPECT_EQ(test::readFile(pluginFolder(id) / "2.0.0/data/generation.txt"), "new");
    EXPECT_EQ(test::treeOf(pluginFolder(id)).count(".2.0.0.aside/"), 0u);
}

TEST_F(Install, AFailedCommitPutsTheOlderFolderBackAndLeavesTheRegistry)
{
    constexpr const char* id = "cn.example.failedcommit";
    services = std::make_unique<test::InstallerServices>(
        dataRoot, std::vector<BuiltinPluginDescriptor>{}, SealAnchors::build(), PluginInstaller::StepHooks{.commit = [](PluginInstaller::CommitStep step) {
            if (step == PluginInstaller::CommitStep::movedAside)
                throw std::runtime_error("interrupted");
        }, .uninstall = {}});
    installScript(id, "1.0.0");
    // A 2.0.0 folder that is on disk but not active, as after a roll-back.
    PackageContents kept{scriptManifest(id, "2.0.0")};
    test::layOut(kept, pluginFolder(id) / "2.0.0");
    const std::string registry = test::readFile(services->registry.fileURL());

    EXPECT_THROW(installScript(id, "2.0.0"), std::runtime_error);

    EXPECT_EQ(test::readFile(services->registry.fileURL()), registry);
    EXPECT_EQ(test::treeOf(pluginFolder(id)),
              (std::set<std::string>{"1.0.0/", "1.0.0/manifest.json", "2.0.0/", "2.0.0/manifest.json", "active.json"}));
    EXPECT_EQ(downloads(), std::set<std::string>{});
}

TEST_F(Install, AFailureToLoadKeepsTheVersionInstalledButDisabled)
{
    const struct {
        const char* id;
        bool unhealthy;
        const char* error;
    } cases[] = {
        {"cn.example.noload", false, "运行时不可用：无法加载 1.0.0"},
        {"cn.example.unhealthy", true, "运行时不可用：安装后健康检查失败"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        if (testCase.unhealthy)
            services->scripted->failHealthCheck("1.0.0");
        else
            services->scripted->failActivation("1.0.0");
        Reports reports;
        (void)takeNotifications();

        EXPECT_EQ(failure([&] {
                      services->installer.install(pack({scriptManifest(testCase.id, "1.0.0")}), false,
                                                  [&](const InstallProgress& report) { reports.push_back(report); });
                  }),
                  testCase.error);

        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), (InstallProgress{InstallPhase::failed, testCase.error}));
        const auto record = services->registry.plugin(testCase.id);
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->enabled);
        EXPECT_EQ(record->lastError, testCase.error);
        EXPECT_TRUE(fs::exists(pluginFolder(testCase.id) / "1.0.0/manifest.json"));
        EXPECT_EQ(logLines(testCase.id), std::vector<std::string>{std::string("[ERROR] 安装后加载失败：") + testCase.error});
        EXPECT_EQ(takeNotifications(), 2);
        restart();
    }
}

TEST_F(Install, TheChannelComesFromTheManifestAndThePolicyStaysWithoutOne)
{
    constexpr const char* id = "cn.example.channel";
    PackageContents first{scriptManifest(id, "1.0.0")};
    first.manifest.update = PluginUpdateSettings{UpdateChannel::beta, UpdatePolicy::manual};
    const PluginInstallation installed = services->installer.install(pack(first), false);
    EXPECT_EQ(installed.updateChannel, UpdateChannel::beta);
    EXPECT_EQ(installed.updatePolicy, UpdatePolicy::manual);

    const PluginInstallation second = installScript(id, "2.0.0");

    EXPECT_EQ(second.updateChannel, UpdateChannel::stable);
    EXPECT_EQ(second.updatePolicy, UpdatePolicy::manual);
    EXPECT_EQ(second.installedAt, installed.installedAt);
}

} // namespace
} // namespace tessra
