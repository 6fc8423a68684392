/*
 * Drives the installer through enable, disable, rollback, uninstall and start-up registration, and
 * checks what each change leaves behind. A test installs packages through the fixture, makes a
 * change through services->installer, and then compares the registry record, the folders on disk,
 * the runtime, the log and the number of notifications. These have to agree with each other, so a
 * single change is often looked at from several sides. Failure tests compare the state before and
 * after, since a refused change has to leave things as they were. A restart() stands where a test
 * needs the services to begin again from what is stored.
 */
#include "TessraCore/Host/PluginInstaller.h"

#include "TessraCore/Foundation/ActiveVersionPointer.h"
#include "TessraCore/Foundation/PathError.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPreferences.h"
#include "TessraCore/Foundation/PluginStorage.h"
#include "tests/Support/PluginFixtures.h"
#include "tests/TessraCore/Installer/InstallerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessra {
namespace {

namespace fs = std::filesystem;
using test::PackageContents;
using test::scriptManifest;

using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

class StateChange : public test::InstallerTest {
protected:
    // Looks the record up again at each call, so a test sees the state after the latest change. An
    // unknown id fails the test without stopping it: the caller gets a default record, so no empty
    // optional is dereferenced.
    [[nodiscard]] PluginInstallation record(const std::string& id) const
    {
        const auto found = services->registry.plugin(id);
        EXPECT_TRUE(found) << id;
        return found.value_or(PluginInstallation{});
    }

    // Builds a new object at each call, so a value set through one call and read through another
    // is not carried over by the object itself.
    [[nodiscard]] PluginPreferences preferences(const std::string& id) const
    {
        return PluginPreferences(std::make_shared<PluginStorage>(id, services->paths));
    }

    /// Installs 1.0.0 (named "Sample v1") and then 2.0.0 of a script plug-in.
    void installTwoVersions(const std::string& id)
    {
        PackageContents first{scriptManifest(id, "1.0.0")};
        // The separate name lets a test see that a rollback brings back the whole 1.0.0 manifest
        // and not just the version number.
        first.manifest.name = "Sample v1";
        services->installer.install(pack(first), false);
        // Installing over 1.0.0 makes 2.0.0 active with 1.0.0 as its previous version, which is
        // the state a rollback needs.
        installScript(id, "2.0.0");
        // Later assertions then count only the change under test. The log is not cleared, so both
        // install lines still come first in logLines.
        services->scripted->clearCalls();
        (void)takeNotifications();
    }
};

TEST_F(StateChange, DisableUnloadsAndKeepsTheLastErrorEnableLoadsAndClearsIt)
{
    constexpr const char* id = "cn.example.toggle";
    installScript(id, "1.0.0");
    // A plug-in that has just been installed has no error to keep, so one is planted. The disable
    // must leave it alone and the enable must clear it.
    services->registry.mutate(id, false, [](PluginInstallation& stored) { stored.lastError = "earlier failure"; });
    services->scripted->clearCalls();
    (void)takeNotifications();

    services->installer.disable(id);
    EXPECT_FALSE(record(id).enabled);
    EXPECT_EQ(record(id).lastError, "earlier failure");
    EXPECT_FALSE(services->runtime.isActive(id));
    // Reading the count also resets it, which is why the disable and the enable each give 1
    // instead of 1 and then 2.
    EXPECT_EQ(takeNotifications(), 1);

    services->installer.enable(id);
    EXPECT_TRUE(record(id).enabled);
    EXPECT_EQ(record(id).lastError, std::nullopt);
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_EQ(takeNotifications(), 1);

    EXPECT_EQ(services->scripted->calls(), (Calls{"deactivate cn.example.toggle 1.0.0", "activate cn.example.toggle 1.0.0"}));
    EXPECT_EQ(logLines(id), (Lines{"[INFO] 插件已安装：Sample cn.example.toggle 1.0.0", "[INFO] 插件已禁用：Sample cn.example.toggle",
                                   "[INFO] 插件已启用：Sample cn.example.toggle"}))
        << "each line names the plug-in";
}

TEST_F(StateChange, EnableRefusesAndLeavesTheRecordUnchanged)
{
    constexpr const char* id = "cn.example.enable";
    PluginManifest risky = scriptManifest(id, "1.0.0");
    risky.permissions = {{"hosts.write", "edits hosts", PermissionRisk::high}};
    // Passing true approves the permissions, so the high risk hosts.write is granted at install
    // and can be taken away below.
    services->installer.install(pack({risky}), true);
    services->installer.disable(id);
    // The record is now disabled and its manifest still asks for hosts.write, so the next enable
    // has a missing grant to refuse.
    services->permissions.revokeAll(id);

    EXPECT_EQ(failure([&] { services->installer.enable("cn.example.none"); }), "插件未安装：cn.example.none");
    EXPECT_EQ(failure([&] { services->installer.enable(id); }), "缺少权限授权：hosts.write");
    // With the grant back, the two refusals that follow can come only from the runtime: first the
    // health check, then the load.
    services->permissions.grant({"hosts.write"}, id);
    services->scripted->failHealthCheck("1.0.0");
    EXPECT_EQ(failure([&] { services->installer.enable(id); }), "运行时不可用：插件健康检查失败");
    restart();
    services->scripted->failActivation("1.0.0");
    EXPECT_EQ(failure([&] { services->installer.enable(id); }), "运行时不可用：无法加载 1.0.0");

    // After four refused attempts the record is as the disable left it. The runtime failures reach
    // the caller but are not stored in lastError, unlike those of a rollback that cannot load.
    EXPECT_FALSE(record(id).enabled);
    EXPECT_EQ(record(id).lastError, std::nullopt);
    EXPECT_EQ(logLines(id), (Lines{"[INFO] 插件已安装：Sample cn.example.enable 1.0.0", "[INFO] 插件已禁用：Sample cn.example.enable"}));
}

TEST_F(StateChange, DisableIgnoresBuiltinsAndUnknownIDs)
{
    services->installer.registerBuiltins();
    (void)takeNotifications();
    // Comparing the whole file also catches a change in a field that no assertion below names.
    const std::string registry = test::readFile(services->registry.fileURL());

    // Neither call throws. Enable, rollback and uninstall answer an unknown id with an error
    // instead.
    services->installer.disable(test::kBuiltinID);
    services->installer.disable("cn.example.unknown");

    EXPECT_EQ(test::readFile(services->registry.fileURL()), registry);
    EXPECT_TRUE(services->runtime.isActive(test::kBuiltinID));
    EXPECT_EQ(takeNotifications(), 0);
    EXPECT_EQ(logLines(test::kBuiltinID), Lines{});
}

TEST_F(StateChange, RollbackReturnsToThePreviousVersionOnce)
{
    constexpr const char* id = "cn.example.rollback";
    installTwoVersions(id);

    const PluginInstallation rolledBack = services->installer.rollback(id);

    EXPECT_EQ(rolledBack.activeVersion, "1.0.0");
    EXPECT_EQ(rolledBack.manifest.name, "Sample v1");
    // The rollback empties previousVersion instead of pointing it at 2.0.0, so there is no way
    // forward again by a second rollback. 2.0.0 still stays in installedVersions and on disk.
    EXPECT_EQ(rolledBack.previousVersion, std::nullopt);
    EXPECT_EQ(rolledBack.installedVersions, (std::vector<std::string>{"1.0.0", "2.0.0"}));
    EXPECT_EQ(rolledBack.lastError, std::nullopt);
    EXPECT_EQ(record(id), rolledBack);
    // The active version file repeats two fields of the record, and both must move together: from
    // 2.0.0 with 1.0.0 behind it to 1.0.0 with nothing behind it.
    const auto pointer = JSONCoding::read<ActiveVersionPointer>(services->paths.activeFile(id));
    EXPECT_EQ(pointer.activeVersion, "1.0.0");
    EXPECT_EQ(pointer.previousVersion, std::nullopt);
    EXPECT_TRUE(fs::exists(services->paths.versionDirectory(id, "2.0.0") / "manifest.json"));
    EXPECT_EQ(services->scripted->calls(),
              (Calls{"deactivate cn.example.rollback 2.0.0", "activate cn.example.rollback 1.0.0"}));
    EXPECT_EQ(takeNotifications(), 1);
    EXPECT_EQ(logLines(id), (Lines{"[INFO] 插件已安装：Sample v1 1.0.0", "[INFO] 插件已安装：Sample cn.example.rollback 2.0.0",
                                   "[INFO] 已回滚到 1.0.0：Sample v1"}));

    // The plug-in is installed but has no previous version left, which gives another message than
    // an id that the registry does not know.
    EXPECT_EQ(failure([&] { services->installer.rollback(id); }), "操作失败：没有可回滚的上一版本");
    EXPECT_EQ(failure([&] { services->installer.rollback("cn.example.none"); }), "插件未安装：cn.example.none");
}

TEST_F(StateChange, RollbackRefusesAMissingOrUnsafePreviousVersionChangingNothing)
{
    constexpr const char* id = "cn.example.norollback";
    installTwoVersions(id);
    // A folder that a previous version climbing out of the plug-in's folder would name.
    PackageContents decoy{scriptManifest(id, "1.0.0")};
    // Because this folder exists, "../1.0.0" leads to a complete version layout. The refusal must
    // therefore come from the check of the path and not from a missing folder.
    test::layOut(decoy, services->paths.pluginsDirectory() / "1.0.0");

    const struct {
        const char* what;
        std::optional<std::string> previous;
        const char* refusal; // nullptr: an unsafe path
    } cases[] = {
        {"folder deleted by hand", "1.0.0", "操作失败：上一版本文件已不存在：1.0.0"},
        {"climbs out", "../1.0.0", nullptr},
        {"parent", "..", nullptr},
        {"empty", "", nullptr},
    };
    // Only the first case depends on this removal: its version text is well formed and just the
    // folder is gone. The other three are refused for the text itself, with a PathError.
    fs::remove_all(services->paths.versionDirectory(id, "1.0.0"));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        services->registry.mutate(id, false, [&](PluginInstallation& stored) { stored.previousVersion = testCase.previous; });
        // Taken after the value is planted, so the comparison covers that value too: a refused
        // rollback must not use it up. The record is then still on 2.0.0 when the next case
        // starts.
        const PluginInstallation before = record(id);
        const std::string pointer = test::readFile(services->paths.activeFile(id));

        if (testCase.refusal)
            EXPECT_EQ(failure([&] { services->installer.rollback(id); }), testCase.refusal);
        else
            EXPECT_THROW(services->installer.rollback(id), PathError);

        EXPECT_EQ(record(id), before);
        EXPECT_EQ(test::readFile(services->paths.activeFile(id)), pointer);
        // The refusal has to come before anything is unloaded for good, so 2.0.0 must still be
        // running.
        EXPECT_TRUE(services->runtime.isActive(id));
    }
}

TEST_F(StateChange, ARollbackThatFailsToLoadKeepsTheOldVersionDisabled)
{
    constexpr const char* id = "cn.example.rollbackfails";
    installTwoVersions(id);
    services->scripted->failActivation("1.0.0");

    EXPECT_EQ(failure([&] { services->installer.rollback(id); }), "运行时不可用：无法加载 1.0.0");

    // A rollback that cannot load is not undone. The record stays on 1.0.0, disabled, and keeps
    // the thrown message, whereas a failed update goes back to the version it replaced.
    EXPECT_EQ(record(id).activeVersion, "1.0.0");
    EXPECT_FALSE(record(id).enabled);
    EXPECT_EQ(record(id).lastError, "运行时不可用：无法加载 1.0.0");
    EXPECT_EQ(logLines(id), (Lines{"[INFO] 插件已安装：Sample v1 1.0.0", "[INFO] 插件已安装：Sample cn.example.rollbackfails 2.0.0"}))
        << "the failed rollback adds no line";
}

TEST_F(StateChange, RollbackLeavesOnlyThePreviousVersionsTexts)
{
    constexpr const char* id = "cn.example.rollbacktexts";
    PackageContents first{scriptManifest(id, "1.0.0")};
    first.files["localizations/en.json"] = R"({"cn.example.rollbacktexts": {"name": "One"}})";
    services->installer.install(pack(first), false);
    PackageContents second{scriptManifest(id, "2.0.0")};
    // The versions bring different languages, en and fr. A text left over from 2.0.0 would thus
    // stay visible instead of being overwritten by the one from 1.0.0.
    second.files["localizations/fr.json"] = R"({"cn.example.rollbacktexts": {"name": "Deux"}})";
    services->installer.install(pack(second), false);
    const auto& store = PluginLocalizationStore::shared();
    // Shows that the French text was registered in the first place; otherwise its absence after
    // the rollback would prove nothing.
    EXPECT_EQ(store.metadata(id, {"fr"})->name, "Deux");

    services->installer.rollback(id);

    // French is asked for first, so a leftover would answer "Deux". With it gone, the lookup moves
    // on to en and finds "One".
    EXPECT_EQ(store.metadata(id, {"fr", "en"})->name, "One");
    EXPECT_EQ(store.candidateLanguages(id, {"fr"}), std::vector<std::string>{"en"});
}

TEST_F(StateChange, UninstallRemovesTheVersionsAndTheDataOnlyWhenAsked)
{
    // Each pass has its own id, so the grants, data and log lines of the first cannot affect the
    // second.
    for (const bool purgeData : {false, true}) {
        SCOPED_TRACE(purgeData ? "purge" : "keep");
        const std::string id = purgeData ? "cn.example.purged" : "cn.example.kept";
        PluginManifest manifest = scriptManifest(id, "1.0.0");
        manifest.permissions = {{"hosts.write", "edits hosts", PermissionRisk::high}};
        services->installer.install(pack({manifest}), true);
        // With two versions installed, removing only the active version's folder would leave the
        // plug-in's folder behind and fail below.
        installScript(id, "2.0.0");
        preferences(id).set("blue", "colour");
        (void)takeNotifications();

        services->installer.uninstall(id, purgeData);

        EXPECT_FALSE(services->registry.isInstalled(id));
        EXPECT_FALSE(fs::exists(services->paths.pluginDirectory(id)));
        // The expected value turns with purgeData: the file must exist after the pass that keeps
        // data and be gone after the one that purges.
        EXPECT_EQ(fs::exists(services->paths.dataDirectory(id) / "preferences.json"), !purgeData);
        // Nothing waits aside once the uninstall is over.
        for (const fs::path& parent : {services->paths.pluginsDirectory(), services->paths.pluginDataDirectory()}) {
            // A folder set aside has a name that starts with a dot. Both parents are searched
            // because the plug-in folder and the data folder are moved separately.
            for (const auto& entry : fs::directory_iterator(parent))
                EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        }
        // Grants outlive the uninstall, even one that purges data. This is why the install below
        // succeeds with false although hosts.write is high risk.
        EXPECT_TRUE(services->permissions.isGranted("hosts.write", id));
        EXPECT_FALSE(services->runtime.isActive(id));
        EXPECT_EQ(takeNotifications(), 1);
        EXPECT_EQ(logLines(id).back(), (purgeData ? "[INFO] 插件已卸载，并删除用户数据：Sample " : "[INFO] 插件已卸载，保留用户数据：Sample ") + id);

        // Installed again, the plug-in finds its grants and, when kept, its data.
        EXPECT_EQ(services->installer.install(pack({manifest}), false).grantedPermissions,
                  std::vector<std::string>{"hosts.write"});
        EXPECT_EQ(preferences(id).string("colour"),
                  purgeData ? std::nullopt : std::optional<std::string>("blue"));
    }
    EXPECT_EQ(failure([&] { services->installer.uninstall("cn.example.none", true); }), "插件未安装：cn.example.none");
}

TEST_F(StateChange, AnUninstallThatCannotSaveTheRegistryPutsEveryFolderBackAndKeepsThePluginLoaded)
{
    constexpr const char* id = "cn.example.unsaved";
    installScript(id, "1.0.0");
    installScript(id, "2.0.0");
    preferences(id).set("blue", "colour");
    const auto pluginTree = test::treeOf(services->paths.pluginDirectory(id));
    const auto dataTree = test::treeOf(services->paths.dataDirectory(id));
    // Needed later to put the registry file back, so that the uninstall can be tried again.
    const std::string registryBytes = test::readFile(services->registry.fileURL());
    (void)takeNotifications();
    // The registry file cannot be replaced while a folder stands in its place.
    fs::remove(services->registry.fileURL());
    fs::create_directory(services->registry.fileURL());

    EXPECT_THROW(services->installer.uninstall(id, true), fs::filesystem_error);

    // The registry file is a folder by now, so this answer comes from the records held in memory,
    // which must still contain the plug-in.
    EXPECT_TRUE(services->registry.isInstalled(id));
    EXPECT_EQ(test::treeOf(services->paths.pluginDirectory(id)), pluginTree);
    EXPECT_EQ(test::treeOf(services->paths.dataDirectory(id)), dataTree);
    EXPECT_EQ(test::treeOf(services->paths.pluginsDirectory()).count(std::string(id) + "/"), 1u);
    // The parent holds the plug-in's own entries plus one for its folder. A copy still standing
    // aside under another name would raise the count.
    EXPECT_EQ(test::treeOf(services->paths.pluginDataDirectory()).size(), dataTree.size() + 1);
    EXPECT_TRUE(services->runtime.isActive(id));
    EXPECT_EQ(takeNotifications(), 0);
    EXPECT_EQ(logLines(id), (Lines{"[INFO] 插件已安装：Sample cn.example.unsaved 1.0.0", "[INFO] 插件已安装：Sample cn.example.unsaved 2.0.0"}))
        << "the undone uninstall adds no line";

    fs::remove(services->registry.fileURL());
    test::writeFile(services->registry.fileURL(), registryBytes);
    // The same call succeeds once the file is back, so the undone attempt left nothing that blocks
    // another one.
    services->installer.uninstall(id, true);
    EXPECT_FALSE(fs::exists(services->paths.pluginDirectory(id)));
    EXPECT_FALSE(fs::exists(services->paths.dataDirectory(id)));
}

TEST_F(StateChange, UninstallingARecordFiledUnderAnotherIdLeavesThatPluginAlone)
{
    constexpr const char* id = "cn.example.b";
    installScript(id, "1.0.0");
    preferences(id).set("blue", "colour");
    const auto pluginTree = test::treeOf(services->paths.pluginDirectory(id));
    const fs::path registryFile = services->registry.fileURL();
    Json file = JSONCoding::parse(test::readFile(registryFile));
    // The record of cn.example.b now also stands under the key cn.example.a, while the manifest
    // inside it still names b. Acting on that manifest when a is removed would reach the folders
    // of b.
    file["plugins"]["cn.example.a"] = file["plugins"][id];
    test::writeFile(registryFile, file.dump());

    testing::internal::CaptureStderr();
    // The edit was made in the file, so the registry has to be loaded again to see it. What is
    // printed meanwhile is captured and dropped, so the test says nothing about it.
    restart();
    (void)testing::internal::GetCapturedStderr();

    // The mismatched entry does not count as installed, so a purge of it ends like one for an
    // unknown id and touches no folder.
    EXPECT_EQ(failure([&] { services->installer.uninstall("cn.example.a", true); }), "插件未安装：cn.example.a");
    EXPECT_TRUE(services->registry.isInstalled(id));
    EXPECT_EQ(test::treeOf(services->paths.pluginDirectory(id)), pluginTree);
    EXPECT_EQ(preferences(id).string("colour"), std::optional<std::string>("blue"));
}

TEST_F(StateChange, StartUpBringsTheRegistryInLineWithTheBuiltinCatalog)
{
    const TimePoint longAgo = test::fixedTime();
    PluginInstallation stale;
    // No catalog entry below has this id, so the record must go. Its source is left at the
    // default, which counts as built-in here.
    stale.manifest = test::builtinPlugin("cn.tessra.builtin.gone").manifest;
    stale.activeVersion = "1.0.0";
    services->registry.upsert(stale, false);
    PluginInstallation foreign;
    foreign.manifest = scriptManifest("cn.example.repository", "1.0.0");
    // This id is missing from the catalog too, but the record comes from a repository. Absence
    // alone must not remove it.
    foreign.source = PluginSource::repository("official");
    foreign.activeVersion = "1.0.0";
    services->registry.upsert(foreign, false);
    PluginInstallation old;
    old.manifest = test::builtinPlugin(test::kBuiltinID, "1.0.0").manifest;
    old.activeVersion = "1.0.0";
    old.installedVersions = {"1.0.0"};
    // 0.9.0, the beta channel and the old times are values that a newly made record would not
    // have. Finding them afterwards shows that the record was brought up to date and not replaced.
    old.previousVersion = "0.9.0";
    old.updateChannel = UpdateChannel::beta;
    old.installedAt = longAgo;
    old.updatedAt = longAgo;
    services->registry.upsert(old, false);

    auto sample = test::builtinPlugin(test::kBuiltinID, "1.1.0");
    // Start-up grants the low risk permission by itself and leaves the high risk one ungranted,
    // and the plug-in is still enabled and loaded.
    sample.manifest.permissions = {{"system.info.read", "reads facts", PermissionRisk::low},
                                   {"hosts.write", "edits hosts", PermissionRisk::high}};
    const auto fresh = test::builtinPlugin("cn.tessra.builtin.fresh", "3.0.0");
    builtinPlugins = {sample, fresh};
    restart();

    services->installer.registerBuiltins();

    EXPECT_FALSE(services->registry.isInstalled("cn.tessra.builtin.gone"));
    EXPECT_TRUE(services->registry.isInstalled("cn.example.repository"));
    const PluginInstallation updated = record(test::kBuiltinID);
    EXPECT_EQ(updated.manifest, sample.manifest);
    EXPECT_TRUE(updated.enabled);
    EXPECT_EQ(updated.activeVersion, "1.1.0");
    // 1.1.0 joins the list, but previousVersion stays at 0.9.0 instead of moving to 1.0.0, and
    // updatedAt does not move either.
    EXPECT_EQ(updated.installedVersions, (std::vector<std::string>{"1.0.0", "1.1.0"}));
    EXPECT_EQ(updated.previousVersion, "0.9.0");
    EXPECT_EQ(updated.updateChannel, UpdateChannel::beta);
    EXPECT_EQ(updated.installedAt, longAgo);
    EXPECT_EQ(updated.updatedAt, longAgo);
    EXPECT_EQ(updated.grantedPermissions, std::vector<std::string>{"system.info.read"});
    const PluginInstallation added = record("cn.tessra.builtin.fresh");
    EXPECT_TRUE(added.enabled);
    EXPECT_EQ(added.source, PluginSource::builtin());
    EXPECT_EQ(added.installedVersions, std::vector<std::string>{"3.0.0"});
    EXPECT_EQ(added.updatePolicy, UpdatePolicy::prompt);
    EXPECT_EQ(added.updateChannel, UpdateChannel::stable);
    EXPECT_TRUE(services->runtime.isActive(test::kBuiltinID));
    EXPECT_TRUE(services->runtime.isActive("cn.tessra.builtin.fresh"));
    // Only the removal of the stale record is announced.
    EXPECT_EQ(takeNotifications(), 1);
}

TEST_F(StateChange, StartUpRegistersTheTextsOfInstalledVersionsForTheirOwnPluginOnly)
{
    constexpr const char* id = "cn.example.starttexts";
    PackageContents contents{scriptManifest(id, "1.0.0")};
    // The file also offers a text for cn.example.startvictim, which is another plug-in's id. Only
    // the entry under the package's own id may reach the store.
    contents.files["localizations/en.json"] =
        R"({"cn.example.starttexts": {"name": "Started"}, "cn.example.startvictim": {"name": "Spoofed"}})";
    services->installer.install(pack(contents), false);
    // The store is shared by the whole process and still holds what the install registered.
    // Without this removal, "Started" could come from the install instead of from start-up.
    PluginLocalizationStore::shared().removeEntries(id);
    // A built-in's record never reads a version folder.
    PluginInstallation builtin;
    builtin.manifest = test::builtinPlugin("cn.tessra.builtin.texts").manifest;
    builtin.activeVersion = "1.0.0";
    services->registry.upsert(builtin, false);
    // The file is readable and names the right id, so its text stays out of the store because the
    // record is skipped and not because a file is missing.
    test::writeFile(services->paths.versionDirectory("cn.tessra.builtin.texts", "1.0.0") / "localizations/en.json",
                    R"({"cn.tessra.builtin.texts": {"name": "From disk"}})");
    restart();

    services->installer.registerInstalledLocalizations();

    const auto& store = PluginLocalizationStore::shared();
    EXPECT_EQ(store.metadata(id, {"en"})->name, "Started");
    EXPECT_EQ(store.metadata("cn.example.startvictim", {"en"}), std::nullopt);
    EXPECT_EQ(store.metadata("cn.tessra.builtin.texts", {"en"}), std::nullopt);
}

} // namespace
} // namespace tessra
