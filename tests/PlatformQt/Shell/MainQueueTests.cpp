/*
 * Checks QtMainQueue together with runAsync and runBounded, which run work on other threads and
 * deliver the results on the GUI thread. The test's own thread is the GUI thread, so posted work
 * runs only while a test handles events, and several checks rely on nothing having run before
 * that. A latch or HeldWorks stops work halfway where a test needs to act in between. Both helpers
 * take a QObject as context, and destroying it cancels what has not been delivered yet.
 */
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/RunAsync.h"
#include "Platform/Qt/RunBounded.h"
#include "tests/Support/CoreApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tessra {
namespace {

/// Installs the Qt main queue for one test and puts the previous one back.
class QtMainQueueTest : public testing::Test {
protected:
    // The order matters: the application exists before the queue, and install returns the queue to
    // restore. The destructor's body runs before the members are destroyed, so the old queue is
    // back while the application still exists.
    test::CoreApplication application;
    std::shared_ptr<QtMainQueue> queue = std::make_shared<QtMainQueue>();
    std::shared_ptr<MainQueue> previous = MainQueue::install(queue);

    ~QtMainQueueTest() override { MainQueue::install(previous); }
};

TEST_F(QtMainQueueTest, RunsWorkFromEveryThreadOnTheGuiThreadInTheOrderPosted)
{
    constexpr int kThreads = 4;
    constexpr int kItemsEach = 200;
    std::mutex postOrder;
    int nextTicket = 0;
    // Written only by the posted work on the GUI thread, so it needs no lock. nextTicket is shared
    // by the workers and is guarded by postOrder.
    std::vector<int> ran;
    std::atomic<bool> offMainThread = false;
    std::atomic<bool> workerSawMainThread = false;

    std::vector<std::thread> workers;
    for (int thread = 0; thread < kThreads; ++thread) {
        workers.emplace_back([&] {
            workerSawMainThread = workerSawMainThread || queue->isMainThread();
            for (int item = 0; item < kItemsEach; ++item) {
                // The ticket is drawn and the work posted under one lock: tickets follow the post order.
                const std::lock_guard lock(postOrder);
                const int ticket = nextTicket++;
                MainQueue::current()->post([&, ticket] {
                    offMainThread = offMainThread || !queue->isMainThread();
                    ran.push_back(ticket);
                });
            }
        });
    }
    // No events are handled until the workers have ended, so all 4 * 200 = 800 items are still
    // waiting at the check below.
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(ran.empty()) << "work runs only from the event loop";
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return ran.size() == kThreads * kItemsEach; }));

    // Tickets run from 0 to 799 in the order posted, so ran[index] == index shows that none was
    // lost, repeated or moved.
    for (int index = 0; index < static_cast<int>(ran.size()); ++index)
        ASSERT_EQ(ran[index], index);
    EXPECT_FALSE(offMainThread);
    EXPECT_FALSE(workerSawMainThread);
    EXPECT_TRUE(queue->isMainThread());
}

TEST_F(QtMainQueueTest, RunOnMainThreadRunsAtOnceOnlyOnTheGuiThread)
{
    bool ranInside = false;
    // On the GUI thread the work runs inside the call, so the result is there without handling
    // events.
    MainQueue::runOnMainThread([&] { ranInside = true; });
    EXPECT_TRUE(ranInside);

    std::atomic<bool> ranFromWorker = false;
    // From a worker the work is only posted. This thread has handled no events when join returns,
    // so the flag is certain to be false still.
    std::thread([&] { MainQueue::runOnMainThread([&] { ranFromWorker = queue->isMainThread(); }); }).join();
    EXPECT_FALSE(ranFromWorker);
    EXPECT_TRUE(test::eventuallyHandlingEvents([&] { return ranFromWorker.load(); }));
}

TEST_F(QtMainQueueTest, RunAsyncHandsTheValueToTheContinuationOnTheGuiThread)
{
    QObject context;
    std::optional<int> received;
    bool onMainThread = false;
    // Starts as true, so the last check passes only if the work ran and wrote false.
    std::atomic<bool> workOnMainThread = true;
    runAsync(
        &context,
        [&] {
            workOnMainThread = queue->isMainThread();
            return std::make_unique<int>(42); // move-only results travel too
        },
        [&](AsyncResult<std::unique_ptr<int>> result) {
            onMainThread = queue->isMainThread();
            received = *result.value();
        });
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return received.has_value(); }));
    EXPECT_EQ(*received, 42);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(workOnMainThread);
}

TEST_F(QtMainQueueTest, RunAsyncHandsOverWhatTheWorkThrew)
{
    QObject context;
    std::optional<std::string> valueError;
    std::optional<std::string> voidError;
    // What the work throws is kept in the result and thrown again by value() with its type intact;
    // the catch clauses here accept only that type. The second call shows the same for work that
    // returns nothing.
    runAsync(
        &context, []() -> int { throw std::runtime_error("下载失败"); },
        [&](AsyncResult<int> result) {
            EXPECT_FALSE(result.hasValue());
            try {
                (void)result.value();
            } catch (const std::runtime_error& error) {
                valueError = error.what();
            }
        });
    runAsync(
        &context, [] { throw std::invalid_argument("bad"); },
        [&](AsyncResult<void> result) {
            try {
                result.value();
            } catch (const std::invalid_argument& error) {
                voidError = error.what();
            }
        });
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return valueError && voidError; }));
    EXPECT_EQ(*valueError, "下载失败");
    EXPECT_EQ(*voidError, "bad");
}

TEST_F(QtMainQueueTest, RunAsyncDropsTheContinuationOfADestroyedContext)
{
    auto context = std::make_unique<QObject>();
    std::latch release(1);
    bool continued = false;
    // Moved into the continuation below, which then holds the only strong reference. `watch`
    // therefore expires when the continuation is destroyed, whether or not it ran.
    auto sentinel = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = sentinel;
    runAsync(
        context.get(),
        [&release] {
            release.wait();
            return 1;
        },
        [&continued, sentinel = std::move(sentinel)](AsyncResult<int>) { continued = true; });
    // The latch is still closed, so the context is gone before the work can end and hand over its
    // result.
    context.reset();
    release.count_down();
    // The continuation and what it holds go once its turn on the main queue has come.
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return watch.expired(); }));
    EXPECT_FALSE(continued);
}

/// Work items that each wait until the test lets that item go, recording which run.
struct HeldWorks {
    // Guards all the fields below, which the pool's threads and the test share.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> started;
    std::vector<bool> released;
    int running = 0;
    int mostAtOnce = 0;

    explicit HeldWorks(int count) : released(static_cast<std::size_t>(count), false) {}

    // The items keep a pointer to this object, so it must outlive them. An item that is never
    // released blocks its thread for good.
    std::vector<std::function<int()>> works()
    {
        std::vector<std::function<int()>> items;
        for (int index = 0; index < static_cast<int>(released.size()); ++index) {
            items.emplace_back([this, index] {
                std::unique_lock held(lock);
                started.push_back(index);
                // Raised before the comparison, so the item itself counts: with one already
                // running, this gives 2.
                mostAtOnce = std::max(mostAtOnce, ++running);
                changed.notify_all();
                // The wait gives up the lock, so other items can start and release can get in. As
                // the condition is tested first, a release made before the item started counts
                // too.
                changed.wait(held, [&] { return released[static_cast<std::size_t>(index)]; });
                --running;
                // Ties each result to its item: item 1 gives 10.
                return index * 10;
            });
        }
        return items;
    }
    void release(int index)
    {
        const std::lock_guard held(lock);
        released[static_cast<std::size_t>(index)] = true;
        changed.notify_all();
    }
    // Returns a copy, which the caller can read without the lock while more items start.
    std::vector<int> startedNow()
    {
        const std::lock_guard held(lock);
        return started;
    }
};

TEST_F(QtMainQueueTest, RunBoundedKeepsAtMostItsLimitRunningAndStartsInOrder)
{
    HeldWorks held(6);
    std::vector<std::pair<std::size_t, int>> results;
    bool finished = false;
    QObject context;
    runBounded(
        &context, 2, held.works(),
        [&](std::size_t index, AsyncResult<int> result) { results.emplace_back(index, result.value()); },
        [&] { finished = true; });
    // Items that start together may begin on the pool in either order.
    const auto startedSet = [&] {
        std::vector<int> started = held.startedNow();
        std::ranges::sort(started);
        return started;
    };
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return held.startedNow().size() == 2; }));
    EXPECT_EQ(startedSet(), (std::vector<int>{0, 1}));
    // Item 1 ends while item 0 still runs, so results come in the order in which items end, and
    // the index tells whose each one is. The free place goes to item 2.
    held.release(1);
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return held.startedNow().size() == 3; }));
    EXPECT_EQ(held.startedNow().back(), 2) << "the next in order starts when one ends";
    // There is no wait here, so the result of item 1 must have been delivered by the time item 2
    // has started.
    EXPECT_EQ(results, (std::vector<std::pair<std::size_t, int>>{{1, 10}}));
    // Items 3, 4 and 5 are released before they can have started, so from here on only the limit
    // holds them back.
    for (const int index : {0, 2, 3, 4, 5})
        held.release(index);
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return finished; }));
    EXPECT_EQ(startedSet(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(held.mostAtOnce, 2);
    EXPECT_EQ(results.size(), 6U);
}

TEST_F(QtMainQueueTest, RunBoundedStartsNothingMoreOnceItsContextIsGone)
{
    HeldWorks held(3);
    bool delivered = false;
    auto context = std::make_unique<QObject>();
    // With a limit of 1, items 1 and 2 are still waiting for their turn when the context is
    // destroyed.
    runBounded(context.get(), 1, held.works(), [&](std::size_t, AsyncResult<int>) { delivered = true; });
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return held.startedNow().size() == 1; }));
    context.reset();
    held.release(0);
    // Items 1 and 2 should never start. They are released all the same, so that one that did start
    // would end and show up in startedNow instead of blocking its thread.
    held.release(1);
    held.release(2);
    // The released items end on the pool; their turns on the main queue come and go.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
         std::chrono::steady_clock::now() < until;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(held.startedNow(), (std::vector<int>{0}));
}

} // namespace
} // namespace tessra
