/*
 * Exercises the library and diagnosis tabs of MultiAppView, first through two static helpers of
 * MultiAppLibraryTab on plain records, then through a page shown in a window. The page tests store
 * their records, then call showWith, which builds the view over a service whose analysis, preview,
 * inspection and scan are replaced. Analysis results depend on the application's name, and a scan
 * blocks until scanLatch opens, so a test can look at the page while the scan is running. Widgets
 * are found by object name, and their visible state and text are compared with what the records
 * should give.
 */
#include "tests/Tessra/MultiAppPage/MultiAppPageFixture.h"

#include "InterfaceKit/TessraUICore/StatusPill.h"
#include "InterfaceKit/TessraUICore/TessraGlassButton.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/MultiApp/MultiAppLibraryRow.h"
#include "Tessra/Pages/MultiApp/MultiAppLibraryTab.h"
#include "Tessra/Pages/MultiApp/MultiAppText.h"
#include "TessraBuiltins/Catalog/MultiAppPlugin.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppError.h"
#include "TessraCore/Host/PermissionManager.h"

#include <set>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;
using Tab = MultiAppView::Tab;

// Each call draws a new random id, so two records made with the same arguments still differ. A
// test that matches instances by application id must therefore keep the record it made. The path
// comes from the name: "Foo" gives /Applications/Foo.app.
MultiAppApplication app(const std::string& name, const std::string& identifier)
{
    MultiAppApplication application;
    application.id = Uuid::random();
    application.name = name;
    application.bundleIdentifier = identifier;
    application.version = "1.0";
    application.path = FileUrl{fs::path("/Applications") / (name + ".app"), true};
    return application;
}

// Keeps the order of its input, so comparing the result also checks that the filter leaves the
// order alone.
std::vector<std::string> names(const std::vector<MultiAppApplication>& applications)
{
    std::vector<std::string> result;
    for (const MultiAppApplication& application : applications)
        result.push_back(application.name);
    return result;
}

// Searches all descendants of root for labels with this object name. When none exists the result
// is empty, so a comparison with the expected list fails on a missing label as well as on an extra
// one.
std::vector<std::string> texts(const QWidget& root, const char* name)
{
    std::vector<std::string> result;
    for (const TessraText* label : root.findChildren<TessraText*>(QString::fromLatin1(name)))
        result.push_back(label->fullText().toStdString());
    return result;
}

// The third record is an applet, recognised by its bundle identifier although that is written in
// mixed case. It is missing from every expected list, even for "launcher", which its identifier
// contains: a search can't bring an applet back.
TEST(MultiAppLibraryFilter, DropsAppletsAndMatchesTheTrimmedSearchInAnyCase)
{
    const std::vector<MultiAppApplication> applications{
        app("Foo", "com.example.foo"), app("Bar Tools", "org.sample.bar"),
        app("Foo 2 启动器", "CN.Tessra.Plugin.MultiApp.Launcher.1234"), app("Baz", "com.example.fooish")};
    // A search may match the name or the bundle identifier. "  FOO \n" is trimmed and finds Foo by
    // name and Baz by com.example.fooish; "SAMPLE" finds Bar Tools by org.sample.bar alone, and
    // "tools" finds it by name alone. A search of nothing but white space filters like an empty
    // one.
    const struct {
        const char* search;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"Foo", "Bar Tools", "Baz"}},
        {"   \n", {"Foo", "Bar Tools", "Baz"}},
        {"  FOO \n", {"Foo", "Baz"}},
        {"SAMPLE", {"Bar Tools"}},
        {"tools", {"Bar Tools"}},
        {"launcher", {}},
        {"nothing", {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(names(MultiAppLibraryTab::filteredApplications(applications, QString::fromUtf8(row.search))), row.expected)
            << row.search;
}

// An instance belongs to an application when either its original application id or its original
// bundle identifier matches. The records separate the two rules, so that each is checked without
// help from the other.
TEST(MultiAppLibraryFilter, CountsAnInstanceMadeFromTheApplicationOnce)
{
    const MultiAppApplication foo = app("Foo", "com.example.foo");
    MultiAppInstance byID;
    byID.originalApplicationID = foo.id;
    // A foreign identifier, so only the id can make this instance count.
    byID.originalBundleIdentifier = "com.example.other";
    MultiAppInstance byIdentifier;
    // A random id, so only the identifier can make this instance count.
    byIdentifier.originalApplicationID = Uuid::random();
    byIdentifier.originalBundleIdentifier = "com.example.foo";
    MultiAppInstance byBoth;
    byBoth.originalApplicationID = foo.id;
    byBoth.originalBundleIdentifier = "com.example.foo";
    MultiAppInstance other;
    other.originalApplicationID = Uuid::random();
    other.originalBundleIdentifier = "com.example.bar";
    EXPECT_EQ(MultiAppLibraryTab::instanceCount(foo, {}), 0);
    EXPECT_EQ(MultiAppLibraryTab::instanceCount(foo, {byID}), 1);
    EXPECT_EQ(MultiAppLibraryTab::instanceCount(foo, {byIdentifier}), 1);
    EXPECT_EQ(MultiAppLibraryTab::instanceCount(foo, {byBoth}), 1);
    // Three of the four match. byBoth satisfies both rules yet adds one, so adding up the matches
    // of each rule separately would wrongly give 4.
    EXPECT_EQ(MultiAppLibraryTab::instanceCount(foo, {byID, byIdentifier, byBoth, other}), 3);
}

/// Page tests whose service analyses from a table of the test's own and whose scan
/// waits on a latch.
class MultiAppTabs : public MultiAppPageTest {
protected:
    // The order matters. The applications are stored before the model and the view are made, and
    // the grants are given before the view is shown, because a page shown with an empty library
    // and the inspect grant scans at once. To call this again within one test, destroy the windows
    // and reset the model first.
    MultiAppView& showWith(const std::vector<MultiAppApplication>& stored, const std::vector<std::string>& grants = {})
    {
        store().store().saveApplications(stored);
        // Starts from the standard functions and replaces four; whatever else the service calls
        // stays standard.
        MultiAppService::Functions functions = MultiAppService::Functions::standard();
        // A name starting with "No" gets grade f and no supported engine; any other name gets
        // grade b with two engines. The recommended engine is set in both cases, so a disabled
        // create button can't be explained by a missing recommendation.
        functions.analyze = [](const MultiAppApplication& application) {
            MultiAppCompatibilityReport report;
            report.grade = application.name.starts_with("No") ? MultiAppCompatibilityGrade::f : MultiAppCompatibilityGrade::b;
            report.recommendedEngine = MultiAppEngine::clone;
            if (!application.name.starts_with("No"))
                report.supportedEngines = {MultiAppEngine::clone, MultiAppEngine::isolated};
            report.riskLevel = MultiAppRiskLevel::r7;
            // The analyser's own wording, so an English window can show it in English.
            report.checks = {{"代码签名", true, "valid，Team ID：" + application.name}, {"App Sandbox", false, "已启用"}};
            report.warnings = {"应用启用了 App Sandbox，数据保存在系统容器中。"};
            return report;
        };
        functions.preview = [](const MultiAppApplication&, const MultiAppCompatibilityReport&) {
            MultiAppIsolationReport preview;
            // The diagnosis test expects the label for an unknown isolation level from this value.
            preview.level = 9;
            preview.checks = {{"偏好设置", "/tmp/p", true, true, "共享", ""}, {"缓存", "/tmp/c", true, false, "隔离", ""}};
            preview.notes = {"预览基于推荐引擎 应用克隆，实例尚未创建。"};
            return preview;
        };
        // Finds no application at any URL, so the made-up paths under /Applications needn't exist.
        functions.inspect = [](const FileUrl&, bool) { return std::optional<MultiAppApplication>(); };
        // Captures the shared pointers by value, so the latch and the message live as long as the
        // function does, even past the fixture.
        functions.scan = [latch = scanLatch, failure = scanFailure](const std::vector<FileUrl>&) {
            // The message is read only after the wait, so a test decides between failure and
            // success by what scanFailure holds when the latch opens.
            latch->wait();
            if (!failure->empty())
                throw MultiAppError::operationFailed(*failure);
            return std::vector<MultiAppApplication>{};
        };
        startModel();
        if (!grants.empty())
            grant(grants);
        auto* view = new MultiAppView(model.get(), std::make_shared<MultiAppService>(store().storageDirectory(), functions,
                                                                                     ToolPaths()),
                                      nullptr);
        showInWindow(view, {1100, 760});
        // Rows are built when the page is shown; a scan may still run.
        QApplication::processEvents();
        return *view;
    }

    // Looks once, without handling events. Null means that the row is not built, is hidden or is
    // filtered out.
    static MultiAppLibraryRow* shownRow(const MultiAppView& view, const std::string& name)
    {
        for (MultiAppLibraryRow* row : view.findChildren<MultiAppLibraryRow*>()) {
            if (row->application().name == name && row->isVisible())
                return row;
        }
        return nullptr;
    }
    /// The row of `name` once the list has built it (it builds what the view shows).
    static MultiAppLibraryRow* row(const MultiAppView& view, const std::string& name)
    {
        MultiAppLibraryRow* found = nullptr;
        // Handles events until the row is visible or the time limit passes. On a timeout the last
        // look leaves found null, which is why callers assert the result before using it.
        handleEventsUntil([&] { return (found = shownRow(view, name)) != nullptr; }, 3000);
        return found;
    }

    // Counts visible rows only, since a row object may exist while hidden. Unlike row(), it
    // doesn't wait.
    static int shownRows(const MultiAppView& view)
    {
        return static_cast<int>(std::ranges::count_if(view.findChildren<MultiAppLibraryRow*>(),
                                                      [](const QWidget* row) { return row->isVisible(); }));
    }

    // Shared with the scan function. A scan runs into it and stays there until open() is called;
    // once open it lets later scans through too, as the failed-scan test relies on.
    const std::shared_ptr<Latch> scanLatch = std::make_shared<Latch>();
    /// When not empty, the scan fails with this message.
    const std::shared_ptr<std::string> scanFailure = std::make_shared<std::string>();

    // Releases a scan that is still waiting, for instance when an assertion ended the test early.
    // This body runs before the base fixture's destructor, so the scan isn't left blocked while
    // the base is destroyed. Tests that opened the latch themselves open it a second time here.
    ~MultiAppTabs() override { scanLatch->open(); }
};

TEST_F(MultiAppTabs, LibraryRowsShowTheirMarksAndTheCreateButtonFollowsTheEngines)
{
    MultiAppApplication sandboxed = app("Sandboxed", "com.example.sandboxed");
    sandboxed.isSandboxed = true;
    // A framework inside the bundle is what earns this row the nested components badge checked
    // below.
    sandboxed.structure.frameworks = {"Electron Framework.framework"};
    // A name that looks like markup, to check that the row shows it letter for letter instead of
    // rendering it in bold.
    MultiAppApplication marked = app("<b>x</b>", "com.example.marked");
    MultiAppView& view = showWith({sandboxed, app("No Engine", "com.example.none"), marked,
                                   app("Applet", "cn.tessra.plugin.multiapp.LAUNCHER.x")});
    ASSERT_TRUE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.list"))->isVisible());
    EXPECT_EQ(shownRows(view), 3) << "the applet is never listed";

    MultiAppLibraryRow* first = row(view, "Sandboxed");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(contains(pills(*first), "Sandbox"));
    EXPECT_TRUE(contains(pills(*first), plugin("badge.nestedComponents")));
    EXPECT_TRUE(contains(pills(*first), MultiAppText::format("badge.compatibility", {"B"}).toStdString()));
    EXPECT_TRUE(contains(pills(*first), "应用克隆"));
    auto* create = child<TessraGlassButton>(*first, QStringLiteral("multiApp.createInstance"));
    EXPECT_TRUE(create->isEnabled());
    EXPECT_EQ(create->toolTip().toStdString(), plugin("help.createInstance"));

    MultiAppLibraryRow* none = row(view, "No Engine");
    ASSERT_NE(none, nullptr);
    // The replaced analysis reports the same App Sandbox check for every application, so the
    // missing pill here shows that the mark follows the record's isSandboxed flag and not the
    // report.
    EXPECT_FALSE(contains(pills(*none), "Sandbox"));
    EXPECT_FALSE(contains(pills(*none), plugin("badge.nestedComponents")));
    auto* disabled = child<TessraGlassButton>(*none, QStringLiteral("multiApp.createInstance"));
    // No supported engine disables the button and changes its tooltip to the reason. Missing
    // grants don't disable it: no grant was given here, and the button of the first row is
    // enabled.
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(disabled->toolTip().toStdString(), plugin("help.noEngine"));

    MultiAppLibraryRow* literal = row(view, "<b>x</b>");
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(texts(*literal, "multiApp.name"), std::vector<std::string>{"<b>x</b>"});

    // The search filters the rows, never the counts; nothing matching leaves an empty list.
    view.setSearchText(QStringLiteral("  SANDBOX "));
    EXPECT_NE(row(view, "Sandboxed"), nullptr);
    EXPECT_EQ(shownRow(view, "No Engine"), nullptr);
    view.setSearchText(QStringLiteral("nothing at all"));
    EXPECT_EQ(shownRows(view), 0);
    // The empty card stands for a library with nothing stored, not for a search without matches.
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.empty"))->isVisible()) << "no message";
}

// Without the inspect grant, showing the page starts no scan, so the empty card is visible instead
// of the busy one and the scan button is disabled.
TEST_F(MultiAppTabs, TheEmptyLibraryOffersTheScanOnlyWithTheGrant)
{
    MultiAppView& empty = showWith({});
    EXPECT_TRUE(empty.findChild<QWidget*>(QStringLiteral("multiApp.library.empty"))->isVisible());
    EXPECT_FALSE(empty.findChild<QWidget*>(QStringLiteral("multiApp.library.busy"))->isVisible());
    EXPECT_FALSE(child<TessraGlassButton>(empty, QStringLiteral("multiApp.scan"))->isEnabled()) << "no grant";
}

TEST_F(MultiAppTabs, AScanOfAnEmptyLibraryShowsTheBusyCardAndAListedLibraryStays)
{
    MultiAppView& view = showWith({}, {"applications.inspect"});
    // Shown with nothing stored and the grant, the page scans at once.
    ASSERT_TRUE(view.isScanning());
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.busy"))->isVisible());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.empty"))->isVisible());
    // The latch has to stay closed until the busy card has been checked. The released scan finds
    // no applications, so the page goes back to the empty card.
    scanLatch->open();
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.empty"))->isVisible());
    EXPECT_TRUE(child<TessraGlassButton>(view, QStringLiteral("multiApp.scan"))->isEnabled());
}

TEST_F(MultiAppTabs, AScanOverAListedLibraryLeavesTheList)
{
    auto latch = scanLatch;
    MultiAppView& view = showWith({app("Foo", "com.example.foo")}, {"applications.inspect"});
    // A page with stored applications is asked for its scan explicitly here. The scan is held at
    // the latch while the list is checked, and the busy card must not take the list's place.
    view.startScan();
    ASSERT_TRUE(view.isScanning());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.busy"))->isVisible());
    EXPECT_NE(row(view, "Foo"), nullptr);
    latch->open();
    ASSERT_TRUE(settle(view));
}

TEST_F(MultiAppTabs, ARowCountsTheInstancesMadeFromItsApplicationInABluePill)
{
    const MultiAppApplication foo = app("Foo", "com.example.foo");
    const MultiAppApplication bar = app("Bar", "com.example.bar");
    const MultiAppApplication baz = app("Baz", "com.example.baz");
    // Gives each instance a folder of its own, named after its id. Only the paths are set here; no
    // folder is created.
    const auto instance = [this](const Uuid& application, const std::string& identifier) {
        MultiAppInstance made;
        made.id = Uuid::random();
        made.name = "Instance";
        made.originalApplicationID = application;
        made.originalBundleIdentifier = identifier;
        // Instances with the same original identifier also get the same instance identifier: two
        // of Foo's share com.example.foo.tessra.1. Both are still expected in the count of 3.
        made.instanceBundleIdentifier = identifier + ".tessra.1";
        const fs::path folder = homeFolder() / "Instances" / made.id.text();
        made.applicationPath = made.sourceApplicationPath = FileUrl{folder / "Copy.app", true};
        made.instanceDirectory = FileUrl{folder, true};
        made.dataPath = FileUrl{folder / "Data", true};
        made.configurationPath = FileUrl{folder / "Configuration", true};
        return made;
    };
    // Foo: one by its id, one by its identifier, one by both; Bar: one by its identifier.
    store().store().saveInstances({instance(foo.id, "com.example.other"), instance(Uuid::random(), "com.example.foo"),
                                   instance(foo.id, "com.example.foo"), instance(Uuid::random(), "com.example.bar")});
    MultiAppView& view = showWith({foo, bar, baz});
    const struct {
        const char* name;
        // No value means that the row has no pill at all, not a pill showing zero.
        std::optional<int> count;
    } cases[] = {{"Foo", 3}, {"Bar", 1}, {"Baz", std::nullopt}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        MultiAppLibraryRow* shown = row(view, item.name);
        ASSERT_NE(shown, nullptr);
        auto* count = shown->findChild<StatusPill*>(QStringLiteral("multiApp.instanceCount"));
        ASSERT_EQ(count != nullptr, item.count.has_value()) << "the pill only when instances count";
        if (count == nullptr)
            continue;
        EXPECT_EQ(count->label()->fullText(), MultiAppText::format("status.instanceCount", {*item.count}));
    }
}

// Runs the same failure over an empty and a listed library. In both, the error appears as a toast,
// and the widget that was shown before the scan is visible again or still.
TEST_F(MultiAppTabs, AFailedScanShowsItsErrorAndLeavesTheListAsItWas)
{
    const struct {
        const char* what;
        std::vector<MultiAppApplication> stored;
        const char* shown;
    } cases[] = {
        {"an empty library", {}, "multiApp.library.empty"},
        {"a listed library", {app("Foo", "com.example.foo")}, "multiApp.library.list"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        *scanFailure = "扫描目录不可读";
        MultiAppView& view = showWith(item.stored, {"applications.inspect"});
        // Clears earlier toasts, so the one read after the scan is the scan's own.
        view.toasts().dismiss();
        // For the empty library the page has already begun a scan on being shown, and that one is
        // still held at the latch; for the listed one this call starts it. Either way a scan is
        // running at the next line.
        view.startScan();
        ASSERT_TRUE(view.isScanning());
        scanLatch->open();
        ASSERT_TRUE(settle(view));
        ASSERT_TRUE(view.toasts().toast().has_value());
        EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::error);
        EXPECT_NE(toastText(view).find("扫描目录不可读"), std::string::npos) << toastText(view);
        EXPECT_EQ(view.applications().size(), item.stored.size());
        EXPECT_TRUE(view.findChild<QWidget*>(QString::fromLatin1(item.shown))->isVisible());
        EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("multiApp.library.busy"))->isVisible());
        // Changed only after settle, when no scan is reading the message any more. The next scan
        // then succeeds.
        scanFailure->clear();
        view.startScan();
        // Checked before events are handled again. The latch is already open, so the scan needs no
        // further release to settle.
        EXPECT_TRUE(view.isScanning()) << "a scan can be asked for again";
        ASSERT_TRUE(settle(view));
        EXPECT_EQ(view.toasts().toast()->style, TessraToast::Style::success);
        // The view was built on a plain pointer to the model, so the window goes before the model
        // is reset.
        destroyWindows();
        model.reset();
        QApplication::processEvents();
    }
}

// The button can be clicked whatever the grants are; they are checked on the click. With either
// one missing, no create request is made and a toast names the missing permission.
TEST_F(MultiAppTabs, CreateButtonsNeedBothGrants)
{
    const struct {
        std::vector<std::string> grants;
        bool opens;
    } cases[] = {
        {{}, false},
        {{"applications.inspect"}, false},
        {{"applications.modify-copy"}, false},
        {{"applications.inspect", "applications.modify-copy"}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.grants.size());
        // Takes down the page of the previous row; on the first row there is nothing to take down.
        destroyWindows();
        model.reset();
        MultiAppView& view = showWith({app("Foo", "com.example.foo")});
        // Clears whatever the plugin holds, so that it has exactly the grants of this row. They
        // change after the page is shown, so the click must go by the current grants, not by those
        // at the time of building.
        container().permissions().revokeAll(std::string(MultiAppPlugin::pluginID));
        if (!test.grants.empty())
            grant(test.grants);
        view.toasts().dismiss();
        MultiAppLibraryRow* foo = row(view, "Foo");
        ASSERT_NE(foo, nullptr);
        click(child<TessraGlassButton>(*foo, QStringLiteral("multiApp.createInstance")));
        ASSERT_EQ(view.createRequest().has_value(), test.opens);
        if (test.opens)
            EXPECT_EQ(view.createRequest()->application.name, "Foo");
        else
            EXPECT_EQ(toastText(view), plugin("error.permissionRequired"));
    }
}

TEST_F(MultiAppTabs, DiagnoseWithoutGrantsShowsTheReportAndASecondReplacesIt)
{
    MultiAppView& view = showWith({app("Foo", "com.example.foo"), app("No Engine", "com.example.none")});
    view.setSelectedTab(Tab::diagnosis);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("multiApp.diagnosis.empty")), nullptr);
    // Before any diagnosis the tab has only its empty state and offers no way back to the library.
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("multiApp.backToLibrary")), nullptr);
    view.setSelectedTab(Tab::library);

    MultiAppLibraryRow* foo = row(view, "Foo");
    ASSERT_NE(foo, nullptr);
    // Diagnosing needs no grant, unlike creating an instance. The tab changes while events are
    // handled, so the test waits for it and then for the work to settle.
    click(child<TessraGlassButton>(*foo, QStringLiteral("multiApp.diagnose")));
    ASSERT_TRUE(handleEventsUntil([&] { return view.selectedTab() == Tab::diagnosis; }));
    ASSERT_TRUE(settle(view));
    auto* report = view.findChild<QWidget*>(QStringLiteral("multiApp.diagnosis.report"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.title"), std::vector<std::string>{"Foo 1.0"});
    // The verdict follows the grade: b gives this text, and f gives the one expected for "No
    // Engine" at the end.
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.verdict"), std::vector<std::string>{"多开可用，部分数据可能共享"});
    EXPECT_TRUE(contains(pills(*report), MultiAppText::format("badge.risk", {"R7"}).toStdString()));
    EXPECT_TRUE(contains(pills(*report), MultiAppText::format("badge.recommended", {"应用克隆"}).toStdString()));
    // The preview's level of 9 has no name of its own, so the pill falls back to this label.
    EXPECT_TRUE(contains(pills(*report), "未知隔离等级"));
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.checkDetail"),
              (std::vector<std::string>{"valid，Team ID：Foo", "已启用"}));
    // Warnings and notes are each shown as one line with a middle dot and a space in front of the
    // record's text.
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.warning"),
              std::vector<std::string>{"\u00B7 应用启用了 App Sandbox，数据保存在系统容器中。"});
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.note"),
              std::vector<std::string>{"\u00B7 预览基于推荐引擎 应用克隆，实例尚未创建。"});
    EXPECT_EQ(texts(*report, "multiApp.diagnosis.status"), (std::vector<std::string>{"共享", "隔离"}));
    click(child<TessraGlassButton>(*report, QStringLiteral("multiApp.diagnosis.createInstance")));
    EXPECT_EQ(toastText(view), plugin("error.permissionRequired")) << "never disabled, still gated";
    view.toasts().dismiss();

    // Back to the library and a second diagnosis: the report is replaced whole.
    click(child<TessraGlassButton>(view, QStringLiteral("multiApp.backToLibrary")));
    ASSERT_EQ(view.selectedTab(), Tab::library);
    MultiAppLibraryRow* none = row(view, "No Engine");
    ASSERT_NE(none, nullptr);
    click(child<TessraGlassButton>(*none, QStringLiteral("multiApp.diagnose")));
    ASSERT_TRUE(handleEventsUntil([&] { return view.selectedTab() == Tab::diagnosis; }));
    // Waits for the new title, not just for a report, because the tab may still hold the report on
    // Foo, which has the same object name.
    ASSERT_TRUE(handleEventsUntil([&] {
        auto* shown = view.findChild<QWidget*>(QStringLiteral("multiApp.diagnosis.report"));
        return shown != nullptr && texts(*shown, "multiApp.diagnosis.title") == std::vector<std::string>{"No Engine 1.0"};
    }));
    // Looked up again, since the widget behind the earlier report pointer may be gone once the
    // report has been replaced.
    auto* second = view.findChild<QWidget*>(QStringLiteral("multiApp.diagnosis.report"));
    EXPECT_EQ(texts(*second, "multiApp.diagnosis.verdict"), std::vector<std::string>{"已确认存在严重兼容性问题，禁止自动执行"});
}

TEST_F(MultiAppTabs, ScreenshotsOfTheLibraryAndTheDiagnosis)
{
    MultiAppApplication sandboxed = app("Sandboxed", "com.example.sandboxed");
    sandboxed.isSandboxed = true;
    // A helper application inside the bundle, where the row test uses a framework.
    sandboxed.structure.helpers = {"Sandboxed Helper.app"};
    // The labels made from the records' values, which an English window shows in English.
    std::vector<QString> recordLabels{QStringLiteral("multiApp.engine")};
    // Each suffix completes an object name, so "level" becomes multiApp.diagnosis.level.
    for (const char* name : {"recommended", "level", "levelName", "verdict", "checkName", "checkDetail", "warning",
                             "category", "status", "note"})
        recordLabels.push_back(QStringLiteral("multiApp.diagnosis.") + QString::fromLatin1(name));
    // Builds the page anew for each language, so no label made under the previous one remains.
    inEachLanguage([&](const std::string& language) {
        destroyWindows();
        model.reset();
        MultiAppView& view = showWith({app("Foo", "com.example.foo"), sandboxed, app("No Engine", "com.example.none")},
                                      {"applications.inspect", "applications.modify-copy", "process.execute"});
        view.toasts().dismiss();
        // Keeps handling events for 300 ms, so that rows and their analysis results can appear
        // before texts are read and the window is captured.
        QTest::qWait(300);
        if (language == "en")
            EXPECT_EQ(chineseTexts(view, recordLabels), std::vector<std::string>{});
        saveScreenshot(*view.window(), "multiapp-library");
        // Calls the view directly instead of clicking a row. front() needs a list that isn't
        // empty, which the three stored applications provide.
        view.diagnose(view.applications().front());
        ASSERT_TRUE(handleEventsUntil([&] { return view.selectedTab() == Tab::diagnosis; }));
        QTest::qWait(300);
        if (language == "en") {
            // Makes sure that the report is really there; without it, the search for Chinese texts
            // could pass on a page that shows no diagnosis.
            EXPECT_NE(view.findChild<StatusPill*>(QStringLiteral("multiApp.diagnosis.level")), nullptr);
            EXPECT_EQ(chineseTexts(view, recordLabels), std::vector<std::string>{});
        }
        saveScreenshot(*view.window(), "multiapp-diagnosis");
    });
}

} // namespace
} // namespace tessra::test
