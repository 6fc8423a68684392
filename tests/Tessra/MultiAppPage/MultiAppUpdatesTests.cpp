/*
 * Exercises update handling for app instances on the multi-app page, by clicking its widgets and
 * then comparing toasts, rows and the store's records. A test first creates applications and
 * instances on disk, then usually rewrites the source's Info.plist so that the instances fall
 * behind it, and shows the page with a chosen set of grants. Instances have to exist before the
 * plist changes, because the gap between their version and the source's is what a check detects.
 * Operations end asynchronously, so each result is awaited by handling events, and a stale toast
 * is dismissed before the next one is awaited.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraMenu.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppInstanceRow.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "Tessra/Pages/MultiApp/MultiAppUpdatesTab.h"
#include "TessraBuiltins/MultiApp/Identity/InstanceApplet.h"

#include "tests/TessraBuiltins/MultiAppBackups/BackupFixtures.h"
#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <QApplication>
#include <QMenu>

#include <fstream>
#include <functional>
#include <sstream>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// Both are granted by default; granting only the first leaves planning available but disables
// apply.
const std::string kInspect = "applications.inspect";
const std::string kModifyCopy = "applications.modify-copy";

std::string text(std::string_view key)
{
    return MultiAppText::string(key).toStdString();
}

class MultiAppUpdates : public MultiAppPageTest {
protected:
    /// Foo in ~/Applications, scanned, with a clone named `names[i]` for each name.
    std::vector<MultiAppInstance> prepare(const std::vector<std::string>& clones,
                                          const std::vector<std::string>& isolated = {})
    {
        bundle = application("Foo.app", "com.example.foo", "Foo");
        (void)application("Bar.app", "com.example.bar", "Bar");
        // Plans are made from the scanned record, so Foo's is kept. Bar is scanned too but gets no
        // instance, which gives the plan test an application without related instances.
        for (const MultiAppApplication& application : store().scanApplications()) {
            if (application.bundleIdentifier == "com.example.foo")
                foo = application;
        }
        std::vector<MultiAppInstance> made;
        const auto make = [&](const std::string& name, MultiAppEngine engine) {
            made.push_back(store().createInstance(
                store().createPlan(foo, name, engine, std::nullopt, Uuid::random()), std::nullopt));
        };
        // Clones are made first, then isolated instances, so the returned vector follows the order
        // of the names: made[0] is the first clone.
        for (const std::string& name : clones)
            make(name, MultiAppEngine::clone);
        for (const std::string& name : isolated)
            make(name, MultiAppEngine::isolated);
        return made;
    }

    /// The source application's Info.plist names version 2.0.
    void bumpVersion() const
    {
        const fs::path plist = bundle / "Contents/Info.plist";
        std::stringstream contents;
        // The temporary stream closes the file at the end of this statement, before the same path
        // is truncated for writing below.
        contents << std::ifstream(plist).rdbuf();
        std::string changed = contents.str();
        const auto at = changed.find("<string>1.0</string>");
        // Stops this helper before replace(), which would throw std::out_of_range for npos.
        ASSERT_NE(at, std::string::npos);
        // 20 is the length of "<string>1.0</string>": 8 for the opening tag, 3 for the version, 9
        // for the closing tag. Only the first match changes.
        changed.replace(at, 20, "<string>2.0</string>");
        // The temporary is flushed and closed at the end of the statement, so a check started
        // right after this call reads 2.0.
        std::ofstream(plist, std::ios::trunc) << changed;
    }

    // Grants are in place before the page is shown. The wait uses EXPECT because gtest's ASSERT
    // macros need a function returning void, so a failure here is recorded and the test goes on.
    MultiAppView& showUpdates(const std::vector<std::string>& grants = {kInspect, kModifyCopy})
    {
        startModel();
        grant(grants);
        MultiAppView& view = showPage();
        EXPECT_TRUE(settle(view));
        view.setSelectedTab(MultiAppView::Tab::updates);
        return view;
    }

    // Handles events until the list has built its row. The outcome of the wait is not reported, so
    // callers assert that the pointer is not null.
    static QWidget* row(const MultiAppView& view)
    {
        QWidget* found = nullptr;
        handleEventsUntil([&] {
            found = view.findChild<QWidget*>(QStringLiteral("multiApp.updates.row"));
            return found != nullptr && found->isVisible();
        });
        return found;
    }

    // Returns at the first non-empty toast, so a toast left from an earlier step must be dismissed
    // first or it would be returned at once. Gives "" when none appears in time.
    static std::string waitForToast(MultiAppView& view)
    {
        handleEventsUntil([&] { return !toastText(view).empty(); });
        return toastText(view);
    }

    // Set by prepare() and read by bumpVersion(), which therefore has to run second.
    fs::path bundle;
    MultiAppApplication foo;
};

TEST_F(MultiAppUpdates, AChangedSourceIsListedAndApplyingUpdatesItsClone)
{
    prepare({"Foo 2"});
    MultiAppView& view = showUpdates();
    // The page opens while source and clone are both at 1.0, so the empty state has to show before
    // the version is bumped.
    EXPECT_TRUE(handleEventsUntil([&] {
        auto* empty = view.findChild<QWidget*>(QStringLiteral("multiApp.updates.empty"));
        return empty != nullptr && empty->isVisible();
    })) << "no detections yet";
    bumpVersion();
    view.startUpdateCheck();
    ASSERT_TRUE(settle(view));
    ASSERT_EQ(view.detections().size(), 1U);
    QWidget* shown = row(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(child<TessraText>(*shown, QStringLiteral("multiApp.updates.versions"))->fullText().toStdString(),
              "com.example.foo · 1.0 → 2.0");
    EXPECT_EQ(child<StatusPill>(*shown, QStringLiteral("multiApp.updates.instanceCount"))->label()->fullText(),
              MultiAppText::format("status.instanceCount", {1}));
    const auto reasons = shown->findChildren<TessraText*>(QStringLiteral("multiApp.updates.reason"));
    // One text widget per change reason. Together with the next assertion this makes index 0 valid
    // in both lists.
    ASSERT_EQ(reasons.size(), static_cast<qsizetype>(view.detections()[0].changeReasons.size()));
    ASSERT_FALSE(reasons.isEmpty());
    EXPECT_EQ(reasons[0]->fullText().toStdString(), view.detections()[0].changeReasons[0]);

    click(child<TessraGlassButton>(*shown, QStringLiteral("multiApp.updates.apply")));
    // The completion toast wraps the progress text, so the expected string is built by formatting
    // twice.
    const QString busy = MultiAppText::format("progress.applyingUpdates", {std::string("Foo")});
    // The click only starts the work; an absent busy message marks its end. This relies on the
    // message being set before the click returns, otherwise the wait would pass at once.
    ASSERT_TRUE(handleEventsUntil([&] { return !view.busyMessage(); }, 20000));
    EXPECT_EQ(toastText(view), MultiAppText::format("notify.completed", {busy.toStdString()}).toStdString());
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(view.detections().empty()) << "the next check finds the clone current";
    EXPECT_EQ(store().instances()[0].version, "2.0");
    // The row can outlive the emptied detection list until more events are handled, hence a wait
    // and not a single lookup.
    EXPECT_TRUE(handleEventsUntil([&] { return view.findChild<QWidget*>(QStringLiteral("multiApp.updates.row")) == nullptr; }));
}

TEST_F(MultiAppUpdates, ThePlanIsShownAsAToast)
{
    prepare({"Foo 2"}, {"Foo 3"});
    bumpVersion();
    MultiAppView& view = showUpdates();
    ASSERT_TRUE(handleEventsUntil([&] { return view.detections().size() == 1; }));
    QWidget* shown = row(view);
    ASSERT_NE(shown, nullptr);
    view.toasts().dismiss();
    click(child<TessraGlassButton>(*shown, QStringLiteral("multiApp.updates.plan")));
    const QStringList lines = QString::fromStdString(waitForToast(view)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    // Each of the two instances gets one line. A lone clone's plan is the plain plan.line text, as
    // a later test checks, so the single marked line belongs to the isolated instance.
    EXPECT_EQ(std::ranges::count_if(lines, [](const QString& line) {
                  return line.endsWith(MultiAppText::string("plan.cannotAutoUpdate"));
              }),
              1);
    EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::success);

    auto* tab = view.findChild<MultiAppUpdatesTab*>();
    ASSERT_NE(tab, nullptr);
    // Neither of the next two cases has a row to click, so a real detection is copied, given
    // another bundle identifier and passed straight to the tab. Bar is installed without instances
    // and gives a notice; the missing identifier matches no application and gives an error.
    MultiAppUpdateDetection other = view.detections()[0];
    other.bundleIdentifier = "com.example.bar";
    view.toasts().dismiss();
    tab->showUpdatePlan(other);
    EXPECT_EQ(waitForToast(view), text("empty.noRelatedInstances"));
    other.bundleIdentifier = "com.example.missing";
    view.toasts().dismiss();
    tab->showUpdatePlan(other);
    EXPECT_EQ(waitForToast(view), text("error.updatePlanFailed"));
    EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::error);
}

TEST_F(MultiAppUpdates, AnInstanceHeldByAnotherOperationFailsAloneAndTheOthersAreUpdated)
{
    prepare({"Foo 2", "Foo 3", "Foo 4"});
    bumpVersion();
    MultiAppView& view = showUpdates();
    ASSERT_TRUE(handleEventsUntil([&] { return view.detections().size() == 1; }));
    // Copied up front, so the ids stay usable whatever the apply does to the detections.
    const std::vector<Uuid> affected = view.detections()[0].affectedInstanceIDs;
    ASSERT_EQ(affected.size(), 3U);
    QWidget* shown = row(view);
    ASSERT_NE(shown, nullptr);
    {
        // Locks the middle of three instances until the apply has ended. Stopping at the first
        // failure would leave affected[2] at 1.0, so the expected versions 2.0, 1.0, 2.0 prove
        // that the loop carries on.
        const LockHolder holder(store().storageDirectory(), affected[1]);
        click(child<TessraGlassButton>(*shown, QStringLiteral("multiApp.updates.apply")));
        ASSERT_TRUE(handleEventsUntil([&] { return !view.busyMessage(); }, 20000));
    }
    // Spelled out instead of looked up, so this passes only while the page runs in Chinese.
    EXPECT_EQ(toastText(view), "更新失败：任务仍在运行：该实例正有其他操作进行中，请稍后再试。");
    for (std::size_t index = 0; index < affected.size(); ++index) {
        const MultiAppInstance instance = store().instance(affected[index]);
        EXPECT_EQ(instance.version, index == 1 ? "1.0" : "2.0") << instance.name;
    }
    EXPECT_EQ(view.detections().size(), 1U) << "nothing reloads after a failure";
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("multiApp.updates.row")), nullptr);
}

TEST_F(MultiAppUpdates, WithoutModifyCopyApplyIsDisabledAndThePlanStillWorks)
{
    prepare({"Foo 2"});
    bumpVersion();
    MultiAppView& view = showUpdates({kInspect});
    ASSERT_TRUE(handleEventsUntil([&] { return view.detections().size() == 1; }));
    QWidget* shown = row(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(child<TessraGlassButton>(*shown, QStringLiteral("multiApp.updates.apply"))->isEnabled());
    view.toasts().dismiss();
    click(child<TessraGlassButton>(*shown, QStringLiteral("multiApp.updates.plan")));
    EXPECT_EQ(waitForToast(view),
              MultiAppText::format("plan.line", {std::string("Foo 2"), std::string("1.0"), std::string("2.0")}).toStdString());
}

/// Pops up the menu of the first instance row through its button, as a click does.
QMenu* popUpInstanceMenu(MultiAppView& view)
{
    view.setSelectedTab(MultiAppView::Tab::instances);
    MultiAppInstanceRow* shown = nullptr;
    handleEventsUntil([&] {
        const auto rows = view.findChildren<MultiAppInstanceRow*>();
        // The row must be visible as well as present, since it is about to be clicked.
        shown = rows.isEmpty() || !rows.front()->isVisible() ? nullptr : rows.front();
        return shown != nullptr;
    });
    if (shown == nullptr)
        return nullptr;
    click(child<QAbstractButton>(*shown, QStringLiteral("multiApp.instanceMenu")));
    QMenu* menu = nullptr;
    // Reached only if the button pops the menu up without blocking; a nested menu loop would hold
    // up the click itself.
    handleEventsUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
    });
    return menu;
}

/// Chooses the entry `key` of the menu the first instance row pops up; false when the
/// menu or the entry is missing.
bool chooseFromInstanceMenu(MultiAppView& view, const char* key)
{
    QMenu* menu = popUpInstanceMenu(view);
    if (menu == nullptr)
        return false;
    // Entries are found by object name, which equals their text key.
    QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(key));
    if (entry == nullptr)
        return false;
    menu->close();
    // Triggered before events are handled again, so the action is still there even if closing
    // schedules the menu's deletion. A disabled action ignores the trigger and true is still
    // returned; the caller notices through the absent busy message.
    entry->trigger();
    return true;
}

TEST_F(MultiAppUpdates, TheRowMenuRollsAnUpdatedCloneBackAndAddsItToTheLaunchpadAndRemovesItAgain)
{
    const std::vector<MultiAppInstance> made = prepare({"Foo 2"});
    bumpVersion();
    // Updated through the store before the page opens, so that the rollback has an earlier version
    // to return to.
    ASSERT_EQ(store().applyUpdate(made[0].id, false, "page").newVersion, "2.0");
    MultiAppView& view = showUpdates({kInspect, kModifyCopy});

    QMenu* menu = popUpInstanceMenu(view);
    ASSERT_NE(menu, nullptr) << "the row's button pops up its menu";
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("menu.deleteInstance"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(TessraMenu::isDestructive(*remove));
    EXPECT_FALSE(TessraMenu::isDestructive(*menu->findChild<QAction*>(QStringLiteral("menu.rename"))));
    menu->close();

    const fs::path applet = InstanceApplet::applicationsFolder() / "Foo 2.app";
    const auto completed = [](const char* progress) {
        return MultiAppText::format("notify.completed", {MultiAppText::format(progress, {std::string("Foo 2")}).toStdString()})
            .toStdString();
    };
    // The order matters, as each step starts from the state the last one left: 2.0 goes back to
    // 1.0, the applet is created, then removed. The repeated removal shows that removing an absent
    // applet also succeeds.
    const struct {
        const char* entry;
        const char* progress;
        std::function<bool()> done;
    } steps[] = {
        {"menu.rollback", "progress.rollingBack", [&] { return store().instances()[0].version == "1.0"; }},
        {"menu.addToLaunchpad", "progress.addingToLaunchpad", [&] { return fs::exists(applet / "Contents/Info.plist"); }},
        {"menu.removeFromLaunchpad", "progress.removingFromLaunchpad", [&] { return !fs::exists(applet); }},
        {"menu.removeFromLaunchpad", "progress.removingFromLaunchpad", [&] { return !fs::exists(applet); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.entry);
        view.toasts().dismiss();
        ASSERT_TRUE(chooseFromInstanceMenu(view, step.entry));
        // Read before any events are handled, so the operation must announce itself within the
        // trigger. value_or turns an absent message into a failed comparison instead of an
        // exception.
        EXPECT_EQ(view.busyMessage().value_or(QString()), MultiAppText::format(step.progress, {std::string("Foo 2")}));
        ASSERT_TRUE(handleEventsUntil([&] { return !view.busyMessage(); }, 20000));
        EXPECT_EQ(toastText(view), completed(step.progress));
        EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::success);
        EXPECT_TRUE(step.done());
        // Lets the page finish reloading before the next step opens the row's menu.
        ASSERT_TRUE(settle(view));
    }
}

TEST_F(MultiAppUpdates, Screenshots)
{
    // The instances and the bumped plist are made once and serve every language; only the model
    // and the windows are rebuilt.
    prepare({"Foo 2", "Foo 3"});
    bumpVersion();
    inEachLanguage([this](const std::string& language) {
        MultiAppView& view = showUpdates();
        ASSERT_TRUE(handleEventsUntil([&] { return view.detections().size() == 1; }));
        ASSERT_NE(row(view), nullptr);
        if (language == "en")
            EXPECT_EQ(chineseTexts(view, {QStringLiteral("multiApp.updates.reason")}), std::vector<std::string>{});
        view.toasts().dismiss();
        EXPECT_FALSE(QImage(saveScreenshot(*view.window(), "multiapp-updates")).isNull());
        // Windows go before the model their pages use, and pending events are handled before the
        // next language starts.
        destroyWindows();
        model.reset();
        QApplication::processEvents();
    });
}

} // namespace
} // namespace tessra::test
