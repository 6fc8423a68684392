/*
 * Drives uninstalling, cleaning and instance deletion from the request to the toast, then checks
 * the disk and the Trash. A request opens an alert and stays pending until a button or Esc clears
 * it; a confirming button starts the removal, which runs on while events are handled. Tests
 * therefore pair `confirm()` with `toastAfterRemoval()`, and dismiss the old toast before another
 * removal so that it is not taken for the new one. Refusals are tested by calling
 * `performRemoval()` directly, without the alert. The rest covers how the toolbox's own bundles
 * are recognised by path and how the alert looks in each language.
 */
#include "tests/TessraLauncher/Removal/LauncherViewFixture.h"

#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraLauncher/Removal/LauncherRemoval.h"
#include "TessraLauncher/Removal/LauncherRemovalOffers.h"

#include <QMessageBox>
#include <QPushButton>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

/// Probe and Other in ~/Applications, each with its leftover data.
class LauncherRemovalTest : public LauncherViewTest {
protected:
    LauncherRemovalTest()
    {
        probe = bundle("Probe", probeIdentifier);
        other = bundle("Other", otherIdentifier);
        probeData = leftovers(probeIdentifier);
        otherData = leftovers(otherIdentifier);
        // Applied by hand, so the model lists exactly these two and no scan is awaited.
        model().apply({{probe, other}, {}, {}});
    }

    LauncherItem itemNamed(const std::string& name)
    {
        // Returns a copy, which stays valid when a removal reloads the list. An unknown name is
        // reported as a failure and gives an empty item.
        const auto found = std::ranges::find(model().items(), name, &LauncherItem::name);
        EXPECT_NE(found, model().items().end()) << name;
        return found == model().items().end() ? LauncherItem{} : *found;
    }
    /// Asks for `kind` on the item `name` and presses the alert's button `button`.
    void confirm(PendingRemoval::Kind kind, const std::string& name, const char* button)
    {
        // The function returns nothing because googletest's fatal checks need that. Buttons are
        // found by object name, so the steps work in any language: "action.clean" becomes
        // "launcher.removal.action.clean".
        view().removal().request(kind, itemNamed(name));
        QMessageBox* alert = view().removal().alert();
        ASSERT_NE(alert, nullptr);
        // The alert has to be on the screen before its button can be clicked.
        ASSERT_TRUE(handleEventsUntil([&] { return alert->isVisible(); }));
        click(alert->findChild<QPushButton*>(QStringLiteral("launcher.removal.") + QString::fromLatin1(button)));
        EXPECT_FALSE(view().removal().pendingRemoval().has_value()) << "a button clears the request";
    }
    /// Waits for the removal's toast; its text, empty when none came.
    std::string toastAfterRemoval(TessraToast::Style style)
    {
        // Both conditions are needed: the removal has ended and its toast is up. This function
        // returns a value, so it uses non-fatal checks, and the test below keeps an empty toast
        // from being read after a timeout.
        EXPECT_TRUE(handleEventsUntil([&] { return !view().removal().isRemoving() && view().toasts().toast(); }));
        if (!view().toasts().toast())
            return {};
        EXPECT_EQ(view().toasts().toast()->style, style);
        return view().toasts().toast()->text.toStdString();
    }
    bool allExist(const std::vector<fs::path>& paths)
    {
        // Not the opposite of `noneExists()`: with one of two folders left, both are false. A
        // half-done cleaning therefore fails whichever of them a test expects.
        return std::ranges::all_of(paths, [](const fs::path& path) { return fs::exists(path); });
    }
    bool noneExists(const std::vector<fs::path>& paths)
    {
        return std::ranges::none_of(paths, [](const fs::path& path) { return fs::exists(path); });
    }
    /// A real isolated instance of Probe, made by the service.
    MultiAppInstance makeInstance(const std::string& name)
    {
        // Unlike the records in the menu tests, this goes through the service and needs Probe's
        // bundle on disk.
        MultiAppInstance instance =
            service->createInstance(probe.path.string(), name, MultiAppEngine::isolated, std::nullopt, std::nullopt);
        // `apply()` replaces the whole list, so both applications are passed again along with the
        // service's instances. Without this step `itemNamed()` would not find the new one.
        model().apply({{probe, other}, {}, service->instances()});
        return instance;
    }

    std::string probeIdentifier = uniqueBundleIdentifier("cn.tessra.test.probe");
    std::string otherIdentifier = uniqueBundleIdentifier("cn.tessra.test.other");
    DiscoveredApplication probe;
    DiscoveredApplication other;
    std::vector<fs::path> probeData;
    std::vector<fs::path> otherData;
};

TEST_F(LauncherRemovalTest, UninstallingMovesOnlyTheBundleOrItsDataTooToTheTrash)
{
    showLauncher();
    confirm(PendingRemoval::Kind::uninstall, "Probe", "action.uninstallOnly");
    EXPECT_EQ(toastAfterRemoval(TessraToast::Style::success), launcherFormat("toast.uninstalled", "Probe"));
    EXPECT_FALSE(fs::exists(probe.path));
    // The exact set also shows that no data folder went along with the bundle.
    EXPECT_EQ(trashed(), (std::set<std::string>{"Probe.app"}));
    EXPECT_TRUE(allExist(probeData)) << "the data stays without cleaning";
    EXPECT_TRUE(fs::exists(other.path));

    view().toasts().dismiss();
    // Sets the list by hand again, so that Other is found whatever a reload after the first
    // removal has made of it.
    model().apply({{probe, other}, {}, {}});
    confirm(PendingRemoval::Kind::uninstall, "Other", "action.uninstallAndClean");
    EXPECT_EQ(toastAfterRemoval(TessraToast::Style::success), launcherFormat("toast.uninstalledAndCleaned", "Other"));
    EXPECT_FALSE(fs::exists(other.path));
    EXPECT_TRUE(noneExists(otherData));
    // 1 for Probe.app, 1 for Other.app and 2 for the folders. Other's data and cache folders share
    // one name, its identifier, so the Trash has to rename the second; `trashed()` gathers names
    // in a set, where equal ones would count once.
    EXPECT_EQ(trashed().size(), 4U) << "the two bundles and Other's two data folders";
    EXPECT_TRUE(allExist(probeData)) << "only the item's own data";
}

TEST_F(LauncherRemovalTest, CleaningMovesTheDataAndCountsNoLeftoverAsSuccess)
{
    showLauncher();
    confirm(PendingRemoval::Kind::cleanData, "Probe", "action.clean");
    EXPECT_EQ(toastAfterRemoval(TessraToast::Style::success), launcherFormat("toast.cleaned", "Probe"));
    EXPECT_TRUE(noneExists(probeData));
    EXPECT_TRUE(fs::exists(probe.path));
    EXPECT_TRUE(allExist(otherData));
    // The data folder and the cache folder, under two different names in the Trash.
    EXPECT_EQ(trashed().size(), 2U);

    view().toasts().dismiss();
    // The same request again, now that both folders are gone.
    confirm(PendingRemoval::Kind::cleanData, "Probe", "action.clean");
    EXPECT_EQ(toastAfterRemoval(TessraToast::Style::success), launcherFormat("toast.cleaned", "Probe"))
        << "nothing left over is no failure";
}

TEST_F(LauncherRemovalTest, ALocationThatCannotGoToTheTrashShowsThePartialToastAfterTheReload)
{
    // An identifier too long for the Trash's record of it: its folders cannot go there.
    const std::string identifier = "cn.tessra.test." + std::string(240, 'a');
    // The identifier has 15 + 240 = 255 characters, the longest file name the usual Linux file
    // systems take. `leftovers()` can still make folders of that name, but the Trash's record adds
    // ".trashinfo", which makes 265. The bundle itself is called Tall.app and has no such trouble.
    const DiscoveredApplication tall = bundle("Tall", identifier);
    const auto data = leftovers(identifier);
    model().apply({{tall}, {}, {}});
    // Kept to tell a reload after the removal from the state before it.
    const auto before = model().lastReloadDate();
    showLauncher();
    confirm(PendingRemoval::Kind::uninstall, "Tall", "action.uninstallAndClean");
    EXPECT_EQ(toastAfterRemoval(TessraToast::Style::error), launcherString("toast.cleanPartial"));
    EXPECT_FALSE(fs::exists(tall.path)) << "the bundle is in the Trash";
    EXPECT_TRUE(allExist(data));
    // A new date together with loading being over means that a whole reload has ended, not just
    // begun.
    EXPECT_TRUE(handleEventsUntil([&] { return !model().isLoading() && model().lastReloadDate() != before; }))
        << "the list is reloaded";
}

TEST_F(LauncherRemovalTest, AFailedRemovalShowsItsErrorAndReloadsNothing)
{
    // Deleted behind the model's back: Probe is still listed and can be asked for, but there is no
    // bundle left to move.
    fs::remove_all(probe.path);
    const auto before = model().lastReloadDate();
    showLauncher();
    confirm(PendingRemoval::Kind::uninstall, "Probe", "action.uninstallOnly");
    const std::string message = toastAfterRemoval(TessraToast::Style::error);
    // The wording of the error is left open; it must be there and must not be the text for
    // success.
    EXPECT_FALSE(message.empty());
    EXPECT_NE(message, launcherFormat("toast.uninstalled", "Probe"));
    // Time for a reload to begin, if one had been asked for.
    QTest::qWait(100);
    EXPECT_FALSE(model().isLoading());
    EXPECT_EQ(model().lastReloadDate(), before) << "no reload after a failure";
    EXPECT_TRUE(allExist(probeData));
}

TEST_F(LauncherRemovalTest, DeletingAnInstanceRemovesItsFoldersOrKeepsItsData)
{
    struct Case {
        const char* button;
        bool keepsData;
        const char* toast;
    };
    // The flag says whether the instance's data outlives the deletion; the record goes in both
    // cases.
    const Case cases[] = {{"action.deleteKeepData", true, "toast.instanceDeletedKeepData"},
                          {"action.deleteWithData", false, "toast.instanceDeleted"}};
    showLauncher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The button's name is part of the instance's name, so each round finds its own, as in
        // "Copy action.deleteWithData".
        const MultiAppInstance instance = makeInstance(std::string("Copy ") + c.button);
        // Asked for now, because the service no longer knows the id after the deletion.
        const fs::path folder = service->instancePath(instance.id);
        // A marker file, to tell kept data from a folder that is merely there.
        writeFile(instance.dataPath.path / "state", "1");
        view().toasts().dismiss();
        confirm(PendingRemoval::Kind::deleteInstance, instance.name, c.button);
        EXPECT_EQ(toastAfterRemoval(TessraToast::Style::success), launcherFormat(c.toast, instance.name));
        // The service throws for an id it does not know, which proves that the record is gone.
        EXPECT_THROW((void)service->instance(instance.id), std::exception);
        EXPECT_EQ(fs::exists(instance.dataPath.path / "state"), c.keepsData);
        // The folder is checked just when the data goes too; with the data kept, nothing is
        // claimed about it.
        if (!c.keepsData) {
            EXPECT_FALSE(fs::exists(folder));
        }
        EXPECT_TRUE(fs::exists(probe.path)) << "the original stays";
    }
}

TEST_F(LauncherRemovalTest, CancelAndEscOnlyDropTheRequestWhichOutlivesAHide)
{
    showLauncher();
    view().removal().request(PendingRemoval::Kind::uninstall, itemNamed("Probe"));
    QMessageBox* alert = view().removal().alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text().toStdString(), launcherFormat("dialog.uninstall.title", "Probe"));
    EXPECT_EQ(alert->informativeText().toStdString(), launcherString("dialog.uninstall.message"));
    // With Cancel as the default button, pressing Enter removes nothing.
    EXPECT_EQ(alert->defaultButton()->objectName(), QStringLiteral("launcher.removal.cancel"));
    EXPECT_EQ(alert->buttonRole(alert->findChild<QPushButton*>(QStringLiteral("launcher.removal.action.uninstallAndClean"))),
              QMessageBox::DestructiveRole);
    controller().hide();
    ASSERT_TRUE(handleEventsUntil([&] { return !controller().window()->isVisible(); }));
    EXPECT_TRUE(view().removal().pendingRemoval().has_value()) << "a hide keeps the request";
    showLauncher();
    // The alert is asked for again, not taken from the pointer read before the hide.
    click(view().removal().alert()->findChild<QPushButton*>(QStringLiteral("launcher.removal.cancel")));
    EXPECT_TRUE(handleEventsUntil([&] { return !view().removal().pendingRemoval(); }));

    view().removal().request(PendingRemoval::Kind::cleanData, itemNamed("Probe"));
    ASSERT_TRUE(handleEventsUntil([&] { return view().removal().alert() && view().removal().alert()->isVisible(); }));
    // Qt's message box treats Esc as a press of its cancel button.
    QTest::keyClick(view().removal().alert(), Qt::Key_Escape);
    EXPECT_TRUE(handleEventsUntil([&] { return !view().removal().pendingRemoval(); }));
    // A removal started by mistake would touch the files or show a toast within this time.
    QTest::qWait(100);
    EXPECT_TRUE(fs::exists(probe.path));
    EXPECT_TRUE(allExist(probeData));
    EXPECT_FALSE(view().toasts().toast().has_value());
}

TEST_F(LauncherRemovalTest, TheToolboxOwnBundlesAndBundlesWithoutAnIdentifierAreRefused)
{
    // This bundle lies in the test's ~/Applications, so it is its identifier that marks it as the
    // toolbox's.
    const DiscoveredApplication tessra = bundle("Tessra", std::string(TessraBuildInfo::bundleIdentifier));
    const DiscoveredApplication anonymous = bundle("Anonymous", "");
    model().apply({{tessra, anonymous}, {}, {}});
    showLauncher();
    struct Case {
        const char* name;
        PendingRemoval::Kind kind;
        bool alsoClean;
    };
    // Without an identifier there is no telling which data belongs to Anonymous, so anything that
    // cleans is refused. Uninstalling it alone is allowed and thus not listed here.
    const Case cases[] = {{"Tessra", PendingRemoval::Kind::uninstall, false},
                          {"Tessra", PendingRemoval::Kind::cleanData, false},
                          {"Anonymous", PendingRemoval::Kind::cleanData, false},
                          {"Anonymous", PendingRemoval::Kind::uninstall, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().toasts().dismiss();
        // Skipping the alert shows that `performRemoval()` refuses by itself and does not rely on
        // what the alert offers. The refusal comes at once, so nothing is awaited.
        view().removal().performRemoval({c.kind, itemNamed(c.name)}, c.alsoClean, false);
        EXPECT_FALSE(view().removal().isRemoving());
        ASSERT_TRUE(view().toasts().toast().has_value());
        EXPECT_EQ(view().toasts().toast()->text.toStdString(), launcherString("toast.removalRefused"));
    }
    EXPECT_TRUE(fs::exists(tessra.path));
    EXPECT_TRUE(fs::exists(anonymous.path));

    view().removal().request(PendingRemoval::Kind::uninstall, itemNamed("Anonymous"));
    EXPECT_EQ(view().removal().alert()->findChild<QPushButton*>(QStringLiteral("launcher.removal.action.uninstallAndClean")),
              nullptr)
        << "nothing to clean without an identifier";
    EXPECT_NE(view().removal().alert()->findChild<QPushButton*>(QStringLiteral("launcher.removal.action.uninstallOnly")),
              nullptr);
}

TEST_F(LauncherRemovalTest, TheToolboxBundlesAreKnownByTheirCanonicalPaths)
{
    // The launcher's bundle sits inside the toolbox's, and both have to be recognised when just
    // the inner path is given.
    const fs::path tessra = folders.folder / "opt/Tessra.app";
    const fs::path launcher = tessra / "Contents/Helpers/TessraLauncher.app";
    fs::create_directories(launcher);
    fs::create_directory_symlink(tessra, folders.folder / "Linked.app");
    // The identifier is a foreign one, so the path alone decides the answer.
    const auto at = [](const fs::path& path) {
        LauncherItem item;
        item.appURL = path;
        item.bundleIdentifier = "com.example.other";
        return item;
    };
    struct Case {
        fs::path path;
        bool toolbox;
    };
    // The link and the path with ".." both lead to opt/Tessra.app but differ from it as text, so a
    // plain comparison would miss them.
    const Case cases[] = {{tessra, true}, {launcher, true}, {folders.folder / "Linked.app", true},
                          {tessra / "Contents/../", true}, {probe.path, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(LauncherRemovalOffers::isToolboxBundle(at(c.path), launcher), c.toolbox);
        EXPECT_TRUE(LauncherRemovalOffers::canUninstall(at(c.path))) << "the tests run outside a bundle";
    }
    // With no launcher bundle to compare with, the path cannot mark anything as the toolbox's.
    EXPECT_FALSE(LauncherRemovalOffers::isToolboxBundle(at(tessra), std::nullopt));
}

TEST_F(LauncherRemovalTest, TheConfirmationInEachLanguage)
{
    inEachLanguage([this](const std::string&) {
        restartLauncher();
        model().apply({{probe, other}, {}, {}});
        showLauncher();
        view().removal().request(PendingRemoval::Kind::uninstall, itemNamed("Probe"));
        QMessageBox* alert = view().removal().alert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(handleEventsUntil([&] { return alert->isVisible(); }));
        QTest::qWait(150);
        saveComposite(*alert, "launcher-remove");
        // Drops the request, so that the next language does not restart the launcher with one
        // still pending.
        alert->reject();
        ASSERT_TRUE(handleEventsUntil([&] { return !view().removal().pendingRemoval(); }));
    });
}

} // namespace
} // namespace tessra::test
