/*
 * Checks the localization tables compiled into the program against the keys and arguments that the
 * built-in pages rely on. decodedEmbeddedTables turns the embedded JSON into a map from language
 * to plug-in to texts, and the tests walk that map. pageKeys lists what a page expects, while
 * placeholderKinds reduces a text to a short signature that can be compared with that list or with
 * the other language. When a page gains a key or an argument, pageKeys and the tables of both
 * languages have to change together, or a lookup here fails.
 */
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/PluginLocalizations/BuiltinLocalizationTables.h"
#include "TessraCore/Foundation/JSONCoding.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessra {
namespace {

/// A key a page looks up, and the arguments it fills in: "s" a text, "i" an integer.
struct PageKey {
    const char* key;
    // One letter per conversion, in the order they appear in the text, and empty when the text is
    // shown as it is. For example "ssi" stands for two texts followed by an integer.
    const char* arguments;
};

struct PluginKeys {
    // Must equal the plug-in's id in the decoded tables, where it is the lookup key.
    const char* pluginID;
    std::vector<PageKey> keys;
};

/// Every key the built-in pages use, by plug-in, as the pages' own descriptions name them.
const std::vector<PluginKeys>& pageKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Keys are scoped by plug-in: "action.cancel" appears under several of them, and each
    // needs its own text. A key left out of this list is not looked up by the page test, so a new
    // page key has to be added here to be covered.
    static const std::vector<PluginKeys> keys = {
    {"cn.tessra.plugin.appmanager",
     {
        {"loading", ""}, {"empty", ""}, {"search.placeholder", ""}, {"toggle.system", ""}, {"toggle.sortSize", ""},
        {"action.refresh", ""}, {"version", ""}, {"size.calculating", ""}, {"action.open", ""}, {"action.reveal", ""},
        {"action.detail", ""}, {"action.trash", ""}, {"action.cancel", ""}, {"action.trashOnly", ""},
        {"action.trashAndClean", ""}, {"action.clean", ""}, {"confirm.trash.title", ""}, {"confirm.trash.message", ""},
        {"toast.trashed", ""}, {"toast.trashedAndCleaned", ""}, {"toast.clean.partial", ""}, {"toast.clean.done", ""},
        {"info.version", ""}, {"info.size", ""}, {"info.path", ""}, {"info.modified", ""}, {"info.data", ""},
        {"info.data.empty", ""},
     }},
    {"cn.tessra.plugin.storagecleaner",
     {
        {"summary.selected", ""}, {"section.cache", ""}, {"section.logs", ""}, {"section.developer", ""},
        {"section.empty", ""}, {"action.selectAll", ""}, {"target.cache.user", ""}, {"target.cache.container", ""},
        {"target.cache.crash", ""}, {"target.logs.user", ""}, {"target.logs.system", ""},
        {"target.dev.xcode.derivedData", ""}, {"target.dev.xcode.deviceSupport", ""},
        {"target.dev.xcode.archives", ""}, {"target.dev.cocoapods", ""}, {"target.dev.npm", ""},
        {"target.dev.yarn", ""}, {"target.dev.pip", ""}, {"target.dev.goBuild", ""}, {"target.dev.goMod", ""},
        {"target.dev.gradle", ""}, {"target.dev.maven", ""}, {"target.dev.docker", ""}, {"target.dev.homebrew", ""},
        {"target.dev.composer", ""}, {"target.dev.gem", ""}, {"size.scanning", ""}, {"action.scan", ""},
        {"action.largeFiles", ""}, {"action.openStorage", ""}, {"action.emptyTrash", ""}, {"action.cleanSelected", ""},
        {"action.cancel", ""}, {"confirm.emptyTrash.title", ""}, {"confirm.emptyTrash.message", ""},
        {"confirm.cleanCache.title", ""}, {"confirm.cleanCache.message", "s"}, {"confirm.cleanCache.word", ""},
        {"toast.cleanCache.mismatch", ""}, {"toast.clean.partial", ""}, {"toast.clean.done", ""},
        {"toast.emptyTrash.done", ""}, {"toast.largeFiles.empty", ""}, {"largeFiles.title", ""},
        {"largeFiles.empty", ""}, {"action.reveal", ""}, {"action.trash", ""}, {"toast.trashed", ""},
     }},
    {"cn.tessra.plugin.systeminfo",
     {
        {"action.refresh", ""}, {"action.refresh.help", ""}, {"hero.chip", ""}, {"hero.cores", ""},
        {"hero.memory", ""}, {"hero.coreCount", "i"}, {"hero.generation", "s"}, {"overview.storage", ""},
        {"overview.storage.help", ""}, {"overview.memory", ""}, {"overview.uptime", ""},
        {"overview.uptime.detail", "s"}, {"overview.battery", ""}, {"value.unknown", ""}, {"group.system", ""},
        {"group.device", ""}, {"group.network", ""}, {"group.display", ""}, {"row.system", ""}, {"row.version", ""},
        {"row.kernel", ""}, {"row.architecture", ""}, {"row.hostname", ""}, {"row.bootTime", ""},
        {"row.interface", ""}, {"row.gateway", ""}, {"row.display", ""}, {"row.displayCount", ""},
        {"row.resolution", ""}, {"row.pixels", ""}, {"row.refreshRate", ""}, {"value.notConnected", ""},
        {"value.notDetected", ""}, {"value.units", "i"},
     }},
    {"cn.tessra.plugin.securityfix",
     {
        {"status.title", ""}, {"status.anySource.on", ""}, {"status.anySource.off", ""}, {"status.unknown", ""},
        {"status.badge.on", ""}, {"status.badge.off", ""}, {"status.badge.unknown", ""}, {"anySource.title", ""},
        {"anySource.description", ""}, {"anySource.hint", ""}, {"anySource.enable", ""}, {"anySource.disable", ""},
        {"repair.title", ""}, {"repair.description", ""}, {"repair.dropHint", ""}, {"repair.choose", ""},
        {"repair.clear", ""}, {"repair.note", ""}, {"repair.action", ""}, {"action.refresh", ""},
        {"action.refresh.help", ""}, {"toast.anySourceEnabled", ""}, {"toast.anySourceDisabled", ""},
        {"toast.confirmSettings", ""}, {"toast.repaired", "s"}, {"panel.title", ""}, {"launch.repair.title", "s"},
        {"launch.repair.message", ""}, {"launch.repair.confirm", ""}, {"action.cancel", ""},
     }},
    {"cn.tessra.plugin.launchpad",
     {
        {"settings.shortcut", ""}, {"settings.shortcut.hint", ""}, {"settings.shortcut.f4Permission", ""},
        {"settings.shortcut.conflict", "ss"}, {"settings.dock", ""}, {"settings.dock.replaced", ""},
        {"settings.dock.system", ""}, {"settings.dock.hint", ""}, {"action.restoreDock", ""},
        {"action.replaceDock", ""}, {"dialog.restore.title", ""}, {"dialog.restore.message", ""},
        {"action.restore", ""}, {"dialog.replace.title", ""}, {"dialog.replace.message", ""}, {"action.replace", ""},
        {"action.cancel", ""}, {"settings.iconSize", ""}, {"settings.iconSize.hint", ""}, {"action.reset", ""},
        {"settings.grouping", ""}, {"settings.grouping.hint", ""}, {"grouping.custom", ""}, {"grouping.category", ""},
        {"action.openLauncher", ""}, {"instance.detail", "ss"}, {"launch.failed", "s"}, {"action.ok", ""},
        {"loading.scanning", ""}, {"loading.creatingInstance", ""}, {"alert.newGroup.title", ""},
        {"alert.newGroup.message", ""}, {"alert.newGroup.namePlaceholder", ""}, {"action.create", ""},
        {"dialog.uninstall.title", "s"}, {"dialog.uninstall.message", ""}, {"action.uninstallOnly", ""},
        {"action.uninstallAndClean", ""}, {"dialog.clean.title", "s"}, {"dialog.clean.message", ""},
        {"action.clean", ""}, {"dialog.deleteInstance.title", "s"}, {"dialog.deleteInstance.message", ""},
        {"action.deleteKeepData", ""}, {"action.deleteWithData", ""}, {"toast.cleanPartial", ""},
        {"toast.uninstalled", "s"}, {"toast.uninstalledAndCleaned", "s"}, {"toast.cleaned", "s"},
        {"toast.instanceDeleted", "s"}, {"toast.instanceDeletedKeepData", "s"}, {"toast.removalRefused", ""},
        {"duplicate.title", ""}, {"duplicate.name", ""}, {"duplicate.analyzing", ""}, {"duplicate.creationMethod", ""},
        {"duplicate.recommended", "s"}, {"duplicate.engine.analyzing", ""}, {"duplicate.engine.clone", ""},
        {"duplicate.engine.isolated", ""}, {"duplicate.engine.recommended", "s"}, {"action.chooseIcon", ""},
        {"action.restoreDefault", ""}, {"panel.chooseIcon", ""}, {"search.placeholder", ""}, {"filter.all", ""},
        {"filter.instances", ""}, {"filter.system", ""}, {"filter.playcover", ""}, {"group.new", ""},
        {"group.delete", "s"}, {"group.added", "ss"}, {"empty.groupHint", ""}, {"empty.noApps", ""},
        {"empty.noMatch", ""}, {"menu.open", ""}, {"menu.reveal", ""}, {"menu.createInstance", ""},
        {"menu.cleanData", ""}, {"menu.uninstall", ""}, {"menu.deleteInstance", ""}, {"menu.addToGroup", "s"},
        {"menu.removeFromGroup", "s"}, {"menu.joinGroup", ""}, {"app.category.business", ""},
        {"app.category.developer-tools", ""}, {"app.category.education", ""}, {"app.category.entertainment", ""},
        {"app.category.finance", ""}, {"app.category.games", ""}, {"app.category.graphics-design", ""},
        {"app.category.healthcare-fitness", ""}, {"app.category.lifestyle", ""}, {"app.category.medical", ""},
        {"app.category.music", ""}, {"app.category.news", ""}, {"app.category.photography", ""},
        {"app.category.productivity", ""}, {"app.category.reference", ""}, {"app.category.social-networking", ""},
        {"app.category.sports", ""}, {"app.category.travel", ""}, {"app.category.utilities", ""},
        {"app.category.video", ""}, {"app.category.weather", ""},
     }},
    {"cn.tessra.plugin.multiapp",
     {
        {"tab.library", ""}, {"tab.instances", ""}, {"tab.updates", ""}, {"tab.diagnosis", ""},
        {"search.placeholder", ""}, {"help.scanApplications", ""}, {"help.refreshInstances", ""},
        {"help.checkUpdates", ""}, {"help.diagnoseFirst", ""}, {"help.rediagnose", ""}, {"status.applications", "i"},
        {"status.instances", "i"}, {"status.updates", "i"}, {"status.lastScan", "s"}, {"status.sharedRegistry", ""},
        {"alert.rename.title", ""}, {"alert.rename.message", ""}, {"alert.delete.title", ""},
        {"alert.delete.message", "s"}, {"progress.scanning", ""}, {"progress.checkingUpdates", ""},
        {"notify.scanCompleted", "i"}, {"notify.completed", "s"}, {"notify.instanceCreated", ""},
        {"notify.backupCompleted", ""}, {"notify.permissionsGranted", ""}, {"permission.required", ""},
        {"action.grant", ""}, {"error.permissionRequired", ""}, {"action.diagnose", ""}, {"action.createInstance", ""},
        {"action.scan", ""}, {"loading.scanning", ""}, {"empty.library.title", ""}, {"empty.library.message", ""},
        {"status.instanceCount", "i"}, {"badge.nestedComponents", ""}, {"help.createInstance", ""},
        {"help.noEngine", ""}, {"empty.instances.title", ""}, {"empty.instances.message", ""},
        {"action.goToLibrary", ""}, {"badge.compatibility", "s"}, {"state.running", ""}, {"state.stopped", ""},
        {"badge.updateAvailable", ""}, {"badge.needsRebuild", ""}, {"label.original", "s"},
        {"label.signingIssue", "s"}, {"action.start", ""}, {"action.stop", ""}, {"menu.rename", ""},
        {"menu.backupRestore", ""}, {"menu.rollback", ""}, {"menu.rebundle", ""}, {"menu.addToLaunchpad", ""},
        {"menu.removeFromLaunchpad", ""}, {"menu.revealInFinder", ""}, {"menu.deleteInstance", ""},
        {"action.confirm", ""}, {"action.cancel", ""}, {"field.instanceName", ""}, {"progress.starting", "s"},
        {"progress.stopping", "s"}, {"progress.renaming", ""}, {"progress.deleting", "s"},
        {"progress.rollingBack", "s"}, {"progress.rebundling", "s"}, {"progress.addingToLaunchpad", "s"},
        {"progress.removingFromLaunchpad", "s"}, {"action.deleteKeepData", ""}, {"action.deleteInstanceFiles", ""},
        {"empty.updates.title", ""}, {"empty.updates.message", ""}, {"action.generatePlan", ""},
        {"action.applyUpdates", ""}, {"error.updatePlanFailed", ""}, {"plan.line", "sss"},
        {"plan.cannotAutoUpdate", ""}, {"empty.noRelatedInstances", ""}, {"progress.applyingUpdates", "s"},
        {"common.listSeparator", ""}, {"action.backToLibrary", ""}, {"empty.diagnosis.title", ""},
        {"empty.diagnosis.message", ""}, {"badge.recommended", "s"}, {"badge.risk", "s"}, {"label.instanceCount", "i"},
        {"section.warnings", ""}, {"section.isolationPreview", ""}, {"create.title", ""},
        {"field.instanceNamePlaceholder", ""}, {"hint.instanceName", ""}, {"field.appIcon", ""},
        {"action.chooseImage", ""}, {"action.restoreDefault", ""}, {"hint.appIcon", ""}, {"panel.chooseIconTitle", ""},
        {"field.engine", ""}, {"engine.isolated.description", ""}, {"engine.native.description", ""},
        {"engine.profile.description", ""}, {"engine.clone.description", ""}, {"engine.virtualized.description", ""},
        {"hint.engineLaunchpad", ""}, {"error.noEngine", ""}, {"section.identitySigning", ""},
        {"label.originalBundleID", "s"}, {"label.instanceBundleID", "s"}, {"label.signingIdentity", "ssi"},
        {"label.adHocSuffix", ""}, {"hint.cloneSigning", ""}, {"section.beforeCreate", ""}, {"action.create", ""},
        {"backup.title", ""}, {"action.close", ""}, {"backup.intro", ""}, {"backup.includeData", ""},
        {"backup.restoreData", ""}, {"backup.restoreDataHint", ""}, {"action.createBackup", ""},
        {"action.refresh", ""}, {"empty.backups", ""}, {"backup.recordDetail", "ss"}, {"backup.includesData", ""},
        {"backup.appAndConfig", ""}, {"action.restore", ""}, {"backup.backedUpTo", "s"}, {"backup.restored", "ss"},
     }},
    };
    return keys;
}

/// The printf conversions of a text, in order, as the kinds of argument they take:
/// "s" for %@ and %s, "i" for %d and %i; "%%" takes none.
std::string placeholderKinds(const std::string& text)
{
    // Letters follow the order of appearance, not the position numbers. "%1$@: %2$d" gives "si",
    // whereas "%2$d: %1$@" gives "is" although both take the same arguments. Texts with mixed
    // kinds therefore have to keep the order in which pageKeys lists them.
    std::string kinds;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        std::size_t end = at + 1;
        // Skips position, flags, width, precision and length, so "%ld" is read as 'd' and "%1$@"
        // as '@'. A space is a valid flag and is skipped too: "50% done" would count as an integer
        // conversion, which is why a literal percent sign has to be written "%%".
        while (end < text.size() && std::string_view("0123456789$-+ #.lhqzjt").find(text[end]) != std::string_view::npos)
            ++end;
        // The text ends inside a conversion, as in "100%". The '?' occurs in no expected argument
        // string, so such a text fails the comparison with pageKeys.
        if (end == text.size()) {
            kinds += '?';
            break;
        }
        const char conversion = text[end];
        if (conversion == '%') {
            // Moves to the second percent sign so that the search resumes behind it. Without this,
            // "%%d" would be read as a literal percent and then a "%d", giving "i" where the right
            // answer is empty.
            at = end;
            continue;
        }
        // The Objective-C "%@" and the C "%s" both count as text. Conversions outside the four
        // known ones, such as 'f' or 'u', become '?' and so cannot match an entry of pageKeys.
        kinds += conversion == '@' || conversion == 's' ? 's' : conversion == 'd' || conversion == 'i' ? 'i' : '?';
        // Resumes after the conversion character, so adjacent conversions are both found: "%@%d"
        // gives "si".
        at = end;
    }
    return kinds;
}

// Indexes the decoded tables by language. Two embedded tables for one language would collapse into
// a single entry, the later one winning, which the size check in the page test would notice.
std::map<std::string, PluginLocalizationStore::Table> decodedEmbeddedTables()
{
    std::map<std::string, PluginLocalizationStore::Table> tables;
    for (const auto& table : BuiltinLocalizationTables::embedded())
        tables[std::string(table.language)] = JSONCoding::decode<PluginLocalizationStore::Table>(table.json);
    return tables;
}

// An absent map gives the same empty set as a present but empty one, so comparing two languages
// does not distinguish the two.
std::set<std::string> keysOf(const std::optional<PluginLocalizedMetadata::TextMap>& texts)
{
    std::set<std::string> keys;
    // value_or returns a copy of the map, and the loop keeps that copy alive until it ends.
    for (const auto& [key, text] : texts.value_or(PluginLocalizedMetadata::TextMap{}))
        keys.insert(key);
    return keys;
}

// Compares a vector, so the order counts as well as the content: Simplified Chinese has to come
// before English. The other tests look languages up by name and would not notice a swap.
TEST(BuiltinLocalizationTables, BothLanguagesAreCompiledIn)
{
    std::vector<std::string> languages;
    for (const auto& table : BuiltinLocalizationTables::embedded())
        languages.emplace_back(table.language);
    EXPECT_EQ(languages, (std::vector<std::string>{"zh-Hans", "en"}));
}

// Goes through language, plug-in and key, and asks for three things each time: the key exists, its
// text is not empty, and its conversions are the ones the page fills in. A missing conversion
// would drop a value from the page, and a surplus one would read an argument that was not passed.
TEST(BuiltinLocalizationTables, EveryPageKeyHasATextWithItsPlaceholders)
{
    const auto tables = decodedEmbeddedTables();
    // Without this the loops below would pass without checking anything if no table were embedded.
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& [language, table] : tables) {
        for (const auto& plugin : pageKeys()) {
            // The trace names language and plug-in, and the messages below add the key, so a
            // failure points to one text.
            SCOPED_TRACE(language + " " + plugin.pluginID);
            const auto entry = table.find(plugin.pluginID);
            ASSERT_NE(entry, table.end());
            // The strings section is optional in the decoded type and is dereferenced on the next
            // line, so its absence has to end the test here.
            ASSERT_TRUE(entry->second.strings);
            const auto& strings = *entry->second.strings;
            for (const auto& [key, arguments] : plugin.keys) {
                const auto text = strings.find(key);
                // Ends the test at the first missing key, since the iterator is dereferenced right
                // after. The two checks that follow are nonfatal, so a run can report several
                // empty or mismatched texts.
                ASSERT_NE(text, strings.end()) << key;
                EXPECT_FALSE(text->second.empty()) << key;
                // "confirm.cleanCache.message" is listed with "s", so its text needs exactly one
                // text conversion. A key listed with "" must have none, though it may contain
                // "%%".
                EXPECT_EQ(placeholderKinds(text->second), arguments) << key << ": " << text->second;
            }
        }
    }
}

// Takes the plug-in ids from the Chinese table, pins them to the six expected ones, then compares
// each entry with its English counterpart. This also covers strings that pageKeys does not list,
// provided they are in the tables.
TEST(BuiltinLocalizationTables, BothLanguagesHoldTheSameKeysForTheSixBuiltins)
{
    const auto tables = decodedEmbeddedTables();
    // at throws when the language is missing, which GoogleTest reports as a failure of this test.
    const auto& chinese = tables.at("zh-Hans");
    const auto& english = tables.at("en");
    std::set<std::string> ids;
    for (const auto& [id, metadata] : chinese)
        ids.insert(id);
    // A set is sorted and holds each id once, so the order of plug-ins in the JSON has no
    // influence.
    EXPECT_EQ(ids, (std::set<std::string>{"cn.tessra.plugin.appmanager", "cn.tessra.plugin.launchpad",
                                           "cn.tessra.plugin.multiapp", "cn.tessra.plugin.securityfix",
                                           "cn.tessra.plugin.storagecleaner", "cn.tessra.plugin.systeminfo"}));
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        // Has to be fatal, because the at call on the English table below would otherwise throw
        // for a missing plug-in.
        ASSERT_TRUE(english.contains(id));
        const auto& zh = chinese.at(id);
        const auto& en = english.at(id);
        for (const auto* metadata : {&zh, &en}) {
            // value_or makes a missing field count as an empty one, so both are rejected by the
            // same check.
            EXPECT_FALSE(metadata->name.value_or("").empty());
            EXPECT_FALSE(metadata->description.value_or("").empty());
            EXPECT_FALSE(metadata->navigationTitle.value_or("").empty());
        }
        // Set equality works in both directions: a key present in just one language fails
        // whichever side lacks it. These three checks are nonfatal, so a difference in the strings
        // does not hide one in the permissions or commands.
        EXPECT_EQ(keysOf(zh.strings), keysOf(en.strings));
        EXPECT_EQ(keysOf(zh.permissions), keysOf(en.permissions));
        EXPECT_EQ(keysOf(zh.commands), keysOf(en.commands));
        // A text a page fills in takes the same arguments in either language.
        for (const auto& [key, text] : zh.strings.value_or(PluginLocalizedMetadata::TextMap{}))
            EXPECT_EQ(placeholderKinds(text), placeholderKinds(en.strings->at(key))) << key;
    }
}

// Compares whole key sets for the two plug-ins named below, in each language. A missing entry
// fails, and so does one left behind after a permission or command was dropped.
TEST(BuiltinLocalizationTables, ReasonsAndCommandDescriptionsOfTheManifests)
{
    const auto tables = decodedEmbeddedTables();
    for (const auto& [language, table] : tables) {
        SCOPED_TRACE(language);
        const auto& systemInfo = table.at("cn.tessra.plugin.systeminfo");
        EXPECT_EQ(keysOf(systemInfo.permissions), (std::set<std::string>{"network.read", "system.info.read"}));

        const auto& multiApp = table.at("cn.tessra.plugin.multiapp");
        // The keys are permission identifiers and must match letter for letter, including the
        // hyphen in "applications.modify-copy", because the comparison is on plain text.
        EXPECT_EQ(keysOf(multiApp.permissions),
                  (std::set<std::string>{"applications.inspect", "applications.modify-copy", "process.execute"}));
        // Adding, renaming or removing a described command means changing this set and the tables
        // of both languages in the same step.
        const std::set<std::string> commands = {
            "multiapp.app.list", "multiapp.app.scan", "multiapp.app.info", "multiapp.inspect",
            "multiapp.instance.list", "multiapp.instance.info", "multiapp.instance.rebundle", "multiapp.launch",
            "multiapp.stop", "multiapp.isolation", "multiapp.update.check", "multiapp.update.apply",
            "multiapp.backup", "multiapp.rollback", "multiapp.adapter.list", "multiapp.doctor",
        };
        EXPECT_EQ(keysOf(multiApp.commands), commands);
    }
    // Pins one exact Chinese title. Elsewhere titles are merely required to be non-empty, so a
    // table whose texts were swapped between languages could pass those checks but not this one.
    EXPECT_EQ(tables.at("zh-Hans").at("cn.tessra.plugin.multiapp").navigationTitle, "多开管理器");
}

} // namespace
} // namespace tessra
