/*
 * Drives the application delegate through start-up, deep links, global shortcuts, Dock tile
 * replacement, window lifetime and switching the launcher plug-in off and on. The Dock is a fake
 * that counts calls, while the windows, the key grabs and the launcher process (an executable
 * copied into a temporary bundle) are real. The launcher reports through lines in an events file,
 * which the fixture's helpers poll while Qt events run. Settings, the pending link and the
 * installed main queue belong to the whole process, so the fixture resets them around each test.
 * Saved settings have to be in place before the delegate starts, and links may be opened before or
 * after that.
 */
#include "Tessra/Shell/AppDelegate.h"

#include "InterfaceKit/TessraUICore/TessraStyle.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Shell/RunningApplications.h"
#include "Tessra/Shell/AboutDialog.h"
#include "Tessra/Shell/DockIntegration.h"
#include "Tessra/Shell/LauncherControl.h"
#include "Tessra/Shell/MainWindow.h"
#include "Tessra/Shell/PendingDeepLink.h"
#include "Tessra/Shell/StatusItem.h"
#include "Tessra/Pages/Account/AccountPage.h"
#include "Tessra/Pages/Market/MarketPage.h"
#include "Tessra/Pages/Tool/ToolPage.h"
#include "Tessra/Window/DetailView.h"
#include "Tessra/Window/RootView.h"
#include "Tessra/Window/SidebarRow.h"
#include "Tessra/Window/SidebarView.h"
#include "Tessra/Shortcut/HotKeyManager.h"
#include "TessraBuiltins/Catalog/LauncherPlugin.h"
#include "TessraCore/Foundation/L10n.h"
#include "TessraCore/Foundation/NotificationCenter.h"
#include "TessraCore/Foundation/TessraBuildInfo.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "tests/Support/BundleFixture.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TemporaryDirectory.h"
#include "tests/Support/X11Keyboard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTest>

#include <X11/keysym.h>

#include <csignal>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessra::test {
namespace {

namespace fs = std::filesystem;

// The detail expected on a launcher's "url" line for one toggle. A launcher that is started by the
// toggle gets the same text on its "start" line.
constexpr auto kToggleURL = "tessra-launcher://toggle";

// gtest owns the environment.
[[maybe_unused]] const auto* const keyboardEnvironment = testing::AddGlobalTestEnvironment(new KeyboardTestEnvironment);

/// Notes whether the widget it watches has had a paint event.
class PaintWatcher final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Sticky: later events of other types do not set it back, so a test can look long after
        // the paint happened.
        painted = painted || event->type() == QEvent::Paint;
        // False lets the event go on to the widget; true would keep the window from painting at
        // all.
        return false;
    }
};

/// The Dock as the tests set it up: whether the helper's tile is in it, and whether
/// swapping the tiles works.
class FakeDock final : public DockIntegration {
public:
    // The count goes up before the hook runs, and the hook runs inside the delegate's call, so a
    // test can look at the delegate at that very moment.
    void refreshHelperIfNeeded() override
    {
        ++refreshes;
        // Tests that set no hook leave the function empty, and calling an empty std::function
        // throws.
        if (onRefresh)
            onRefresh();
    }
    [[nodiscard]] bool isReplaced() const override { return replaced; }
    void replaceLaunchpadTile() override
    {
        // Counted before the throw, so a refused swap still shows as an attempt while `replaced`
        // keeps its old value.
        ++replacements;
        if (failsToSwap)
            throw std::runtime_error("the Dock refused");
        replaced = true;
    }
    void restoreLaunchpadTile() override
    {
        // As with replacing, a refused attempt is counted but leaves the tile as it was.
        ++restorations;
        if (failsToSwap)
            throw std::runtime_error("the Dock refused");
        replaced = false;
    }

    // Lives as long as the fixture, not the delegate: a test that starts several delegates sets it
    // back itself.
    bool replaced = false;
    bool failsToSwap = false;
    int refreshes = 0;
    std::function<void()> onRefresh;
    int replacements = 0;
    int restorations = 0;
};

/// The delegate over a bundle holding the fake launcher, on a bus and a data root of the
/// test's own, with the Qt main queue.
class AppDelegateTest : public testing::Test {
protected:
    // Members are built from top to bottom, and the later ones use the earlier: the paths come
    // from the folder, the launcher control later gets the bus connection. They go away in
    // reverse, after the destructor's body has dropped the delegate.
    PrivateSessionBus bus;
    TemporaryDirectory folder;
    // The same directory setLauncherPluginEnabled() opens, so a record written there is one the
    // delegate finds.
    ScopedEnvironmentVariable dataRoot {"TESSRA_HOME", (folder / "data").string()};
    // The window's model finds no server there: its market stays empty, at once.
    ScopedEnvironmentVariable apiBase {"TESSRA_API_BASE", "http://127.0.0.1:9"};
    fs::path tessra = folder / "Tessra.app";
    // The events file is read from the directory that holds this bundle.
    fs::path launcher = tessra / "Contents/Helpers/TessraLauncher.app";
    // Unique per test process, so launchers of tests running beside this one are not ours.
    std::string identifier = "cn.tessra.test.launcher." + std::to_string(::getpid());
    // Declared before `previousQueue`, whose initializer installs it.
    std::shared_ptr<QtMainQueue> queue = std::make_shared<QtMainQueue>();
    // Installing returns the queue that was in place; it is kept so that the destructor can put it
    // back for the tests that follow.
    std::shared_ptr<MainQueue> previousQueue = MainQueue::install(queue);
    FakeDock dock;
    // The delegate works on this very manager, which lets tests ask it what is registered. It
    // therefore has to outlive the delegate.
    std::unique_ptr<HotKeyManager> hotKeys;
    std::shared_ptr<LauncherControl> launcherControl;
    std::unique_ptr<AppDelegate> delegate;
    // Empty until focusKeyWindow() is called. expectToggles() and expectReachesWindow() use it
    // without a check, so that call comes first.
    std::unique_ptr<KeyRecordingWindow> keyWindow;

    AppDelegateTest()
    {
        // A shortcut, tile preference or window frame left by an earlier test would change what
        // start-up does.
        QSettings().clear();
        // Taking removes the pending id, which is kept outside the delegate; a link from an
        // earlier test would otherwise show up in this one. The id itself is of no interest.
        static_cast<void>(PendingDeepLink::take());
        writeInfoPlist(tessra, {{"CFBundleExecutable", "Tessra"}, {"CFBundleIdentifier", "cn.tessra.test.main"}});
        // The identifier is the one given to the launcher control and searched for by the
        // destructor, so all three mean the same processes.
        writeInfoPlist(launcher, {{"CFBundleExecutable", "TessraLauncher"}, {"CFBundleIdentifier", identifier}});
        // The file name has to match CFBundleExecutable above.
        const auto executable = launcher / "Contents/MacOS/TessraLauncher";
        copyExecutable(TESSRA_FAKE_LAUNCHER, executable);
        // Written well before any launcher starts: no instance looks stale.
        fs::last_write_time(executable, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    ~AppDelegateTest() override
    {
        // The delegate goes before the hot keys it refers to.
        delegate.reset();
        hotKeys.reset();
        // Launchers are processes of their own and may still run once the delegate is gone. They
        // are killed here, before the temporary folder they were started from is removed with the
        // members.
        for (const auto& running : RunningApplications::withBundleIdentifier(identifier))
            ::kill(running.processIdentifier, SIGKILL);
        MainQueue::install(previousQueue);
        QSettings().clear();
    }

    /// A delegate, before start-up, over the saved shortcut `saved` (none: nothing saved).
    AppDelegate& makeDelegate(std::optional<QString> saved = std::nullopt)
    {
        // Written before the manager and the delegate exist, so start-up finds it whichever of
        // them reads it.
        if (saved)
            QSettings().setValue("TessraLauncherHotKey", *saved);
        // Assigning destroys an earlier manager, to which an earlier delegate would still refer.
        // Tests that come here more than once reset the delegate first, then the manager.
        hotKeys = std::make_unique<HotKeyManager>();
        // Shared with the delegate, so a test can question the same control, for instance about a
        // pending launch.
        launcherControl = std::make_shared<LauncherControl>(LauncherControl::Configuration {tessra, identifier},
                                                            DistributedNotificationCenter(bus.connection()));
        delegate = std::make_unique<AppDelegate>(AppDelegate::Services {*hotKeys, launcherControl, dock});
        return *delegate;
    }

    // The reference is good until the delegate is reset or another one is made. Start-up has run
    // when this returns, but what waits for the event loop, such as the warm launcher, has not
    // happened yet.
    AppDelegate& startDelegate(std::optional<QString> saved = std::nullopt)
    {
        auto& started = makeDelegate(std::move(saved));
        started.applicationDidFinishLaunching();
        return started;
    }

    /// Records the launcher plug-in as enabled or disabled; the registry announces it.
    void setLauncherPluginEnabled(bool enabled) const
    {
        // A registry of its own over the shared data root, so the delegate learns of the change as
        // it would from anyone else's. Called before start-up, it leaves a record that the
        // delegate then starts with.
        PluginRegistry registry(PluginPaths(folder / "data"));
        PluginInstallation record;
        record.manifest = LauncherPlugin::manifest();
        record.source = PluginSource::builtin();
        record.enabled = enabled;
        record.activeVersion = record.manifest.version;
        registry.upsert(record, true);
    }

    /// The details of the fake launchers' lines of `kind` ("start", "url", "ready", "quit").
    [[nodiscard]] std::vector<std::string> launcherEvents(const std::string& kind) const
    {
        // The whole file is read again on each call, so the result covers everything since the
        // test began, from all launchers, in the order written.
        std::vector<std::string> details;
        // Before a launcher has written anything the file may not exist; the stream then fails,
        // the loop does not run and the result is empty.
        std::ifstream in(launcher.parent_path() / "TessraLauncher.events");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string seen;
            pid_t pid = 0;
            std::string detail;
            words >> seen >> pid;
            // Takes the rest of the line, spaces included. A line with no detail still counts, as
            // an empty string.
            std::getline(words >> std::ws, detail);
            if (seen == kind)
                details.push_back(detail);
        }
        return details;
    }

    // At least `count`, so this alone does not rule out extra lines; tests that need an exact
    // number compare launcherEvents() afterwards.
    [[nodiscard]] bool launcherEventually(const std::string& kind, std::size_t count) const
    {
        return eventuallyWithEvents([&] { return launcherEvents(kind).size() >= count; });
    }

    // Includes the toggle a launcher was started with, since that one gets a "url" line as well.
    [[nodiscard]] std::size_t toggles() const { return launcherEvents("url").size(); }

    /// A warm launcher started at start-up, listening.
    void expectWarmLauncher() const
    {
        // Waiting for "ready" and not just "start" matters to callers that toggle next: the toggle
        // then meets a listening launcher instead of starting one with the URL. A failed assertion
        // leaves this helper only, not the calling test.
        ASSERT_TRUE(launcherEventually("ready", 1));
        // Comparing the whole list also shows that there was a single start.
        EXPECT_EQ(launcherEvents("start"), std::vector<std::string> {"--warm"});
    }

    /// Whether the main window took the link to `pluginID`: its model shows the market and,
    /// the market offering nothing, says it found no such plug-in.
    [[nodiscard]] static bool windowTookLinkTo(MainWindow& window, const std::string& pluginID)
    {
        // Built from the same localized format as the toast, so the check does not depend on the
        // language in use.
        const QString named = QString::fromStdString(L10n::format("app.deepLink.notFound", {pluginID}));
        return eventuallyWithEvents([&] {
            // The model can still be missing just after the window is shown. That, another page or
            // no toast yet all count as "not yet", and polling goes on.
            TessraAppModel* model = window.rootView().model();
            if (model == nullptr || model->selection().page != TessraAppModel::Selection::Page::market)
                return false;
            const std::optional<TessraToast>& toast = model->toasts().toast();
            return toast && toast->text == named;
        });
    }

    /// A focused window of the test's own, in front of the main window.
    KeyRecordingWindow& focusKeyWindow()
    {
        keyWindow = std::make_unique<KeyRecordingWindow>();
        // Throws because gtest's fatal assertions work only in functions returning void; gtest
        // reports the exception as a failure of the test.
        if (!keyWindow->showFocused())
            throw std::runtime_error("the key window got no focus");
        return *keyWindow;
    }

    /// Types `keys` and checks that they toggled the launcher once and reached no window.
    void expectToggles(const std::string& keys)
    {
        SCOPED_TRACE("typing " + keys);
        // Counting from here lets a test call this repeatedly: with one toggle already on record,
        // the wait is for the second.
        const auto before = toggles();
        typeKeys(keys);
        ASSERT_TRUE(eventuallyWithEvents([&] { return toggles() == before + 1; }));
        EXPECT_EQ(launcherEvents("url").back(), kToggleURL);
        // The marker is typed after the keys, so once it has arrived the keys would have arrived
        // too. Without it, the checks below could pass merely by looking too early.
        ASSERT_TRUE(keyWindow->typeMarker());
        EXPECT_FALSE(keyWindow->receivedAny(Qt::Key_F4));
        EXPECT_FALSE(keyWindow->receivedAny(Qt::Key_Space));
        // Otherwise this round's marker and keys would still be in the list when a later check
        // reads it.
        keyWindow->keys.clear();
    }

    // Looks at the window's side alone. Where it matters that the launcher was left alone, the
    // caller compares its events.
    void expectReachesWindow(const std::string& keys, int qtKey, Qt::KeyboardModifiers modifiers)
    {
        SCOPED_TRACE("typing " + keys);
        typeKeys(keys);
        EXPECT_TRUE(eventuallyWithEvents([&] { return keyWindow->received(qtKey, modifiers, true); }));
        // Lets the remaining events of the typed keys come in before the list is cleared, so none
        // of them turns up in the next check.
        ASSERT_TRUE(keyWindow->typeMarker());
        keyWindow->keys.clear();
    }
};

TEST_F(AppDelegateTest, StartUpShowsTheWindowAddsTheStatusItemAndStartsTheLauncherWarm)
{
    auto& started = startDelegate();
    ASSERT_NE(started.statusItem(), nullptr);
    ASSERT_NE(started.mainWindow(), nullptr);
    EXPECT_TRUE(started.mainWindow()->isVisible());
    EXPECT_EQ(started.mainWindow()->windowTitle(), "Tessra");
    EXPECT_EQ(started.launcherActive(), std::optional<bool>(true));
    EXPECT_EQ(dock.refreshes, 1);
    EXPECT_TRUE(hotKeys->hasHotKey());
    expectWarmLauncher();
    // A warm start brings the launcher up without toggling it.
    EXPECT_EQ(toggles(), 0U);

    // The status menu: show, a separator, quit; no settings anywhere.
    const auto actions = started.statusItem()->menu().actions();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(actions.size(), 3);
    // The test sets no LANGUAGE of its own, so it relies on the run's language giving the Chinese
    // titles.
    EXPECT_EQ(actions[0]->text().toStdString(), "显示 Tessra");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text().toStdString(), "退出 Tessra");
    // Menus and actions are looked up by object name, so those names are part of what the window
    // has to keep.
    const auto windowMenu = started.mainWindow()->findChild<QMenu*>("applicationMenu");
    ASSERT_NE(windowMenu, nullptr);
    QStringList titles;
    for (const QAction* action : windowMenu->actions())
        titles << action->text();
    // The empty string in the middle is the separator, which has no text.
    EXPECT_EQ(titles, QStringList({"关于 Tessra", "", "退出 Tessra"}));
    const auto* quit = started.mainWindow()->findChild<QAction*>("quitAction");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(QKeySequence::Quit));
}

TEST_F(AppDelegateTest, TheAppletIsRefreshedOnlyOnceTheWindowIsShown)
{
    // Starts empty so that a hook that never ran differs from one that ran while the window was
    // hidden.
    std::optional<bool> windowShown;
    // The hook can go through the fixture's `delegate` because makeDelegate() has stored it before
    // start-up begins.
    dock.onRefresh = [&] {
        const MainWindow* window = delegate->mainWindow();
        windowShown = window != nullptr && window->isVisible();
    };
    startDelegate();
    EXPECT_EQ(dock.refreshes, 1);
    EXPECT_EQ(windowShown, std::optional<bool>(true));
}

TEST_F(AppDelegateTest, TheWarmLauncherIsLookedForAndStartedOnlyOnceTheWindowHasPainted)
{
    auto& started = startDelegate();
    // The test has not run the event loop since start-up, so the window has had no chance to
    // paint.
    EXPECT_FALSE(launcherControl->isLaunchPending()) << "a start was requested before the window painted";
    PaintWatcher paints;
    // Installed before events run again, so the first paint cannot be missed.
    started.mainWindow()->installEventFilter(&paints);
    // Runs events until the launcher is ready; by then the paint has to have been seen.
    expectWarmLauncher();
    EXPECT_TRUE(paints.painted);
    started.mainWindow()->removeEventFilter(&paints);
}

TEST_F(AppDelegateTest, QuitClosesTheOpenSheetsFirst)
{
    auto& started = startDelegate();
    MainWindow* window = started.mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(eventuallyWithEvents([&] { return window->rootView().model() != nullptr; }));
    // Owned by the root view and not deleted on closing, so its state can still be read after the
    // quit action.
    auto* sheet = new QDialog(&window->rootView());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    ASSERT_TRUE(eventuallyWithEvents([&] { return sheet->isVisible(); }));
    // The checks follow with no events run in between: the sheet has to be closed within the
    // trigger itself.
    window->quitAction()->trigger();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
}

TEST_F(AppDelegateTest, TheSavedShortcutTogglesTheLauncher)
{
    startDelegate(QString("controlOptionL"));
    // The launcher has to be listening first; a toggle without one would start it with the URL and
    // spoil the count of starts.
    expectWarmLauncher();
    focusKeyWindow();
    expectToggles("ctrl+alt+l");
    // A second time, since the key has to stay registered after its first use.
    expectToggles("ctrl+alt+l");
    EXPECT_EQ(launcherEvents("start").size(), 1U) << "the toggles went to the running launcher";
}

TEST_F(AppDelegateTest, AShortcutHeldByAnotherProgramFallsBackInTheOrderGiven)
{
    // `held` lists the keys another X client grabs before start-up, `expected` the shortcut the
    // manager should end on, and `typed` the same shortcut as the keyboard helper spells it.
    struct Case {
        std::string name;
        QString saved;
        std::vector<std::pair<xcb_keysym_t, std::uint16_t>> held;
        HotKeyManager::Shortcut expected;
        std::string typed;
    };
    // X knows modifiers by number: in the usual mapping Mod1 is Alt and Mod4 is Super.
    constexpr std::uint16_t alt = XCB_MOD_MASK_1;
    constexpr std::uint16_t super = XCB_MOD_MASK_4;
    constexpr std::uint16_t control = XCB_MOD_MASK_CONTROL;
    // Together the cases pin the order of the fallbacks. With ctrl+space taken, super+alt+space is
    // next. With super+alt+space saved but taken, ctrl+alt+l is tried, found taken too, and
    // alt+space wins.
    const Case cases[] = {
        {"ctrl+space held", "controlSpace", {{XK_space, control}}, HotKeyManager::Shortcut::optionCommandSpace, "super+alt+space"},
        {"the saved one and the first fallback held", "optionCommandSpace",
         {{XK_space, alt | super}, {XK_l, control | alt}}, HotKeyManager::Shortcut::optionSpace, "alt+space"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Has to grab before the delegate starts, as X refuses a second client the same key. Made
        // anew in each pass, so its grabs end with the pass.
        OtherXClient other;
        for (const auto& [keysym, mask] : item.held)
            ASSERT_TRUE(other.grab(keysym, mask));
        startDelegate(item.saved);
        EXPECT_EQ(hotKeys->current(), item.expected);
        // The fallback is written back over the saved choice, so the settings name the shortcut
        // that really works.
        EXPECT_EQ(QSettings().value("TessraLauncherHotKey").toString().toStdString(), rawValue(item.expected));
        focusKeyWindow();
        expectToggles(item.typed);
        // The fixture lasts through all passes, so each one takes down its delegate, then the
        // manager, then the settings, for the next to start as the first did.
        delegate.reset();
        hotKeys.reset();
        QSettings().clear();
    }
}

TEST_F(AppDelegateTest, F4TogglesWhileItIsTheShortcutOrTheTileIsReplaced)
{
    struct Case {
        std::string name;
        QString saved;
        bool tilePreferred;
    };
    // The two ways to F4: it is the saved shortcut, or the tile is replaced while the saved
    // shortcut is something else.
    const Case cases[] = {
        {"F4 saved", "f4", false},
        {"tile replaced at start-up, a key combination saved", "controlOptionL", true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Written before the delegate starts, because the preference is applied during start-up.
        QSettings().setValue(AppDelegate::kDockReplacementPreferredKey, item.tilePreferred);
        startDelegate(item.saved);
        EXPECT_EQ(dock.replaced, item.tilePreferred);
        EXPECT_TRUE(hotKeys->hasF4Interceptor());
        focusKeyWindow();
        expectToggles("F4");
        // Shift does not matter to the interceptor, while ctrl, alt and super below make it let
        // the key through to the focused window.
        expectToggles("shift+F4");
        expectReachesWindow("ctrl+F4", Qt::Key_F4, Qt::ControlModifier);
        expectReachesWindow("alt+F4", Qt::Key_F4, Qt::AltModifier);
        expectReachesWindow("super+F4", Qt::Key_F4, Qt::MetaModifier);

        // The release of a swallowed press is swallowed too.
        const auto before = toggles();
        // Press and release are sent apart, so that the release comes alone, after the toggle has
        // been seen. A window receiving just the release would get half a key stroke.
        xdotool({"keydown", "F4"});
        ASSERT_TRUE(eventuallyWithEvents([&] { return toggles() == before + 1; }));
        xdotool({"keyup", "F4"});
        ASSERT_TRUE(keyWindow->typeMarker());
        EXPECT_FALSE(keyWindow->receivedAny(Qt::Key_F4));
        EXPECT_EQ(toggles(), before + 1);

        delegate.reset();
        hotKeys.reset();
        // The fake Dock outlives the delegate, and each case checks `replaced` against its own
        // preference.
        dock.replaced = false;
        QSettings().clear();
    }
}

TEST_F(AppDelegateTest, ATileThatCannotBeReplacedLeavesTheKeyTapToTheShortcut)
{
    QSettings().setValue(AppDelegate::kDockReplacementPreferredKey, true);
    dock.failsToSwap = true;
    startDelegate(QString("controlOptionL"));
    // One attempt was made and refused. The exception must not leave start-up, nor may the manager
    // be told that the tile is replaced, since that alone would turn on the F4 interceptor.
    EXPECT_EQ(dock.replacements, 1);
    EXPECT_FALSE(hotKeys->dockReplacementActive());
    EXPECT_FALSE(hotKeys->hasF4Interceptor());
    // The saved combination is registered all the same; a refused tile does not cost the user the
    // shortcut.
    EXPECT_TRUE(hotKeys->hasHotKey());
}

TEST_F(AppDelegateTest, TheStartedWindowShowsTheSidebarAndEachRowOpensItsPage)
{
    for (const std::string language : {"zh_CN", "en"}) {
        SCOPED_TRACE(language);
        // Set before the window is built and restored when the pass ends, after the delegate has
        // been reset.
        const ScopedEnvironmentVariable preferred("LANGUAGE", language);
        MainWindow& window = *startDelegate().mainWindow();
        RootView& root = window.rootView();
        EXPECT_EQ(window.centralWidget(), &root);
        ASSERT_TRUE(eventuallyWithEvents([&] { return root.sidebar() != nullptr && root.sidebar()->isVisible(); }));
        ASSERT_FALSE(root.sidebar()->toolRows().empty()) << "the built-in tools have rows";

        const auto click = [&](SidebarRow* row) {
            // Leaves just the lambda: a missing row is reported here instead of being clicked
            // through a null pointer.
            ASSERT_NE(row, nullptr);
            QTest::mouseClick(row, Qt::LeftButton);
        };
        const auto sidebarRow = [&](const char* name) {
            return root.sidebar()->findChild<SidebarRow*>(QStringLiteral("sidebarRow.") + QLatin1String(name));
        };
        click(sidebarRow("market"));
        // The cast gives null both for no page and for a page of another type, so either one
        // fails.
        EXPECT_NE(qobject_cast<MarketPage*>(root.detail()->page()), nullptr);
        click(sidebarRow("account"));
        EXPECT_NE(qobject_cast<AccountPage*>(root.detail()->page()), nullptr);
        // The first tool row exists, as the fatal check above made sure.
        click(root.sidebar()->toolRows().front());
        EXPECT_NE(qobject_cast<ToolPage*>(root.detail()->page()), nullptr);

        const QString screenshots = QStringLiteral(TESSRA_BUILD_DIR "/screenshots");
        // Saving a picture does not create missing directories.
        QDir().mkpath(screenshots);
        // Keeps events running for 300 ms, so that pending layout and painting are done before the
        // window is grabbed.
        QTest::qWait(300);
        EXPECT_TRUE(window.grab().save(screenshots + QStringLiteral("/program-window-%1.png").arg(QString::fromStdString(language))));

        // `window` and `root` refer into the delegate's window and must not be used from here on.
        delegate.reset();
        hotKeys.reset();
        QSettings().clear();
    }
}

TEST_F(AppDelegateTest, APluginLinkBeforeStartUpReachesTheWindowOnceItIsShown)
{
    auto& early = makeDelegate();
    int posts = 0;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        std::string(PendingDeepLink::kNotification), [&](const Notification&) { ++posts; });
    // The links name two plug-ins in the two accepted forms. The later one replaces the earlier,
    // leaving "cn.example.tool" from the market link's query.
    early.openURLs({"tessra://plugin/cn.example.first", "tessra://market?plugin=cn.example.tool"});
    EXPECT_EQ(early.mainWindow(), nullptr) << "nothing is shown before start-up";
    EXPECT_EQ(PendingDeepLink::pluginID(), std::optional<std::string>("cn.example.tool"));

    early.applicationDidFinishLaunching();
    ASSERT_NE(early.mainWindow(), nullptr);
    EXPECT_TRUE(early.mainWindow()->isVisible());
    EXPECT_TRUE(windowTookLinkTo(*early.mainWindow(), "cn.example.tool"));
    EXPECT_EQ(PendingDeepLink::pluginID(), std::nullopt);
    // Whichever comes first, the queued post or the window's start-up task, takes the id:
    // there is one post at most and nothing is left pending.
    QCoreApplication::processEvents();
    EXPECT_LE(posts, 1);
    EXPECT_EQ(PendingDeepLink::pluginID(), std::nullopt);
}

TEST_F(AppDelegateTest, APluginLinkAfterStartUpShowsTheWindowAndPostsFromTheMainQueue)
{
    auto& started = startDelegate();
    MainWindow* window = started.mainWindow();
    ASSERT_NE(window, nullptr);
    // Closing merely hides the window; the delegate keeps it, so the pointer stays good.
    window->close();
    ASSERT_FALSE(window->isVisible());

    int posts = 0;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        std::string(PendingDeepLink::kNotification), [&](const Notification&) { ++posts; });
    // The plug-in is the first segment of the path; "/page" after it is ignored.
    started.openURLs({"tessra://plugin/cn.example.tool/page"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(started.mainWindow(), window);
    // Showing the window happens within openURLs(), but the post is queued, so the count stays 0
    // until events run.
    EXPECT_EQ(posts, 0) << "the post waits for the main queue";
    ASSERT_TRUE(eventuallyWithEvents([&] { return posts == 1; }));
    EXPECT_TRUE(windowTookLinkTo(*window, "cn.example.tool"));
    EXPECT_EQ(PendingDeepLink::pluginID(), std::nullopt);
}

TEST_F(AppDelegateTest, ALauncherLinkAtStartUpTogglesTheLauncherInsteadOfShowingTheWindow)
{
    auto& early = makeDelegate();
    early.openURLs({"tessra://launcher"});
    early.applicationDidFinishLaunching();
    EXPECT_NE(early.statusItem(), nullptr);
    // A launcher link takes the place of the window at start-up, though the status item is there
    // so that the application can still be reached.
    EXPECT_EQ(early.mainWindow(), nullptr);
    // Nothing runs yet, so the toggle starts the launcher with the URL; no warm start.
    ASSERT_TRUE(launcherEventually("url", 1));
    EXPECT_EQ(launcherEvents("start"), std::vector<std::string> {kToggleURL});
}

TEST_F(AppDelegateTest, BothKindsOfLinkToggleTheLauncherAndShowTheLastPlugin)
{
    auto& started = startDelegate();
    expectWarmLauncher();
    // Hidden first, so that finding it visible below can be put down to the links.
    started.mainWindow()->close();
    // The launcher link sits between the two plug-in links: it gives one toggle whatever its
    // place, and of the plug-ins the last one counts.
    started.openURLs({"tessra://plugin/cn.example.first", "tessra://launcher", "tessra://plugin/cn.example.last"});
    ASSERT_TRUE(launcherEventually("url", 1));
    EXPECT_EQ(launcherEvents("url"), std::vector<std::string> {kToggleURL});
    EXPECT_TRUE(started.mainWindow()->isVisible());
    EXPECT_TRUE(windowTookLinkTo(*started.mainWindow(), "cn.example.last"));
}

TEST_F(AppDelegateTest, LinksThatNameNothingChangeNothing)
{
    auto& started = startDelegate();
    expectWarmLauncher();
    started.mainWindow()->close();
    int posts = 0;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        std::string(PendingDeepLink::kNotification), [&](const Notification&) { ++posts; });
    // These differ from accepted links in scheme, in the case of the host, or in having an empty
    // id or no id. The launcher's own toggle URL is not one the application answers either.
    started.openURLs({"not a url", "https://plugin/cn.example.tool", "tessra://Plugin/cn.example.tool", "tessra://plugin/",
                      "tessra://market", "tessra://market?plugin=", "tessra://elsewhere/x", "tessra://Launcher",
                      "tessra-launcher://toggle"});
    QCoreApplication::processEvents();
    EXPECT_FALSE(started.mainWindow()->isVisible());
    EXPECT_EQ(PendingDeepLink::pluginID(), std::nullopt);
    EXPECT_EQ(posts, 0);
    // Anything toggled would be delivered before this show request's toggle.
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kShowRequestedNotification));
    ASSERT_TRUE(launcherEventually("url", 1));
    QCoreApplication::processEvents();
    // Exactly one: the show request's own. A link wrongly taken as a toggle would have made it
    // two.
    EXPECT_EQ(launcherEvents("url").size(), 1U);
}

TEST_F(AppDelegateTest, ClosingTheWindowHidesItAndAReopenShowsTheSameWindowAtItsSize)
{
    auto& started = startDelegate();
    MainWindow* window = started.mainWindow();
    ASSERT_NE(window, nullptr);
    // The root view's minimum covers the central area alone, so the menu bar's height comes on
    // top.
    EXPECT_EQ(window->minimumSize(), RootView::kMinimumSize + QSize(0, window->menuBar()->sizeHint().height()));
    window->resize(1300, 820);
    // Under X11 the window manager has a say in the size, which may therefore settle only after
    // some events.
    ASSERT_TRUE(eventuallyWithEvents([&] { return window->size() == QSize(1300, 820); }));
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The same object is kept while hidden, which is what lets the reopen below bring back its
    // size.
    EXPECT_EQ(started.mainWindow(), window);

    started.applicationShouldHandleReopen();
    EXPECT_EQ(started.mainWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(1300, 820));

    window->close();
    // The first entry of the status menu is the one that shows the window.
    started.statusItem()->menu().actions().front()->trigger();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppDelegateTest, TheWindowFrameIsKeptInTheSettingsAndComesBackAsItWas)
{
    QPoint left;
    {
        // Scoped so that this window is closed and destroyed before the second one reads the saved
        // frame.
        MainWindow window;
        EXPECT_EQ(window.size(), QSize(MainWindow::kWidth, MainWindow::kHeight));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centres are whole pixels, so halving an odd size can put each axis off by one: 1 + 1
        // gives the 2 allowed.
        EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2) << "centred the first time";
        window.show();
        window.resize(1250, 780);
        ASSERT_TRUE(eventuallyWithEvents([&] { return window.size() == QSize(1250, 780); }));
        // Read while the window is still shown, as this is the place the saved frame has to bring
        // back.
        left = window.pos();
        window.close();
    }
    EXPECT_FALSE(QSettings().value(MainWindow::kFrameAutosaveName).toByteArray().isEmpty());
    MainWindow again;
    EXPECT_EQ(again.size(), QSize(1250, 780));
    EXPECT_EQ(again.pos(), left) << "where the user left it, not centred again";
}

TEST_F(AppDelegateTest, DisablingTheLauncherPluginEndsTheShortcutTheTileAndTheLauncher)
{
    QSettings().setValue(AppDelegate::kDockReplacementPreferredKey, true);
    auto& started = startDelegate(QString("controlOptionL"));
    expectWarmLauncher();
    ASSERT_TRUE(hotKeys->hasHotKey());
    ASSERT_TRUE(dock.replaced);
    ASSERT_TRUE(hotKeys->hasF4Interceptor());

    setLauncherPluginEnabled(false);
    // The delegate reacts while the record is being stored: this and the checks down to the tile
    // run no events first.
    EXPECT_EQ(started.launcherActive(), std::optional<bool>(false));
    EXPECT_FALSE(hotKeys->hasHotKey());
    EXPECT_FALSE(hotKeys->hasF4Interceptor());
    EXPECT_FALSE(dock.replaced);
    EXPECT_EQ(dock.restorations, 1);
    EXPECT_TRUE(launcherEventually("quit", 1));
    // Polled separately because the launcher writes its "quit" line while it is still running.
    EXPECT_TRUE(eventually([&] { return RunningApplications::withBundleIdentifier(identifier).empty(); }));
    EXPECT_EQ(hotKeys->current(), HotKeyManager::Shortcut::controlOptionL) << "the choice is kept";

    // While it is off, the shortcut, a launcher link and a show request do nothing.
    focusKeyWindow();
    // The combination now arrives at the focused window, which shows that the grab was really
    // released.
    expectReachesWindow("ctrl+alt+l", Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    started.openURLs({"tessra://launcher"});
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kShowRequestedNotification));
    QCoreApplication::processEvents();

    // A change that leaves the plug-in disabled does nothing.
    setLauncherPluginEnabled(false);
    EXPECT_EQ(dock.restorations, 1);

    setLauncherPluginEnabled(true);
    EXPECT_EQ(started.launcherActive(), std::optional<bool>(true));
    EXPECT_TRUE(hotKeys->hasHotKey());
    EXPECT_TRUE(dock.replaced);
    // One replacement at start-up and one now.
    EXPECT_EQ(dock.replacements, 2);
    EXPECT_TRUE(hotKeys->hasF4Interceptor());
    ASSERT_TRUE(launcherEventually("start", 2));
    EXPECT_EQ(launcherEvents("start").back(), "--warm");
    // The link and the show request made while the plug-in was off were dropped, not kept for
    // later.
    EXPECT_TRUE(launcherEvents("url").empty());
    expectToggles("ctrl+alt+l");

    // A change that leaves it enabled does not set the launcher up again.
    setLauncherPluginEnabled(true);
    EXPECT_EQ(dock.replacements, 2);
    // Still the start at start-up and the one on enabling; the toggle just before went to the
    // running launcher.
    EXPECT_EQ(launcherEvents("start").size(), 2U);
}

TEST_F(AppDelegateTest, ADisabledLauncherPluginAtStartUpRegistersNothingAndStartsNoLauncher)
{
    // Recorded before the delegate exists, so it starts up with the plug-in already off.
    setLauncherPluginEnabled(false);
    QSettings().setValue(AppDelegate::kDockReplacementPreferredKey, true);
    // F4 is saved and the tile preferred, so with the plug-in enabled either would be reason
    // enough for the interceptor checked below.
    auto& started = startDelegate(QString("f4"));
    EXPECT_EQ(started.launcherActive(), std::optional<bool>(false));
    EXPECT_FALSE(hotKeys->hasHotKey());
    EXPECT_FALSE(hotKeys->hasF4Interceptor());
    EXPECT_EQ(dock.replacements, 0);
    EXPECT_TRUE(started.mainWindow()->isVisible());
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kShowRequestedNotification));
    QCoreApplication::processEvents();
    EXPECT_TRUE(launcherEvents("start").empty());
}

TEST_F(AppDelegateTest, AShowRequestTogglesTheLauncher)
{
    startDelegate();
    expectWarmLauncher();
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kShowRequestedNotification));
    NotificationCenter::defaultCenter().post(std::string(LauncherControl::kShowRequestedNotification));
    ASSERT_TRUE(launcherEventually("url", 2));
    // Two requests give two toggles; they are not merged into one.
    EXPECT_EQ(launcherEvents("url"), (std::vector<std::string> {kToggleURL, kToggleURL}));
}

TEST_F(AppDelegateTest, TheWindowAndItsAboutPanelSpeakTheUsersLanguage)
{
    // `version` and `build` go on either side of the bundle version. If that were 1.2.3, the
    // English label would read "Version 1.2.3 (0)".
    struct Case {
        const char* language;
        const char* about;
        const char* version;
        const char* build; // the build number in its brackets
    };
    const Case cases[] = {
        {"zh_CN", "关于 Tessra", "版本 ", "（0）"},
        {"en", "About Tessra", "Version ", " (0)"},
    };
    const fs::path screenshots = fs::path(TESSRA_BUILD_DIR) / "screenshots";
    fs::create_directories(screenshots);
    // The window without the delegate: its look, as the delegate sets it at start.
    TessraStyle::install();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.language);
        // Declared before the window, so the language holds while its texts are made and until it
        // is destroyed.
        const ScopedEnvironmentVariable language("LANGUAGE", std::string(item.language));
        MainWindow window;
        window.show();
        // There is no window handle until the window has been created natively, hence the null
        // check before asking whether it is exposed.
        ASSERT_TRUE(eventuallyWithEvents([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }));
        auto* about = window.findChild<QAction*>("aboutAction");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->text().toStdString(), item.about);
        about->trigger();
        AboutDialog* panel = window.aboutDialog();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->windowTitle().toStdString(), item.about);
        const auto* version = panel->findChild<QLabel*>("aboutVersion");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text().toStdString(), item.version + std::string(TessraBuildInfo::bundleVersion()) + item.build);
        // Triggered again while the panel is open; the count of the window's AboutDialog children
        // shows that no second one was made.
        about->trigger();
        EXPECT_EQ(window.findChildren<AboutDialog*>().size(), 1) << "one panel at a time";

        // Gives names such as "main-window-en.png", so the languages do not overwrite each other's
        // pictures.
        const std::string suffix = std::string("-") + item.language + ".png";
        EXPECT_TRUE(window.grab().save(QString::fromStdString((screenshots / ("main-window" + suffix)).string())));
        EXPECT_TRUE(panel->grab().save(QString::fromStdString((screenshots / ("about" + suffix)).string())));
    }
}

} // namespace
} // namespace tessra::test
