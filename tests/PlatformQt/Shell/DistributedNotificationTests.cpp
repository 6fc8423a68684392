#include "Platform/Qt/DistributedNotificationCenter.h"
#include "Platform/ToolRunner.h"
#include "tests/Support/CoreApplication.h"
#include "tests/Support/PrivateSessionBus.h"

#include <gtest/gtest.h>

namespace tessra {
namespace {

// Qt hands a new observer's match rule to the bus from its own thread, a moment after
// addObserver returns. Rules reach the bus in the order they were added, so once a marker
// observed after the others is heard, every observer before it is heard too.
void waitUntilObserving(const DistributedNotificationCenter& center)
{
    int markers = 0;
    const auto marker = center.addObserver("TessraTestReady", [&] { ++markers; });
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] {
        if (markers == 0)
            center.post("TessraTestReady");
        return markers > 0;
    }));
}

TEST(DistributedNotificationCenter, PostReachesAListenerEvenWhenTheSenderEndsAtOnce)
{
    test::CoreApplication application;
    test::PrivateSessionBus bus;
    const DistributedNotificationCenter center(bus.connection());
    int quits = 0;
    const auto observer = center.addObserver("TessraLauncherQuitRequested", [&] { ++quits; });
    waitUntilObserving(center);

    const auto poster = ToolRunner().run(TESSRA_NOTIFICATION_POSTER, {"TessraLauncherQuitRequested"});
    ASSERT_EQ(poster.status, 0) << poster.standardError;
    // The sender is gone; its notification is not.
    EXPECT_TRUE(test::eventuallyHandlingEvents([&] { return quits == 1; }));
}

TEST(DistributedNotificationCenter, ObserversHearOnlyTheirNameAndOnlyWhileTheyLive)
{
    test::CoreApplication application;
    test::PrivateSessionBus bus;
    const DistributedNotificationCenter center(bus.connection());
    int toggles = 0;
    int quits = 0;
    int markers = 0;
    auto toggleObserver = center.addObserver("TessraLauncherToggleRequested", [&] { ++toggles; });
    const auto quitObserver = center.addObserver("TessraLauncherQuitRequested", [&] { ++quits; });
    const auto markerObserver = center.addObserver("TessraTestMarker", [&] { ++markers; });
    waitUntilObserving(center);

    ASSERT_TRUE(center.post("TessraLauncherToggleRequested"));
    ASSERT_TRUE(center.post("TessraTestMarker"));
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return markers == 1; }));
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(quits, 0);

    toggleObserver.reset();
    ASSERT_TRUE(center.post("TessraLauncherToggleRequested"));
    // One sender's signals arrive in order: the marker comes after the toggle.
    ASSERT_TRUE(center.post("TessraTestMarker"));
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return markers == 2; }));
    EXPECT_EQ(toggles, 1);
}

TEST(DistributedNotificationCenter, NamesAreSignalNames)
{
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"TessraLauncherQuitRequested", true},
        {"_private9", true},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"", false},
        {"9Lives", false},
        {"cn.tessra.Quit", false},
        {"Tessra-Quit", false},
        {"Tessra Quit", false},
        {"退出", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(DistributedNotificationCenter::isNotificationName(item.name), item.valid) << item.name;

    test::CoreApplication application;
    test::PrivateSessionBus bus;
    EXPECT_FALSE(DistributedNotificationCenter(bus.connection()).post("cn.tessra.Quit"));
}

} // namespace
} // namespace tessra
