/*
 * Checks that SerialDockIntegration runs the calls made on it one after another on a single thread
 * that is not the caller's. SlowDock stands behind it and records the name and thread of each
 * call, so the tests can compare both. A refresh returns to the caller at once, while the other
 * calls wait their turn and hand back their result or exception.
 */
#include "Tessra/Dock/SerialDockIntegration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tessra {
namespace {

using namespace std::chrono_literals;

/// A Dock whose applet build takes a while; it notes each call and the thread it ran on.
class SlowDock final : public DockIntegration {
public:
    void refreshHelperIfNeeded() override
    {
        // The name is noted after the sleep, so an empty list shows a build that has not finished.
        std::this_thread::sleep_for(300ms);
        note("refresh");
    }
    [[nodiscard]] bool isReplaced() const override
    {
        // The interface makes this method const, but note changes the record. The cast is valid
        // because the tests create SlowDock as a non-const object.
        const_cast<SlowDock*>(this)->note("isReplaced");
        return true;
    }
    void replaceLaunchpadTile() override
    {
        note("replace");
        throw std::runtime_error("the Dock refused");
    }
    void restoreLaunchpadTile() override { note("restore"); }

    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::set<std::thread::id> threads() const
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    void note(const std::string& call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
        m_threads.insert(std::this_thread::get_id());
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::set<std::thread::id> m_threads;
};

TEST(SerialDockIntegration, TheAppletIsBuiltOffTheCallerAndEveryLaterCallWaitsItsTurn)
{
    SlowDock slow;
    SerialDockIntegration dock(slow);
    const auto start = std::chrono::steady_clock::now();
    dock.refreshHelperIfNeeded();
    // 200 ms lies below the 300 ms the build sleeps, so a caller that waited for it would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms) << "the caller does not wait for the build";
    EXPECT_TRUE(slow.calls().empty());

    EXPECT_TRUE(dock.isReplaced());
    EXPECT_EQ(slow.calls(), (std::vector<std::string>{"refresh", "isReplaced"})) << "in the order they were made";
    EXPECT_THROW(dock.replaceLaunchpadTile(), std::runtime_error) << "a failure reaches the caller";
    dock.restoreLaunchpadTile();
    EXPECT_EQ(slow.calls(), (std::vector<std::string>{"refresh", "isReplaced", "replace", "restore"}));
    const std::set<std::thread::id> threads = slow.threads();
    EXPECT_EQ(threads.size(), 1U) << "one queue for every call";
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0U);
}

TEST(SerialDockIntegration, ABuildStillQueuedRunsBeforeItGoes)
{
    // Declared outside the block so that it outlives dock, whose destructor has to let the queued
    // refresh finish before it returns.
    SlowDock slow;
    {
        SerialDockIntegration dock(slow);
        dock.refreshHelperIfNeeded();
    }
    EXPECT_EQ(slow.calls(), std::vector<std::string>{"refresh"});
}

} // namespace
} // namespace tessra
