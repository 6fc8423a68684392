/*
 * Shows the multi-app page in a window and checks its pills, permission banner, busy line, toasts,
 * toolbar button and tabs against what the store and the grants hold. A typical case writes
 * bundles into the test's home folder, starts the model, grants capabilities and then opens the
 * page, since what the page does on opening depends on the grants and stored lists it finds. Tests
 * that depend on timing block background work on a Latch or hand the view a service with replaced
 * functions, then handle events until a condition holds. store() works on the same data directory
 * as the page, so a test can write records past the page and then have it read them.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraAppearance.h"
#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassIconButton.h"
#include "InterfaceKit/TessraUICore/TessraGlassSegmentedControl.h"
#include "InterfaceKit/TessraUICore/TessraGlassTextField.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppPermissionBanner.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Host/PermissionManager.h"

#include "tests/TessraBuiltins/MultiAppInstances/InstanceFixtures.h"

#include <QLineEdit>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using Tab = MultiAppView::Tab;

// These strings serve on both sides of the tests: grant() takes them, and the ids read from the
// banner are compared with them.
const std::string kInspect = "applications.inspect";
const std::string kExecute = "process.execute";
const std::string kModifyCopy = "applications.modify-copy";

std::string text(const QWidget& root, const char* name)
{
    auto* label = root.findChild<TessraText*>(QString::fromLatin1(name));
    return label ? label->fullText().toStdString() : std::string("<none>");
}

// The object name sits on the pill while the text sits in the label inside it, so `text` cannot be
// used for pills.
std::string pillText(const QWidget& root, const char* name)
{
    auto* pill = root.findChild<StatusPill*>(QString::fromLatin1(name));
    return pill ? pill->label()->fullText().toStdString() : std::string("<none>");
}

// A hidden banner gives the same empty list as a missing one, so comparing the ids checks the
// banner's visibility as well.
std::vector<std::string> bannerIDs(const MultiAppView& view)
{
    std::vector<std::string> ids;
    auto* banner = view.findChild<MultiAppPermissionBanner*>();
    if (banner == nullptr || banner->isHidden())
        return ids;
    // The banner's own order is kept, and the tests that compare whole lists depend on it.
    for (const PluginPermissionDeclaration& declaration : banner->declarations())
        ids.push_back(declaration.id);
    return ids;
}

/// A clone record of `bundle` as the update check compares it.
MultiAppInstance cloneRecord(const fs::path& bundle, const std::string& name)
{
    MultiAppInstance instance;
    // Each call makes a new id, so two records of the same bundle still count as two instances.
    instance.id = Uuid::random();
    instance.name = name;
    instance.engine = MultiAppEngine::clone;
    instance.originalBundleIdentifier = "com.example.foo";
    instance.instanceBundleIdentifier = "com.example.foo.tessra.1";
    // Copy and source are the same bundle here: the tests need paths that exist, not a real copy.
    instance.applicationPath = FileUrl{bundle, true};
    instance.sourceApplicationPath = FileUrl{bundle, true};
    instance.instanceDirectory = FileUrl{bundle.parent_path(), true};
    instance.dataPath = FileUrl{bundle.parent_path() / "Data", true};
    instance.configurationPath = FileUrl{bundle.parent_path() / "Configuration", true};
    instance.version = "1.0";
    // This is the version that a later read of the source is held against. A source still at "1.0"
    // gives no update, one found at "2.0" gives one.
    instance.sourceVersion = "1.0";
    return instance;
}

using MultiAppPage = MultiAppPageTest;

TEST_F(MultiAppPage, AnEmptyStoreWithoutGrantsShowsZeroCountsTheBannerAndScansNothing)
{
    // No capability is granted before the page opens, so what follows is the state of a first
    // visit.
    startModel();
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.selectedTab(), Tab::library);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("multiApp.tab.library")), nullptr);
    EXPECT_EQ(pillText(view, "multiApp.status.applications"), MultiAppText::format("status.applications", {0}).toStdString());
    EXPECT_EQ(pillText(view, "multiApp.status.instances"), MultiAppText::format("status.instances", {0}).toStdString());
    EXPECT_EQ(pillText(view, "multiApp.status.updates"), MultiAppText::format("status.updates", {0}).toStdString());
    auto* updates = view.findChild<StatusPill*>(QStringLiteral("multiApp.status.updates"));
    ASSERT_NE(updates, nullptr);
    // At a count of zero the updates pill keeps the quiet secondary colour; with one update it
    // turns orange, as the test of the overlapping checks shows.
    EXPECT_EQ(updates->label()->palette().color(QPalette::WindowText).rgb(),
              TessraColors::secondaryText(TessraAppearance::shared().scheme()).rgb());
    // isHidden tells whether the widget itself was hidden, whatever its parents do, so the result
    // does not depend on the window being on screen.
    EXPECT_TRUE(child<QWidget>(view, QStringLiteral("multiApp.status.busy"))->isHidden());
    EXPECT_TRUE(child<QWidget>(view, QStringLiteral("multiApp.status.lastScan"))->isHidden());
    EXPECT_FALSE(child<QWidget>(view, QStringLiteral("multiApp.status.sharedRegistry"))->isHidden());
    EXPECT_EQ(text(view, "multiApp.status.sharedRegistry"), plugin("status.sharedRegistry"));

    // The expected order is modify-copy, inspect, execute. A vector comparison fails on a changed
    // order as well as on a missing id.
    EXPECT_EQ(bannerIDs(view), (std::vector<std::string>{kModifyCopy, kInspect, kExecute}));
    EXPECT_EQ(text(view, "multiApp.permissionTitle"), plugin("permission.required"));
    auto* button = child<TessraGlassIconButton>(*toolPage(), QStringLiteral("multiApp.toolbarButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(fs::exists(store().storageDirectory() / "applications.json")) << "no scan ran";
    EXPECT_FALSE(view.hasCapabilities({Capability::applicationsInspect}));
    // An empty list of requirements is met even with no grant at all.
    EXPECT_TRUE(view.hasCapabilities({}));

    // One grant enables nothing the others gate.
    grant({kExecute});
    // The grant went through the container and not through the page, so the test leaves the tab
    // and comes back before it looks at the button and the banner again.
    view.setSelectedTab(Tab::instances);
    view.setSelectedTab(Tab::library);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(bannerIDs(view), (std::vector<std::string>{kModifyCopy, kInspect}));
    EXPECT_TRUE(view.hasCapabilities({Capability::processExecute}));
    // process.execute alone does not open the create sheet: the request is turned down before it
    // is stored, and the user gets an error toast instead.
    view.requestCreate(MultiAppApplication{});
    EXPECT_FALSE(view.createRequest());
    EXPECT_EQ(toastText(view), plugin("error.permissionRequired"));
    EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::error);
    EXPECT_FALSE(view.isScanning());
}

TEST_F(MultiAppPage, WithoutARecordOfThePluginNothingIsPendingAndEveryGateIsMissing)
{
    // The view is built directly on a fake model that has no record of the plug-in, so there are
    // no declarations to ask for and no grants to find.
    FakeModel fake = makeModel();
    auto* view = new MultiAppView(fake.model.get(), nullptr);
    showInWindow(view);
    ASSERT_TRUE(settle(*view));
    // Pending permissions and missing capabilities are separate answers. Here nothing is pending,
    // so the banner stays hidden, yet each gate below is closed.
    EXPECT_TRUE(view->pendingPermissions().empty());
    EXPECT_TRUE(view->findChild<MultiAppPermissionBanner*>()->isHidden());
    for (const std::vector<Capability>& required :
         {std::vector{Capability::applicationsInspect}, std::vector{Capability::processExecute},
          std::vector{Capability::applicationsModifyCopy},
          std::vector{Capability::applicationsInspect, Capability::applicationsModifyCopy}})
        EXPECT_FALSE(view->hasCapabilities(required));
    EXPECT_TRUE(view->hasCapabilities({}));
    view->grantMissingPermissions();
    EXPECT_FALSE(view->toasts().toast()) << "nothing to grant, nothing said";
    // Without a tool page around it the view brings its own tab picker, so the picker is found
    // below the view; the other tests find it below toolPage().
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("multiApp.tabPicker")), nullptr) << "a toolbar row of its own";
    // The view was given a bare pointer to the model, so the windows have to go before the model
    // does.
    destroyWindows();
    fake.model.reset();
}

TEST_F(MultiAppPage, AnUnknownDeclarationIsNamedByItsIdAndItsGrantFailsWithoutGrantingTheRest)
{
    BuiltinPluginDescriptor descriptor = MultiAppPlugin::descriptor();
    // The declaration is added to the plug-in's real manifest, so the three known permissions are
    // declared beside it and the banner should list four.
    descriptor.manifest.permissions.push_back(
        PluginPermissionDeclaration{"applications.teleport", "测试用的未知权限", PermissionRisk::high});
    startModel({descriptor});
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    const std::vector<std::string> ids = bannerIDs(view);
    ASSERT_EQ(ids.size(), 4U);
    EXPECT_NE(std::ranges::find(ids, "applications.teleport"), ids.end());
    auto* entry = view.findChild<QWidget*>(QStringLiteral("multiApp.permission.applications.teleport"));
    ASSERT_NE(entry, nullptr);
    // No translated name exists for this id, so the entry falls back to the id and not to the
    // declaration's Chinese description.
    EXPECT_EQ(text(*entry, "multiApp.permissionName"), "applications.teleport");

    click(child<QAbstractButton>(view, QStringLiteral("multiApp.grant")));
    // The toast is searched for its prefix and for the id separately, so the test does not fix
    // what else the sentence contains.
    EXPECT_NE(toastText(view).find("缺少权限授权："), std::string::npos) << toastText(view);
    EXPECT_NE(toastText(view).find("applications.teleport"), std::string::npos);
    EXPECT_EQ(bannerIDs(view).size(), 4U) << "the banner stays";
    // Granting is all or nothing: the three known permissions could have been granted, but the
    // unknown one keeps them back too.
    EXPECT_TRUE(container().permissions().grantedCapabilities(MultiAppPlugin::pluginID).empty());
    EXPECT_FALSE(view.isScanning());
}

TEST_F(MultiAppPage, GrantingWithAnEmptyLibraryScansAndReportsTheCount)
{
    // Both bundles must exist before the grant, because the scan it sets off has to find them: two
    // bundles, so the toast and the pill must both say 2.
    application("Foo.app", "com.example.foo", "Foo");
    application("Bar.app", "com.example.bar", "Bar");
    startModel();
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    auto* banner = view.findChild<MultiAppPermissionBanner*>();
    ASSERT_FALSE(banner->isHidden());

    click(banner->grantButton());
    // No events are handled between the click and these checks, so they see what the click handler
    // did by itself: banner gone, toast shown, scan marked as running with its message up.
    EXPECT_TRUE(banner->isHidden()) << "gone in the same pass";
    EXPECT_EQ(toastText(view), plugin("notify.permissionsGranted"));
    EXPECT_TRUE(view.isScanning());
    EXPECT_EQ(view.busyMessage().value_or(QString()).toStdString(), plugin("progress.scanning"));
    EXPECT_EQ(text(view, "multiApp.status.busyMessage"), plugin("progress.scanning"));
    EXPECT_FALSE(child<QWidget>(view, QStringLiteral("multiApp.status.busy"))->isHidden());

    // The end of the scan reaches the page through the event loop, so the state checked above
    // cannot change before this wait.
    ASSERT_TRUE(handleEventsUntil([&] { return !view.isScanning(); }));
    EXPECT_EQ(toastText(view), MultiAppText::format("notify.scanCompleted", {2}).toStdString());
    EXPECT_EQ(view.applications().size(), 2U);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(pillText(view, "multiApp.status.applications"), MultiAppText::format("status.applications", {2}).toStdString());
    EXPECT_TRUE(view.lastScanAt());
    EXPECT_FALSE(child<QWidget>(view, QStringLiteral("multiApp.status.lastScan"))->isHidden());
    EXPECT_EQ(text(view, "multiApp.status.lastScan"),
              MultiAppText::format("status.lastScan", {MultiAppText::date(*view.lastScanAt()).toStdString()}).toStdString());
    EXPECT_TRUE(child<QWidget>(view, QStringLiteral("multiApp.status.busy"))->isHidden());
    EXPECT_TRUE(child<TessraGlassIconButton>(*toolPage(), QStringLiteral("multiApp.toolbarButton"))->isEnabled());

    // Shown again with stored applications, the page does not scan.
    destroyWindows();
    // The size is compared before settle, so the stored applications have to be there as soon as
    // the page is shown. Since the list is not empty, opening starts no scan.
    MultiAppView& again = showPage();
    EXPECT_FALSE(again.isScanning());
    EXPECT_EQ(again.applications().size(), 2U);
    ASSERT_TRUE(settle(again));
}

TEST_F(MultiAppPage, BusyWorkShowsItsMessageThenReportsReloadsAndChecksOrShowsItsError)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    startModel();
    grant({kInspect, kExecute, kModifyCopy});
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));

    // The latch is shared with the work by value, so it stays alive for the background thread even
    // if a failed ASSERT leaves the test body early.
    auto latch = std::make_shared<Latch>();
    const std::vector<MultiAppInstance> written{cloneRecord(bundle, "Foo 2")};
    // The work has to run away from the GUI thread: a wait there would stop the very event loop
    // this test goes on using. It saves through the service, past the page, so the new instance
    // shows up in the view only after a reload.
    view.runBusy(QStringLiteral("正在测试…"), [latch, written, service = view.service()] {
        latch->wait();
        service->store().saveInstances(written);
    });
    EXPECT_EQ(view.busyMessage().value_or(QString()), QStringLiteral("正在测试…"));
    EXPECT_EQ(text(view, "multiApp.status.busyMessage"), "正在测试…");
    // The update check after the reload may end within the same turn of events: its message
    // is caught as it is shown.
    std::vector<std::string> messages;
    // Connected before the latch opens, so no change of message is missed. The end of the busy
    // state is recorded as an empty string, which does not disturb the search below.
    QObject::connect(&view, &MultiAppView::busyChanged, &view,
                     [&] { messages.push_back(view.busyMessage().value_or(QString()).toStdString()); });
    latch->open();
    ASSERT_TRUE(handleEventsUntil([&] { return view.instances().size() == 1; })) << "reloaded";
    // The completion toast is built around the busy message itself, and the update check that
    // follows does not replace it.
    EXPECT_EQ(toastText(view), MultiAppText::format("notify.completed", {"正在测试…"}).toStdString());
    ASSERT_TRUE(settle(view));
    EXPECT_NE(std::find(messages.begin(), messages.end(), plugin("progress.checkingUpdates")), messages.end())
        << "an update check follows";
    EXPECT_EQ(pillText(view, "multiApp.status.instances"), MultiAppText::format("status.instances", {1}).toStdString());

    // A failure shows its own text and leaves the lists.
    const auto applications = view.applications();
    // Copies, so the comparison after the failure is against the lists as they were and not
    // against themselves.
    const auto instances = view.instances();
    // The toast must carry the error's text, made of the prefix for a running task and the detail
    // given here, and not the busy message of the failed run.
    view.runBusy(QStringLiteral("失败"), [] { throw MultiAppError::taskRunning("该实例正有其他操作进行中，请稍后再试。"); });
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(toastText(view), "任务仍在运行：该实例正有其他操作进行中，请稍后再试。");
    EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::error);
    EXPECT_EQ(view.applications(), applications);
    EXPECT_EQ(view.instances(), instances);

    // Two runs at once: the message stays until both have ended.
    auto first = std::make_shared<Latch>();
    auto second = std::make_shared<Latch>();
    view.runBusy(QStringLiteral("一"), [first] { first->wait(); });
    view.runBusy(QStringLiteral("二"), [second] { second->wait(); });
    // With two runs going, the message of the later one is on show.
    EXPECT_EQ(view.busyMessage().value_or(QString()), QStringLiteral("二"));
    first->open();
    // The first run's own toast is the sign that it has ended; isolating that moment lets the next
    // lines check that the busy line is still up for the second.
    ASSERT_TRUE(handleEventsUntil([&] { return toastText(view) == MultiAppText::format("notify.completed", {"一"}).toStdString(); }));
    EXPECT_TRUE(view.busyMessage()) << "the second still runs";
    EXPECT_FALSE(child<QWidget>(view, QStringLiteral("multiApp.status.busy"))->isHidden());
    second->open();
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(child<QWidget>(view, QStringLiteral("multiApp.status.busy"))->isHidden());
}

TEST_F(MultiAppPage, AnOlderUpdateCheckEndingLateLeavesTheNewerResult)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    MultiAppApplication stored;
    stored.id = Uuid::random();
    stored.name = "Foo";
    stored.bundleIdentifier = "com.example.foo";
    stored.path = FileUrl{bundle, true};
    // Written before the page exists, so it finds an application and an instance on opening and
    // starts the first update check without being asked.
    store().store().saveApplications({stored});
    store().store().saveInstances({cloneRecord(bundle, "Foo 2")});
    // The first read of the source application waits and finds the recorded version;
    // later reads find a new one.
    auto latch = std::make_shared<Latch>();
    // Atomic, because the two checks read the application on different threads at the same time.
    auto reads = std::make_shared<std::atomic<int>>(0);
    MultiAppService::Functions functions = MultiAppService::Functions::standard();
    functions.inspect = [latch, reads, stored](const FileUrl&, bool) -> std::optional<MultiAppApplication> {
        MultiAppApplication application = stored;
        application.version = "2.0";
        // fetch_add returns the value before the addition, so the first caller gets 0, waits and
        // answers "1.0", while the second gets 1 and answers "2.0" at once. Against the recorded
        // "1.0" the slow check finds nothing and the quick one finds an update.
        if (reads->fetch_add(1) == 0) {
            latch->wait();
            application.version = "1.0";
        }
        return application;
    };
    // No process is looked up: the answer is fixed, so the result depends on the versions alone.
    functions.isRunning = [](const MultiAppInstance&) { return false; };
    auto service = std::make_shared<MultiAppService>(store().storageDirectory(), functions, ToolPaths());
    startModel();
    grant({kInspect, kExecute, kModifyCopy});
    // showPage takes no service, so the view is built here by hand to give it the replaced
    // functions.
    auto* view = new MultiAppView(model.get(), service, nullptr);
    showInWindow(view);
    // The second check may start only once the first one holds read number 0. Otherwise the newer
    // check could take the waiting read and the two would swap roles.
    ASSERT_TRUE(handleEventsUntil([&] { return latch->hasWaiters(); })) << "the first check waits";
    view->startUpdateCheck();
    ASSERT_TRUE(handleEventsUntil([&] { return view->detections().size() == 1; })) << "the newer check ends first";
    EXPECT_TRUE(view->busyMessage()) << "the older one still runs";
    latch->open();
    ASSERT_TRUE(settle(*view));
    // The older check ends with no update at all, so if its result were taken, the size would fall
    // from 1 to 0.
    EXPECT_EQ(view->detections().size(), 1U) << "the older check's result is dropped";
    EXPECT_EQ(pillText(*view, "multiApp.status.updates"), MultiAppText::format("status.updates", {1}).toStdString());
    auto* updates = view->findChild<StatusPill*>(QStringLiteral("multiApp.status.updates"));
    EXPECT_EQ(updates->label()->palette().color(QPalette::WindowText).rgb(),
              TessraColors::orange(TessraAppearance::shared().scheme()).rgb());
}

TEST_F(MultiAppPage, TheInstancesTabPollsTheRunningStatesOnlyWhileItIsShown)
{
    // A browser's isolated instance runs with a profile folder of its own, so its process is seen.
    const fs::path chrome = application("Chrome.app", "org.chromium.Chromium", "Chromium");
    const fs::path bar = application("Bar.app", "com.example.bar", "Bar");
    // Two instances exist but only this one is started, so the running ids must tell them apart,
    // not just be non-empty.
    const MultiAppInstance running =
        store().createInstance(chrome.string(), "Chromium 2", MultiAppEngine::isolated, std::nullopt, std::nullopt);
    (void)store().createInstance(bar.string(), "Bar 2", MultiAppEngine::isolated, std::nullopt, std::nullopt);
    ASSERT_TRUE(store().launchInstance(running.id, {}, false).isRunning);

    startModel();
    // A second service on the same directory: the process was started through store(), so the
    // page's service has to find it as running on its own.
    auto* view = new MultiAppView(model.get(), std::make_shared<MultiAppService>(store().storageDirectory()), nullptr);
    // Set before the view is shown, so that no polling begins at the default interval.
    view->setPollingInterval(std::chrono::milliseconds(100));
    showInWindow(view);
    ASSERT_TRUE(settle(*view));
    EXPECT_EQ(view->runningIDs(), std::set<Uuid>{running.id});

    // Opening the page may already have refreshed the states, so the test counts from here and not
    // from zero.
    const int beforeTab = view->finishedRunningRefreshes();
    view->setSelectedTab(Tab::instances);
    // One refresh could come from choosing the tab; three more than before need the timer to have
    // fired repeatedly.
    ASSERT_TRUE(handleEventsUntil([&] { return view->finishedRunningRefreshes() >= beforeTab + 3; })) << "polled";
    EXPECT_EQ(view->runningIDs(), std::set<Uuid>{running.id});

    view->setSelectedTab(Tab::updates);
    // A refresh that was under way when the tab was left has to end before the count is taken, or
    // it would look like polling.
    ASSERT_TRUE(settle(*view));
    const int afterLeaving = view->finishedRunningRefreshes();
    // Four polling intervals of 100 ms, so a timer still running would have raised the count.
    QTest::qWait(400);
    EXPECT_EQ(view->finishedRunningRefreshes(), afterLeaving) << "no polling off the tab";
    (void)store().stopInstance(running.id);
}

TEST_F(MultiAppPage, TheToolbarButtonFollowsTheTab)
{
    const fs::path bundle = application("Foo.app", "com.example.foo", "Foo");
    startModel();
    // Inspecting is enough for this test; the two rows that expect a disabled button are down to
    // missing instances and a missing diagnosis.
    grant({kInspect});
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    auto* button = child<TessraGlassIconButton>(*toolPage(), QStringLiteral("multiApp.toolbarButton"));
    ASSERT_NE(button, nullptr);
    // One button serves all four tabs and changes symbol, help text and enabled state with them.
    // The rows hold for a page without instances and without a diagnosis.
    const struct {
        Tab tab;
        const char* symbol;
        const char* help;
        bool enabled;
    } cases[] = {
        {Tab::library, "arrow.clockwise", "help.scanApplications", true},
        {Tab::instances, "arrow.clockwise", "help.refreshInstances", true},
        {Tab::updates, "arrow.triangle.2.circlepath", "help.checkUpdates", false},
        {Tab::diagnosis, "arrow.clockwise", "help.diagnoseFirst", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(rawValue(row.tab)));
        view.setSelectedTab(row.tab);
        EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("multiApp.tab.") + QString::fromLatin1(rawValue(row.tab).data())), nullptr);
        EXPECT_EQ(button->symbol().toStdString(), row.symbol);
        EXPECT_EQ(button->accessibleName().toStdString(), plugin(row.help));
        EXPECT_EQ(button->isEnabled(), row.enabled);
    }
    // With an instance the update check is offered; after a diagnosis, diagnosing again.
    store().store().saveInstances({cloneRecord(bundle, "Foo 2")});
    // The instance was written past the page. reload takes the lists over before it returns, as
    // the button is checked below without events being handled in between.
    view.reload();
    view.setSelectedTab(Tab::updates);
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(settle(view));
    ASSERT_FALSE(view.applications().empty());
    view.diagnose(view.applications().front());
    // The page changes to the diagnosis tab by itself once the inspection is there, so the change
    // of tab marks the end of the work.
    ASSERT_TRUE(handleEventsUntil([&] { return view.selectedTab() == Tab::diagnosis; }));
    ASSERT_TRUE(view.inspection());
    EXPECT_EQ(button->accessibleName().toStdString(), plugin("help.rediagnose"));
    EXPECT_TRUE(button->isEnabled());
    // The button is checked straight after the click, before events can bring the result, so the
    // state while diagnosing is seen.
    click(button);
    EXPECT_FALSE(button->isEnabled()) << "while the diagnosis runs";
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(button->isEnabled());

    // The picker shows the tab chosen and chooses it.
    auto* picker = child<TessraGlassSegmentedControl>(*toolPage(), QStringLiteral("multiApp.tabPicker"));
    // The picker's values are the raw values of the tabs, the same strings that fromRawValue
    // reads.
    EXPECT_EQ(picker->selection().toString(), QStringLiteral("diagnosis"));
    picker->setSelection(QStringLiteral("instances"));
    EXPECT_EQ(view.selectedTab(), Tab::instances);
}

TEST(MultiAppPageValues, TabsAreReadFromTheirExactRawValues)
{
    // Reading is strict: "Library" fails on its capital, "diagnosis " on the trailing blank, and
    // an empty text is no tab either.
    const struct {
        const char* text;
        std::optional<Tab> tab;
    } cases[] = {{"library", Tab::library},   {"instances", Tab::instances}, {"updates", Tab::updates},
                 {"diagnosis", Tab::diagnosis}, {"Library", std::nullopt},     {"", std::nullopt},
                 {"diagnosis ", std::nullopt}};
    for (const auto& row : cases)
        EXPECT_EQ(fromRawValue<Tab>(row.text), row.tab) << row.text;
    // The order counts too, not just the set of tabs.
    EXPECT_EQ(allCases<Tab>(), (std::array{Tab::library, Tab::instances, Tab::updates, Tab::diagnosis}));
}

TEST_F(MultiAppPage, TheCreateSheetStartsWithTheRecommendedSupportedEngine)
{
    // The recommended engine wins if it is listed. Otherwise the first listed one is taken, so
    // `profile` with {native, clone} gives native. `virtualized` is passed over even as the sole
    // entry, which leaves isolated, the same as for an empty list.
    const struct {
        const char* name;
        MultiAppEngine recommended;
        std::vector<MultiAppEngine> supported;
        MultiAppEngine expected;
    } cases[] = {
        {"recommended listed", MultiAppEngine::clone, {MultiAppEngine::isolated, MultiAppEngine::clone}, MultiAppEngine::clone},
        {"recommended not listed", MultiAppEngine::profile, {MultiAppEngine::native, MultiAppEngine::clone}, MultiAppEngine::native},
        {"only virtualized", MultiAppEngine::virtualized, {MultiAppEngine::virtualized}, MultiAppEngine::isolated},
        {"none", MultiAppEngine::clone, {}, MultiAppEngine::isolated},
    };
    startModel();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MultiAppService::Functions functions = MultiAppService::Functions::standard();
        functions.analyze = [&row](const MultiAppApplication&) {
            MultiAppCompatibilityReport report;
            report.recommendedEngine = row.recommended;
            report.supportedEngines = row.supported;
            return report;
        };
        // The view is never shown: initialEngine needs just the service's analysis, so neither a
        // window nor grants are set up.
        const MultiAppView view(model.get(), std::make_shared<MultiAppService>(store().storageDirectory(), functions, ToolPaths()),
                                nullptr);
        EXPECT_EQ(view.initialEngine(MultiAppApplication{}), row.expected);
    }
}

TEST_F(MultiAppPage, SheetCompletionsKeepANewerRequestAndTheBackupsSheet)
{
    startModel();
    grant({kInspect, kExecute, kModifyCopy});
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    MultiAppApplication application;
    application.name = "Foo";
    // Both requests are for the same application, so the id is what tells the sheets apart.
    view.requestCreate(application);
    ASSERT_TRUE(view.createRequest());
    const Uuid older = view.createRequest()->id;
    view.requestCreate(application);
    const Uuid newer = view.createRequest()->id;
    EXPECT_NE(older, newer);
    // The create did succeed, so its toast is shown, but the id no longer matches the open request
    // and that request stays.
    view.instanceCreated(older);
    ASSERT_TRUE(view.createRequest());
    EXPECT_EQ(view.createRequest()->id, newer) << "a late create keeps the newer sheet";
    EXPECT_EQ(toastText(view), plugin("notify.instanceCreated"));
    view.instanceCreated(newer);
    EXPECT_FALSE(view.createRequest());

    MultiAppInstance instance;
    instance.id = Uuid::random();
    view.setBackupTarget(MultiAppView::BackupTarget{instance});
    // Unlike a create, a finished backup leaves its sheet open, so the target must still be there
    // with the same instance.
    view.backupsChanged();
    ASSERT_TRUE(view.backupTarget());
    EXPECT_EQ(view.backupTarget()->instance.id, instance.id);
    EXPECT_EQ(toastText(view), plugin("notify.backupCompleted"));
    // Ends the work set off by the completions above before the page is taken down.
    ASSERT_TRUE(settle(view));
}

TEST_F(MultiAppPage, TheSearchFieldFeedsTheSearchTextAndNoCount)
{
    // With one application in the library, a count that followed the search would drop, as nothing
    // matches "zzz".
    application("Foo.app", "com.example.foo", "Foo");
    startModel();
    grant({kInspect});
    MultiAppView& view = showPage();
    ASSERT_TRUE(settle(view));
    const std::string applications = pillText(view, "multiApp.status.applications");
    view.setSelectedTab(Tab::instances);
    // The field belongs to the tool page's toolbar, so it is looked up there and not below the
    // view.
    auto* field = child<QLineEdit>(*toolPage(), QStringLiteral("multiApp.search"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText().toStdString(), plugin("search.placeholder"));
    QTest::keyClicks(field, QStringLiteral("zzz"));
    EXPECT_EQ(view.searchText(), QStringLiteral("zzz"));
    EXPECT_EQ(pillText(view, "multiApp.status.applications"), applications);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("multiApp.tab.instances")), nullptr);
}

TEST_F(MultiAppPage, ScreenshotsWithTheBannerAndGranted)
{
    application("Foo.app", "com.example.foo", "Foo");
    startModel();
    const auto shoot = [this](const std::string& name) {
        inEachLanguage([&](const std::string&) {
            // A fresh page is built for each language, so no text from the earlier one is left in
            // the picture.
            destroyWindows();
            MultiAppView& view = showPage();
            ASSERT_TRUE(settle(view));
            // A toast would come and go with the timing, so it is sent away and the page given 400
            // ms to come to rest before the picture is taken.
            view.toasts().dismiss();
            QTest::qWait(400);
            EXPECT_FALSE(QImage(saveScreenshot(*toolPage()->window(), name)).isNull());
        });
    };
    shoot("multiapp-page");
    // Granted between the two rounds, so the first pictures have the banner and the second do not.
    grant({kInspect, kExecute, kModifyCopy});
    shoot("multiapp-page-granted");
}

} // namespace
} // namespace tessra::test
