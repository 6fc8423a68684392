/*
 * Drives the launcher's process delegate through start-up arguments, URLs, reopens and posted
 * notifications, and checks when its window shows or hides. Each test builds its delegate from the
 * fixture's environment and reads the outcome from window visibility or the quit counter. Two
 * tests send a URL before didFinishLaunching to see what is kept until then. Delayed effects need
 * a running event loop, so the tests wait with qWait or handleEventsUntil.
 */
#include "tests/Tessra/WindowSupport/WindowHarness.h"

#include "Platform/Qt/DistributedNotificationCenter.h"
#include "TessraBuiltins/Catalog/TessraBuiltins.h"
#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "TessraCore/Foundation/PluginLocalizationStore.h"
#include "TessraCore/Foundation/PluginPaths.h"
#include "TessraLauncher/Model/LauncherModel.h"
#include "TessraLauncher/Shell/LauncherProcessDelegate.h"
#include "TessraLauncher/Window/LauncherWindow.h"
#include "TessraLauncher/Window/LauncherWindowController.h"

#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/ScopedUserFolders.h"

#include <QTest>

namespace tessra::test {
namespace {

/// A delegate over a service on the test's data root, without animations.
class LauncherDelegateTest : public WindowTest {
protected:
    LauncherDelegateTest()
    {
        TessraBuiltins::registerBundledLocalizations(PluginLocalizationStore::shared());
    }

    LauncherProcessDelegate::Environment environment()
    {
        // The callbacks hold the fixture's this pointer, so a delegate must not outlive its test.
        // Quitting only raises a counter, which keeps the test process alive.
        return {[this] { return std::make_shared<MultiAppService>(PluginPaths(dataRoot())); },
                [this] { ++quits; },
                [](LauncherWindowController& controller) { controller.setReduceMotion([] { return true; }); }};
    }
    // A window not yet built counts as hidden. The controller itself is dereferenced unchecked, so
    // call this only after didFinishLaunching.
    [[nodiscard]] static bool visible(const LauncherProcessDelegate& delegate)
    {
        return delegate.controller()->window() != nullptr && delegate.controller()->window()->isVisible();
    }

    ScopedUserFolders folders;
    int quits = 0;
};

TEST_F(LauncherDelegateTest, APlainStartShowsAfterADelayAndAWarmOneWaits)
{
    LauncherProcessDelegate plain(environment());
    plain.didFinishLaunching({});
    EXPECT_FALSE(visible(plain)) << "built hidden";
    // The check above also passes when there is no window at all, so this one proves that the
    // window exists and is merely hidden.
    ASSERT_NE(plain.controller()->window(), nullptr);
    EXPECT_TRUE(handleEventsUntil([&] { return visible(plain); }, 3000));

    LauncherProcessDelegate warm(environment());
    warm.didFinishLaunching({"--warm"});
    // Handles events long enough for a delayed show to turn up, if one had been scheduled.
    QTest::qWait(900);
    EXPECT_FALSE(visible(warm));
    warm.openURL("tessra-launcher://toggle");
    EXPECT_TRUE(visible(warm));
}

TEST_F(LauncherDelegateTest, URLsBeforeTheStartUpWaitAndOnlyTheLastCounts)
{
    LauncherProcessDelegate delegate(environment());
    delegate.openURL("tessra-launcher://show");
    // The scheme is matched by case, so this URL is ignored; the "hide" after it is what replaces
    // the first "show".
    delegate.openURL("TESSRA-LAUNCHER://show");
    delegate.openURL("tessra-launcher://hide");
    EXPECT_EQ(delegate.pendingURLAction(), "hide");
    delegate.didFinishLaunching({});
    QTest::qWait(900);
    EXPECT_FALSE(visible(delegate)) << "hide was acted on and no delayed show followed";

    // The steps share one delegate, so each expectation depends on the state left by the step
    // before. "SHOW" is no known action and toggles, which hides the visible window; the bare
    // scheme toggles it back. The two foreign schemes then leave it visible.
    const struct {
        const char* url;
        bool visibleAfter;
    } steps[] = {
        {"tessra-launcher://show", true},    {"tessra-launcher://show", true},    {"tessra-launcher://hide", false},
        {"tessra-launcher://toggle", true},  {"tessra-launcher://SHOW", false},   {"tessra-launcher:", true},
        {"TESSRA-LAUNCHER://hide", true},    {"tessra://launcher", true},         {"tessra-launcher://hide?x", false},
    };
    for (const auto& step : steps) {
        delegate.openURL(step.url);
        EXPECT_EQ(visible(delegate), step.visibleAfter) << step.url;
    }
}

TEST_F(LauncherDelegateTest, AnotherSchemeLeavesTheDelayedShow)
{
    LauncherProcessDelegate delegate(environment());
    delegate.openURL("https://example.com");
    delegate.didFinishLaunching({});
    EXPECT_TRUE(handleEventsUntil([&] { return visible(delegate); }, 3000));
}

TEST_F(LauncherDelegateTest, AReopenWithinTheFirstSecondDoesNothing)
{
    LauncherProcessDelegate delegate(environment());
    delegate.didFinishLaunching({"--warm"});
    // Comes straight after the launch, so it falls within the period in which a reopen is ignored.
    delegate.reopen();
    EXPECT_FALSE(visible(delegate));
    QTest::qWait(1100);
    delegate.reopen();
    EXPECT_TRUE(visible(delegate));
}

TEST_F(LauncherDelegateTest, TheDistributedRequestsToggleAndQuit)
{
    // Declared first so that it is destroyed last, after the delegate and the notification center.
    const PrivateSessionBus bus;
    LauncherProcessDelegate delegate(environment());
    delegate.didFinishLaunching({"--warm"});
    const DistributedNotificationCenter notifications;
    ASSERT_TRUE(notifications.post("TessraLauncherToggleRequested"));
    EXPECT_TRUE(handleEventsUntil([&] { return visible(delegate); }));
    ASSERT_TRUE(notifications.post("TessraLauncherQuitRequested"));
    EXPECT_TRUE(handleEventsUntil([&] { return quits == 1; }));
}

} // namespace
} // namespace tessra::test
