/*
 * Drives the instances tab of the multi-app page from stored records to clicks and checks rows,
 * menus, dialogs, toasts and what remains on disk. Tests take records from the service or build
 * them by hand with record; showInstances then starts the model, grants capabilities and opens the
 * tab. Rows are found through row, which scrolls and waits, and are looked up again after an
 * action, since the list may have changed. Actions can go on in the background, so settle comes
 * between an action and the checks on its result.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppDeleteDialog.h"
#include "Tessra/Pages/MultiApp/MultiAppInstanceRow.h"
#include "Tessra/Pages/MultiApp/MultiAppRenameDialog.h"
#include "Tessra/Pages/MultiApp/MultiAppRowParts.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppProcessManager.h"
#include "TessraCore/Host/PermissionManager.h"

#include "tests/Support/RecordingWorkspace.h"

#include <QMenu>
#include <QPushButton>
#include <QScrollArea>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using Tab = MultiAppView::Tab;

// Lists the row's menu as text, in order: the object name of each action, "-" for a separator.
// Names are compared instead of captions, so the result does not depend on the language. The menu
// is made without a parent, so the unique_ptr owns it and frees it.
std::vector<std::string> menuEntries(MultiAppInstanceRow& row)
{
    std::unique_ptr<QMenu> menu(row.makeMenu(nullptr));
    std::vector<std::string> entries;
    for (const QAction* action : menu->actions())
        entries.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
    return entries;
}

// Fixture for the instances tab. The hand-built records let a test set states directly, such as a
// clone that still has its original's bundle identifier, which the tests call legacy.
class MultiAppInstances : public MultiAppPageTest {
protected:
    /// A record of an instance of `bundle`, written by the test.
    MultiAppInstance record(const std::string& name, MultiAppEngine engine, const fs::path& bundle)
    {
        MultiAppInstance instance;
        instance.id = Uuid::random();
        instance.name = name;
        instance.engine = engine;
        // A random id matches no listed application, so the origin line falls back to the bundle
        // identifier unless a test sets the id of a saved one.
        instance.originalApplicationID = Uuid::random();
        instance.originalBundleIdentifier = "com.example.foo";
        // A clone gets an identifier of its own; copying originalBundleIdentifier over it is what
        // turns the record into a legacy clone in the tests below.
        instance.instanceBundleIdentifier = engine == MultiAppEngine::clone ? "com.example.foo.tessra.1" : "com.example.foo";
        instance.applicationPath = FileUrl{bundle, true};
        instance.sourceApplicationPath = FileUrl{bundle, true};
        // The folder is named by the id, so records with the same bundle do not share one. It is
        // really created, unlike Data and Configuration below, which are only named.
        const fs::path folder = homeFolder() / "Instances" / instance.id.text();
        fs::create_directories(folder);
        instance.instanceDirectory = FileUrl{folder, true};
        instance.dataPath = FileUrl{folder / "Data", true};
        instance.configurationPath = FileUrl{folder / "Configuration", true};
        instance.version = "1.0";
        instance.buildVersion = "7";
        return instance;
    }

    // Records are saved before this call, so that the page finds them when it opens. An empty list
    // grants nothing. The page is settled twice, since opening it and switching the tab can each
    // start work.
    MultiAppView& showInstances(const std::vector<std::string>& grants)
    {
        startModel();
        if (!grants.empty())
            grant(grants);
        MultiAppView& view = showPage({1100, 900});
        EXPECT_TRUE(settle(view));
        view.setSelectedTab(Tab::instances);
        EXPECT_TRUE(settle(view));
        return view;
    }

    /// The row of `name`, scrolled into view first: the list builds only what is near it.
    static MultiAppInstanceRow* row(const MultiAppView& view, const std::string& name)
    {
        const auto& instances = view.instances();
        // An unknown name gives the index one past the last row; the search below then finds
        // nothing and row returns null.
        const auto index = std::ranges::find(instances, name, &MultiAppInstance::name) - instances.begin();
        // The position of row n is worked out as n times the row height plus spacing, offset by
        // 60, with a vertical margin of 200. With a pitch of p, the third row (n = 2) gives 2p +
        // 60. This holds only while all rows have the same height.
        view.scrollArea()->ensureVisible(
            0, static_cast<int>(index) * (MultiAppRowParts::kRowHeight + MultiAppRowParts::kRowSpacing) + 60, 0, 200);
        MultiAppInstanceRow* found = nullptr;
        handleEventsUntil(
            [&] {
                for (MultiAppInstanceRow* row : view.findChildren<MultiAppInstanceRow*>()) {
                    if (row->instance().name == name && row->isVisible())
                        return (found = row) != nullptr;
                }
                return false;
            },
            3000);
        return found;
    }

    const std::vector<std::string> allGrants{"applications.inspect", "process.execute", "applications.modify-copy"};
};

TEST_F(MultiAppInstances, RowsShowTheirStateMarksAndOriginFromTheRecords)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    // Only the legacy record points at this application by id, so only its origin shows "Foo
    // Listed".
    MultiAppApplication listed;
    listed.id = Uuid::random();
    listed.name = "Foo Listed";
    listed.bundleIdentifier = "com.example.foo";
    listed.path = FileUrl{bundle, true};
    store().store().saveApplications({listed});

    std::vector<MultiAppInstance> records;
    MultiAppInstance legacy = record("Legacy", MultiAppEngine::clone, bundle);
    // The same identifier as the original brings the rebuild badge and the rebundle entry; the
    // clone "Own Identity", which has its own, shows neither.
    legacy.instanceBundleIdentifier = legacy.originalBundleIdentifier;
    legacy.originalApplicationID = listed.id;
    records.push_back(legacy);
    records.push_back(record("Own Identity", MultiAppEngine::clone, bundle));
    // Three signing cases are compared: a signature that is not verified shows the issue line; a
    // verified one and no signing at all do not.
    MultiAppInstance failed = record("Failed Signature", MultiAppEngine::isolated, bundle);
    failed.signing = MultiAppSigningSummary{};
    failed.signing->identity = "Tessra Test Identity";
    failed.signing->verified = false;
    records.push_back(failed);
    MultiAppInstance verified = record("Verified", MultiAppEngine::isolated, bundle);
    verified.signing = MultiAppSigningSummary{};
    verified.signing->identity = "Tessra Test Identity";
    verified.signing->verified = true;
    records.push_back(verified);
    // One row per update state, so a new enum value is covered here without a change; only
    // updateAvailable may show the badge.
    for (const MultiAppInstanceUpdateState state : allCases<MultiAppInstanceUpdateState>()) {
        MultiAppInstance each = record("State " + std::string(rawValue(state)), MultiAppEngine::isolated, bundle);
        each.updateState = state;
        records.push_back(each);
    }
    MultiAppInstance marked = record("<b>x</b>", MultiAppEngine::isolated, bundle);
    records.push_back(marked);
    store().store().saveInstances(records);

    MultiAppView& view = showInstances({});
    MultiAppInstanceRow* legacyRow = row(view, "Legacy");
    ASSERT_NE(legacyRow, nullptr);
    EXPECT_TRUE(contains(pills(*legacyRow), plugin("badge.needsRebuild")));
    EXPECT_TRUE(contains(menuEntries(*legacyRow), "menu.rebundle"));
    EXPECT_EQ(child<TessraText>(*legacyRow, QStringLiteral("multiApp.origin"))->fullText().toStdString(),
              MultiAppText::format("label.original", {"Foo Listed"}).toStdString() + " · 1.0 (7)");
    // The whole menu in order, so an added, missing or moved entry fails here.
    EXPECT_EQ(menuEntries(*legacyRow),
              (std::vector<std::string>{"menu.rename", "menu.backupRestore", "menu.rollback", "menu.rebundle", "-",
                                        "menu.addToLaunchpad", "menu.removeFromLaunchpad", "-", "menu.revealInFinder",
                                        "-", "menu.deleteInstance"}));

    MultiAppInstanceRow* own = row(view, "Own Identity");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(contains(pills(*own), plugin("badge.needsRebuild")));
    EXPECT_FALSE(contains(menuEntries(*own), "menu.rebundle"));
    EXPECT_EQ(child<TessraText>(*own, QStringLiteral("multiApp.origin"))->fullText().toStdString(),
              MultiAppText::format("label.original", {"com.example.foo"}).toStdString() + " · 1.0 (7)")
        << "the bundle identifier when the application is not listed";
    EXPECT_TRUE(contains(pills(*own), plugin("state.stopped")));

    ASSERT_NE(row(view, "Failed Signature"), nullptr);
    EXPECT_NE(row(view, "Failed Signature")->findChild<TessraText*>(QStringLiteral("multiApp.signingIssue")), nullptr);
    EXPECT_EQ(row(view, "Verified")->findChild<TessraText*>(QStringLiteral("multiApp.signingIssue")), nullptr);
    EXPECT_EQ(row(view, "Own Identity")->findChild<TessraText*>(QStringLiteral("multiApp.signingIssue")), nullptr);

    for (const MultiAppInstanceUpdateState state : allCases<MultiAppInstanceUpdateState>()) {
        const std::string name = "State " + std::string(rawValue(state));
        SCOPED_TRACE(name);
        MultiAppInstanceRow* stateRow = row(view, name);
        ASSERT_NE(stateRow, nullptr);
        EXPECT_EQ(contains(pills(*stateRow), plugin("badge.updateAvailable")),
                  state == MultiAppInstanceUpdateState::updateAvailable);
    }
    MultiAppInstanceRow* literal = row(view, "<b>x</b>");
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(child<TessraText>(*literal, QStringLiteral("multiApp.name"))->fullText(), QStringLiteral("<b>x</b>"));

    // The search text leaves this tab as it is.
    const int before = static_cast<int>(view.findChildren<MultiAppInstanceRow*>().size());
    view.setSearchText(QStringLiteral("Legacy"));
    EXPECT_EQ(static_cast<int>(view.findChildren<MultiAppInstanceRow*>().size()), before);
}

// One instance goes through its whole life on one page, and each step relies on the state the last
// one left: it must be running for the refused delete and stopped for the real one.
TEST_F(MultiAppInstances, AnInstanceIsStartedStoppedRenamedAndDeletedFromThePage)
{
    const fs::path chrome = application("Chrome.app", "org.chromium.Chromium", "Chromium");
    const MultiAppInstance made =
        store().createInstance(chrome.string(), "Chromium 2", MultiAppEngine::isolated, std::nullopt, std::nullopt);
    MultiAppView& view = showInstances(allGrants);
    MultiAppInstanceRow* chromium = row(view, "Chromium 2");
    ASSERT_NE(chromium, nullptr);

    click(child<TessraGlassButton>(*chromium, QStringLiteral("multiApp.startStop")));
    EXPECT_EQ(view.busyMessage().value_or(QString()), MultiAppText::format("progress.starting", {"Chromium 2"}));
    ASSERT_TRUE(handleEventsUntil([&] { return view.runningIDs().contains(made.id); }));
    ASSERT_TRUE(settle(view));
    // The started application writes its arguments to this file, which can happen later than the
    // page's running mark, so the file is awaited by itself.
    EXPECT_TRUE(handleEventsUntil([&] { return !readFile(homeFolder() / "Chrome.app.started").empty(); }));
    // The page adds no argument of its own: the instance's launch command alone.
    const std::vector<std::string> command = MultiAppProcessManager::launchCommand(made, {});
    const auto given = std::ranges::find(command, "--args");
    ASSERT_NE(given, command.end()) << "an isolated Chromium gets its own profile folder";
    // Each argument after "--args" ends with a line break, so arguments a and b are expected as
    // "a\nb\n".
    std::string expected;
    for (auto argument = given + 1; argument != command.end(); ++argument)
        expected += *argument + "\n";
    EXPECT_EQ(readFile(homeFolder() / "Chrome.app.started"), expected);
    chromium = row(view, "Chromium 2");
    ASSERT_NE(chromium, nullptr);
    EXPECT_TRUE(contains(pills(*chromium), plugin("state.running")));

    // Deleting a running instance is refused and the row stays.
    view.removeInstance(made, true);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(toastText(view), "任务仍在运行：实例正在运行，请先停止后再删除。");
    EXPECT_EQ(view.instances().size(), 1U);

    click(child<TessraGlassButton>(*row(view, "Chromium 2"), QStringLiteral("multiApp.startStop")));
    // Both are awaited: the instance leaves the running set and the page ends its work, so the
    // rename starts on an idle page.
    ASSERT_TRUE(handleEventsUntil([&] { return !view.runningIDs().contains(made.id) && !view.busyMessage(); }));
    ASSERT_TRUE(settle(view));

    // Renamed through the dialog, then to blanks.
    view.beginRename(view.instances().front());
    auto* dialog = view.findChild<MultiAppRenameDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("Chromium 2"));
    dialog->field()->setText(QStringLiteral("  工作账号 "));
    click(dialog->confirmButton());
    EXPECT_FALSE(view.renameTarget());
    ASSERT_TRUE(settle(view));
    ASSERT_EQ(view.instances().size(), 1U);
    EXPECT_EQ(view.instances().front().name, "工作账号");
    view.beginRename(view.instances().front());
    // Three blanks leave nothing once the name is trimmed, so the rename is refused with a toast.
    // The page's own methods are used here in place of the dialog's field and button.
    view.setRenameText(QStringLiteral("   "));
    view.confirmRename();
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(toastText(view), "参数错误：实例名称不能为空。");

    // Deleted, keeping its data.
    fs::create_directories(made.dataPath.path);
    // The data folder was made by the test, so the last check has a folder to find whether or not
    // the application wrote one.
    view.askRemove(view.instances().front());
    auto* remove = view.findChild<MultiAppDeleteDialog*>();
    ASSERT_NE(remove, nullptr);
    click(remove->keepDataButton());
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(view.instances().empty());
    EXPECT_TRUE(fs::exists(made.dataPath.path)) << "the data stays";
}

TEST_F(MultiAppInstances, DeletingWithAllFilesLeavesNothingAndALegacyCloneIsNotStarted)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    const MultiAppInstance made =
        store().createInstance(bundle.string(), "Foo 2", MultiAppEngine::isolated, std::nullopt, std::nullopt);
    MultiAppInstance legacy = record("Legacy", MultiAppEngine::clone, bundle);
    legacy.instanceBundleIdentifier = legacy.originalBundleIdentifier;
    // The service's record is read back and the legacy one added, so the list saved holds both.
    std::vector<MultiAppInstance> records = store().instances();
    records.push_back(legacy);
    store().store().saveInstances(records);
    MultiAppView& view = showInstances(allGrants);

    // Called directly, without the button. The toast must carry the rebundle command with this
    // very id, not just some refusal.
    view.startInstance(legacy);
    ASSERT_TRUE(settle(view));
    EXPECT_NE(toastText(view).find("tessra multiapp instance rebundle " + legacy.id.text()), std::string::npos)
        << toastText(view);

    fs::create_directories(made.dataPath.path);
    view.askRemove(made);
    auto* remove = view.findChild<MultiAppDeleteDialog*>();
    ASSERT_NE(remove, nullptr);
    // Unlike the button that keeps the data, this one removes the whole instance folder, including
    // the Data folder made above.
    click(remove->deleteFilesButton());
    ASSERT_TRUE(settle(view));
    EXPECT_FALSE(fs::exists(made.instanceDirectory.path));
    EXPECT_EQ(view.instances().size(), 1U);
}

TEST_F(MultiAppInstances, GatesDisableStartAndRefuseTheCopyChangingActions)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    MultiAppInstance legacy = record("Legacy", MultiAppEngine::clone, bundle);
    legacy.instanceBundleIdentifier = legacy.originalBundleIdentifier;
    store().store().saveInstances({legacy});
    MultiAppView& view = showInstances({"applications.inspect"});
    MultiAppInstanceRow* legacyRow = row(view, "Legacy");
    ASSERT_NE(legacyRow, nullptr);
    EXPECT_FALSE(child<TessraGlassButton>(*legacyRow, QStringLiteral("multiApp.startStop"))->isEnabled());

    for (void (MultiAppView::*action)(const MultiAppInstance&) :
         {&MultiAppView::rollback, &MultiAppView::rebundle, &MultiAppView::addToLaunchpad,
          &MultiAppView::removeFromLaunchpad}) {
        // Clears the last toast, as all four actions give the same text and a stale one would pass
        // for a new one.
        view.toasts().dismiss();
        (view.*action)(legacy);
        EXPECT_EQ(toastText(view), plugin("error.permissionRequired"));
        EXPECT_FALSE(view.busyMessage()) << "nothing started";
    }
    // Rename, backups and delete need no grant.
    view.showBackups(legacy);
    ASSERT_TRUE(view.backupTarget());
    view.beginRename(legacy);
    EXPECT_TRUE(view.renameTarget());
    view.setRenameTarget(std::nullopt);
    view.askRemove(legacy);
    EXPECT_NE(view.findChild<MultiAppDeleteDialog*>(), nullptr);
    view.setPendingRemove(std::nullopt);

    // With the grant given, work in progress is the reason left for a disabled button, and the
    // last check shows it enabled once that work ends.
    grant({"process.execute"});
    auto latch = std::make_shared<Latch>();
    // The job holds the latch by value and blocks on it, which keeps the page busy until the test
    // opens it; settling before that would wait in vain.
    view.runBusy(QStringLiteral("等待"), [latch] { latch->wait(); });
    legacyRow = row(view, "Legacy");
    ASSERT_NE(legacyRow, nullptr);
    EXPECT_FALSE(child<TessraGlassButton>(*legacyRow, QStringLiteral("multiApp.startStop"))->isEnabled())
        << "disabled while busy";
    EXPECT_FALSE(menuEntries(*legacyRow).empty()) << "the menu still opens";
    latch->open();
    ASSERT_TRUE(settle(view));
    legacyRow = row(view, "Legacy");
    ASSERT_NE(legacyRow, nullptr);
    // Enabled even for a legacy clone: the refusal comes when the start is tried, not from the
    // button.
    EXPECT_TRUE(child<TessraGlassButton>(*legacyRow, QStringLiteral("multiApp.startStop"))->isEnabled());
}

TEST_F(MultiAppInstances, RevealShowsOnlyAnExistingFolder)
{
    ScopedRecordingWorkspace recording;
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    startModel();
    MultiAppView& view = showPage();
    MultiAppInstance folder = record("Folder", MultiAppEngine::isolated, bundle);
    MultiAppInstance file = record("File", MultiAppEngine::isolated, bundle);
    writeFile(homeFolder() / "run-me", "#!/bin/sh\n");
    // An existing path that is not a folder, so a check for existence alone would let it through.
    file.instanceDirectory = FileUrl{homeFolder() / "run-me", false};
    MultiAppInstance missing = record("Missing", MultiAppEngine::isolated, bundle);
    missing.instanceDirectory = FileUrl{homeFolder() / "nowhere", true};
    view.revealInFinder(folder);
    view.revealInFinder(file);
    view.revealInFinder(missing);
    EXPECT_EQ(recording.workspace->revealed(), std::vector<fs::path>{folder.instanceDirectory.path});
}

TEST_F(MultiAppInstances, TheEmptyTabLeadsToTheLibraryAndScreenshots)
{
    startModel();
    MultiAppView& view = showPage();
    view.setSelectedTab(Tab::instances);
    // No instance has been stored yet, so the tab shows its empty state.
    ASSERT_TRUE(handleEventsUntil(
        [&] { return view.findChild<QWidget*>(QStringLiteral("multiApp.instances.empty"))->isVisible(); }));
    click(child<TessraGlassButton>(view, QStringLiteral("multiApp.goToLibrary")));
    EXPECT_EQ(view.selectedTab(), Tab::library);

    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    MultiAppInstance legacy = record("Foo 工作账号", MultiAppEngine::clone, bundle);
    legacy.instanceBundleIdentifier = legacy.originalBundleIdentifier;
    MultiAppInstance signedFailed = record("Foo 2", MultiAppEngine::isolated, bundle);
    signedFailed.signing = MultiAppSigningSummary{};
    signedFailed.signing->identity = "Tessra Test Identity";
    signedFailed.updateState = MultiAppInstanceUpdateState::updateAvailable;
    store().store().saveInstances({legacy, signedFailed});
    inEachLanguage([&](const std::string& language) {
        // A new page per language builds its texts afresh and loads the records saved above.
        destroyWindows();
        MultiAppView& shown = showPage();
        ASSERT_TRUE(settle(shown));
        shown.setSelectedTab(Tab::instances);
        ASSERT_TRUE(settle(shown));
        ASSERT_NE(row(shown, "Foo 2"), nullptr);
        if (language == "en")
            EXPECT_EQ(chineseTexts(shown, {QStringLiteral("multiApp.engine")}), std::vector<std::string>{});
        // A toast left from loading could cover part of the picture; the wait gives the page time
        // to redraw before it is saved.
        shown.toasts().dismiss();
        QTest::qWait(300);
        saveScreenshot(*shown.window(), "multiapp-instances");
    });
}

} // namespace
} // namespace tessra::test
