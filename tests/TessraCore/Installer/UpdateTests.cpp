/*
 * Checks that an update either replaces the active version completely or leaves the old one in
 * use, whichever stage fails. The tests install an older version, hand the installer a package
 * with another version, and compare the record, the version folders, the runtime calls and the
 * log. Failures are provoked before unpacking, at the permission check, in the middle of the
 * commit, while loading and at the health check. A small text file inside the package tells two
 * folders of the same version apart, which shows whether an earlier folder was put back or
 * overwritten.
 */
#include "TessraCore/Host/PluginInstaller.h"

#include "TessraCore/Foundation/PluginLocalizationStore.h"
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
using Calls = std::vector<std::string>;

class Update : public test::InstallerTest {
protected:
    [[nodiscard]] fs::path versionFolder(const std::string& id, const std::string& version) const
    {
        return services->paths.versionDirectory(id, version);
    }

    /// A script package whose file data/generation.txt holds `generation`.
    PreparedPackage generation(const std::string& id, const std::string& version, const std::string& generation)
    {
        PackageContents contents{scriptManifest(id, version)};
        contents.artifact("data/generation.txt", generation);
        return pack(contents);
    }

    // Updates without approving new permissions, so a test that wants them accepted calls the
    // installer itself. Reports are collected only when a list is passed.
    PluginInstallation update(const PreparedPackage& package, Reports* reports = nullptr)
    {
        return services->installer.update(package, false, [&](const InstallProgress& report) {
            if (reports)
                reports->push_back(report);
        });
    }
};

TEST_F(Update, ReplacesTheActiveVersionKeepingTheOldOneForARollBack)
{
    constexpr const char* id = "cn.example.update";
    installScript(id, "1.0.0");
    services->scripted->clearCalls();
    (void)takeNotifications();
    Reports reports;

    const PluginInstallation record = update(generation(id, "2.0.0", "two"), &reports);

    const Reports expected = {
        {InstallPhase::validating, "校验更新版本"},         {InstallPhase::extracting, "安全检查并解包"},
        {InstallPhase::checkingPermissions, "检查权限变化"}, {InstallPhase::activating, "加载新版本"},
        {InstallPhase::completed, "更新完成"},
    };
    // Comparing the full list also fails on a report that is missing, repeated or out of order.
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(record.activeVersion, "2.0.0");
    EXPECT_EQ(record.previousVersion, "1.0.0");
    EXPECT_EQ(record.installedVersions, (std::vector<std::string>{"1.0.0", "2.0.0"}));
    EXPECT_EQ(services->registry.plugin(id), record);
    EXPECT_EQ(activePointer(id).activeVersion, "2.0.0");
    EXPECT_EQ(activePointer(id).previousVersion, "1.0.0");
    EXPECT_TRUE(fs::exists(versionFolder(id, "1.0.0") / "manifest.json"));
    EXPECT_EQ(test::readFile(versionFolder(id, "2.0.0") / "data/generation.txt"), "two");
    // The old version is unloaded before the new one is loaded; the reverse order would fail here.
    EXPECT_EQ(services->scripted->calls(), (Calls{"deactivate cn.example.update 1.0.0", "activate cn.example.update 2.0.0"}));
    EXPECT_EQ(takeNotifications(), 1);
    EXPECT_EQ(logLines(id), (std::vector<std::string>{"[INFO] 插件已安装：Sample cn.example.update 1.0.0",
                                                       "[INFO] 插件已更新：Sample cn.example.update 1.0.0 → 2.0.0"}))
        << "the install and the update are logged, naming the plug-in";
    EXPECT_EQ(downloads(), std::set<std::string>{});
}

TEST_F(Update, IsRefusedBeforeAnythingIsUnpacked)
{
    constexpr const char* id = "cn.example.refusedupdate";
    installScript(id, "1.0.0");
    const struct {
        const char* what;
        // A function and not a finished package, so packing happens inside the loop and a case can
        // still change the package afterwards, as the digest case does.
        std::function<PreparedPackage()> package;
        const char* refusal;
    } cases[] = {
        {"same version", [&] { return pack({scriptManifest(id, "1.0.0")}); },
         "操作失败：1.0.0 不是高于当前版本 1.0.0 的更新"},
        {"lower version", [&] { return pack({scriptManifest(id, "0.9.0")}); },
         "操作失败：0.9.0 不是高于当前版本 1.0.0 的更新"},
        {"not installed", [&] { return pack({scriptManifest("cn.example.unknown", "2.0.0")}); },
         "插件未安装：cn.example.unknown"},
        {"built-in id", [&] { return pack({scriptManifest(test::kBuiltinID, "9.0.0")}); },
         "插件已安装：cn.tessra.builtin.sample"},
        {"digest differs",
         [&] {
             // The id and the version are in order for an update, and the expected digest is
             // changed only after packing. The checksum comparison is thus the one thing left to
             // refuse it.
             auto package = pack({scriptManifest(id, "2.0.0")});
             package.expectedSHA256 = std::string(64, '0');
             return package;
         },
         "校验失败：插件包 SHA-256 不匹配"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const PreparedPackage package = testCase.package();
        const std::string registry = test::readFile(services->registry.fileURL());
        Reports reports;

        EXPECT_EQ(failure([&] { update(package, &reports); }), testCase.refusal);

        // The list may be empty or hold only validating. Any later phase would mean that the
        // refusal came after unpacking had begun.
        for (const InstallProgress& report : reports)
            EXPECT_EQ(report.phase, InstallPhase::validating);
        EXPECT_EQ(test::readFile(services->registry.fileURL()), registry);
        EXPECT_FALSE(fs::exists(versionFolder(id, "2.0.0")));
        EXPECT_EQ(downloads(), std::set<std::string>{});
    }
}

TEST_F(Update, AnActiveVersionThatIsNoVersionTextSkipsTheOrderCheck)
{
    constexpr const char* id = "cn.example.nightly";
    installScript(id, "1.0.0");
    // "nightly" cannot be compared with a version number, so the rule that an update must be
    // higher does not apply. This lets 0.1.0 in although 1.0.0 was installed before.
    services->registry.mutate(id, false, [](PluginInstallation& record) { record.activeVersion = "nightly"; });

    EXPECT_EQ(update(generation(id, "0.1.0", "early")).activeVersion, "0.1.0");
}

TEST_F(Update, ANewCapabilityNeedsApprovalEvenWhenItIsLowRisk)
{
    constexpr const char* id = "cn.example.newcapability";
    installScript(id, "1.0.0");
    PackageContents contents{scriptManifest(id, "2.0.0")};
    contents.manifest.permissions = {{"system.info.read", "reads facts", PermissionRisk::low}};
    // Packed once for both calls, so the second attempt differs from the first only in its
    // approval.
    const PreparedPackage package = pack(contents);

    EXPECT_EQ(failure([&] { update(package); }), "缺少权限授权：system.info.read");
    // The permission counts as granted even after the refusal. What stops the update is that 1.0.0
    // did not ask for it, not the lack of a grant.
    EXPECT_TRUE(services->permissions.isGranted("system.info.read", id));
    EXPECT_EQ(services->registry.plugin(id)->activeVersion, "1.0.0");
    EXPECT_EQ(downloads(), std::set<std::string>{});

    const PluginInstallation record = services->installer.update(package, true);
    EXPECT_EQ(record.activeVersion, "2.0.0");
    EXPECT_EQ(record.grantedPermissions, std::vector<std::string>{"system.info.read"});
}

TEST_F(Update, ANewVersionThatFailsItsHealthCheckIsRolledBack)
{
    constexpr const char* id = "cn.example.unhealthyupdate";
    installScript(id, "1.0.0");
    // This failure comes after 2.0.0 has been activated, so the rollback has to deal with a
    // version that is already loaded.
    services->scripted->failHealthCheck("2.0.0");
    services->scripted->clearCalls();
    const PreparedPackage package = generation(id, "2.0.0", "two");

    EXPECT_EQ(failure([&] { update(package); }),
              "操作失败：更新失败，已回滚到 1.0.0：运行时不可用：新版本健康检查失败");

    const auto record = services->registry.plugin(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->activeVersion, "1.0.0");
    // 1.0.0 was the first install and had no previous version. The rollback must restore that too
    // and not leave 2.0.0 behind as one.
    EXPECT_EQ(record->previousVersion, std::nullopt);
    EXPECT_EQ(record->installedVersions, std::vector<std::string>{"1.0.0"});
    // The record keeps the cause alone, while the thrown message puts the notice of the rollback
    // in front of it.
    EXPECT_EQ(record->lastError, "运行时不可用：新版本健康检查失败");
    EXPECT_TRUE(record->enabled);
    EXPECT_FALSE(fs::exists(versionFolder(id, "2.0.0")));
    EXPECT_TRUE(fs::exists(versionFolder(id, "1.0.0") / "manifest.json"));
    EXPECT_EQ(activePointer(id).activeVersion, "1.0.0");
    EXPECT_EQ(activePointer(id).previousVersion, std::nullopt);
    EXPECT_EQ(logLines(id), (std::vector<std::string>{"[INFO] 插件已安装：Sample cn.example.unhealthyupdate 1.0.0",
                                                       "[ERROR] 更新失败，回滚到 1.0.0：运行时不可用：新版本健康检查失败"}));
    // The first two calls are the attempt and the last two the rollback. The second deactivate
    // names 1.0.0, the version being restored, and not 2.0.0.
    EXPECT_EQ(services->scripted->calls(),
              (Calls{"deactivate cn.example.unhealthyupdate 1.0.0", "activate cn.example.unhealthyupdate 2.0.0",
                     "deactivate cn.example.unhealthyupdate 1.0.0", "activate cn.example.unhealthyupdate 1.0.0"}));
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_EQ(downloads(), std::set<std::string>{});
}

TEST_F(Update, ALibraryThatFailsToLoadRollsBackToTheRunningOldLibrary)
{
    constexpr const char* id = "cn.example.libraryupdate";
    // Packs a real shared library instead of relying on the scripted runtime. The path in the
    // manifest's runtime entry and the path of the artifact must be the same, or the load would
    // fail for another reason than the one under test.
    const auto libraryPackage = [&](const std::string& version, const std::string& fixture) {
        PackageContents contents{scriptManifest(id, version)};
        contents.manifest.runtime = {PluginRuntimeType::dynamicLibrary, "lib/libplugin.so"};
        contents.artifact("lib/libplugin.so", test::readFile(test::installerPlugin(fixture)), true);
        return pack(contents);
    };
    services->installer.install(libraryPackage("1.0.0", "installer_plugin"), false);
    // Taken before the update, so any change that the failed attempt makes to the old version's
    // files shows up in the comparison below.
    const auto oldFiles = Hashing::sha256HexOfDirectory(versionFolder(id, "1.0.0"));
    const PreparedPackage broken = libraryPackage("2.0.0", "installer_plugin_wrong_api");

    const std::string refusal = failure([&] { update(broken); });

    const auto record = services->registry.plugin(id);
    ASSERT_TRUE(record);
    // Stops the test here when no error was stored, because the next lines dereference it.
    ASSERT_TRUE(record->lastError);
    // The loader's own wording is not fixed by the test. The message and the log line are compared
    // with the stored error, and of that only the prefix is checked.
    EXPECT_EQ(refusal, "操作失败：更新失败，已回滚到 1.0.0：" + *record->lastError);
    EXPECT_TRUE(record->lastError->starts_with("运行时不可用："));
    EXPECT_EQ(logLines(id), (std::vector<std::string>{"[INFO] 插件已安装：Sample cn.example.libraryupdate 1.0.0",
                                                       "[ERROR] 更新失败，回滚到 1.0.0：" + *record->lastError}));
    EXPECT_EQ(record->activeVersion, "1.0.0");
    EXPECT_EQ(Hashing::sha256HexOfDirectory(versionFolder(id, "1.0.0")), oldFiles);
    EXPECT_FALSE(fs::exists(versionFolder(id, "2.0.0")));
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_TRUE(services->runtime.healthCheck(*record, services->paths));
}

TEST_F(Update, AFolderOfTheSameVersionKeptFromEarlierSurvivesAFailedUpdate)
{
    constexpr const char* id = "cn.example.keptfolder";
    installScript(id, "1.0.0");
    update(generation(id, "2.0.0", "kept"));
    // 2.0.0 is no longer active but its folder stays, so the next update to 2.0.0 finds its place
    // already taken.
    services->installer.rollback(id);
    services->scripted->failActivation("2.0.0");

    EXPECT_TRUE(failure([&] { update(generation(id, "2.0.0", "new")); }).starts_with("操作失败：更新失败，已回滚到 1.0.0："));

    // "kept" shows that the earlier folder came back and "new" did not stay. The aside name
    // checked below is where the earlier folder would be left if the restore had stopped halfway.
    EXPECT_EQ(test::readFile(versionFolder(id, "2.0.0") / "data/generation.txt"), "kept");
    EXPECT_EQ(services->registry.plugin(id)->installedVersions, (std::vector<std::string>{"1.0.0", "2.0.0"}));
    EXPECT_EQ(test::treeOf(services->paths.pluginDirectory(id)).count(".2.0.0.aside/"), 0u);
}

TEST_F(Update, AFailedCommitRestoresTheOldRecordAndTheKeptFolder)
{
    constexpr const char* id = "cn.example.updatecommit";
    // Off at first, because the install and the update that prepare the test run through the same
    // hook and must commit undisturbed.
    bool interrupt = false;
    services = std::make_unique<test::InstallerServices>(
        dataRoot, std::vector<BuiltinPluginDescriptor>{}, SealAnchors::build(), PluginInstaller::StepHooks{.commit = [&](PluginInstaller::CommitStep step) {
            // At this step the kept 2.0.0 folder has been moved away and the new one is not yet
            // in, so no folder stands under the version's name when the exception is thrown.
            if (interrupt && step == PluginInstaller::CommitStep::movedAside)
                throw std::runtime_error("disk gone");
        }, .uninstall = {}});
    installScript(id, "1.0.0");
    update(generation(id, "2.0.0", "kept"));
    services->installer.rollback(id);
    interrupt = true;

    EXPECT_THROW(update(generation(id, "2.0.0", "new")), std::runtime_error);

    const auto record = services->registry.plugin(id);
    EXPECT_EQ(record->activeVersion, "1.0.0");
    // The hook's exception text is stored just as it was thrown, without the notice of a rollback.
    EXPECT_EQ(record->lastError, "disk gone");
    EXPECT_EQ(test::readFile(versionFolder(id, "2.0.0") / "data/generation.txt"), "kept");
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_EQ(downloads(), std::set<std::string>{});
}

TEST_F(Update, ADisabledPluginIsProvedToRunAndThenUnloadedAgain)
{
    constexpr const char* id = "cn.example.disabledupdate";
    installScript(id, "1.0.0");
    services->installer.disable(id);
    services->scripted->clearCalls();

    const PluginInstallation record = update(generation(id, "2.0.0", "two"));

    EXPECT_FALSE(record.enabled);
    // The new version is loaded once to prove that it runs and is then unloaded, since the plug-in
    // is disabled. No deactivate for 1.0.0 comes first because it was not running.
    EXPECT_EQ(services->scripted->calls(),
              (Calls{"activate cn.example.disabledupdate 2.0.0", "deactivate cn.example.disabledupdate 2.0.0"}));
    EXPECT_FALSE(services->runtime.isActive(id));
}

TEST_F(Update, ARolledBackUpdateLeavesOnlyTheOldVersionsTexts)
{
    constexpr const char* id = "cn.example.texts";
    PackageContents first{scriptManifest(id, "1.0.0")};
    // 1.0.0 also carries a text for cn.example.victim, which must stay out of the store through
    // the install as well as the rollback.
    first.files["localizations/en.json"] =
        R"({"cn.example.texts": {"name": "One"}, "cn.example.victim": {"name": "Spoofed"}})";
    services->installer.install(pack(first), false);
    PackageContents second{scriptManifest(id, "2.0.0")};
    // Besides a new name, 2.0.0 adds a description and a second language. Both would outlast a
    // rollback that merely wrote the old texts over the new ones.
    second.files["localizations/en.json"] = R"({"cn.example.texts": {"name": "Two", "description": "new"}})";
    second.files["localizations/zh-Hans.json"] = R"({"cn.example.texts": {"name": "二"}})";
    services->scripted->failHealthCheck("2.0.0");

    EXPECT_NE(failure([&] { update(pack(second)); }), "");

    const auto& store = PluginLocalizationStore::shared();
    // zh-Hans is asked for first, so a leftover text in that language would be found before "One".
    const auto metadata = store.metadata(id, {"zh-Hans", "en"});
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->name, "One");
    EXPECT_EQ(metadata->description, std::nullopt);
    EXPECT_EQ(store.candidateLanguages(id, {"zh-Hans"}), std::vector<std::string>{"en"});
    EXPECT_EQ(store.metadata("cn.example.victim", {"en"}), std::nullopt);
}

} // namespace
} // namespace tessra
