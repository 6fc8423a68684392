#include "TessraCore/Foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tessra {
namespace {

// Generous bound for waits that only fail when the pool is broken; never a speed check.
constexpr auto kHangGuard = std::chrono::seconds(30);

TEST(WorkerPool, RunsEveryItemSubmittedFromManyThreadsOffTheSubmittingThread)
{
    constexpr int kThreads = 6;
    constexpr int kItemsPerThread = 250;
    std::atomic<int> ran = 0;
    std::atomic<bool> ranOnSubmitter = false;
    {
        WorkerPool pool(4);
        std::vector<std::thread> submitters;
        for (int t = 0; t < kThreads; ++t) {
            submitters.emplace_back([&] {
                const auto self = std::this_thread::get_id();
                for (int i = 0; i < kItemsPerThread; ++i) {
                    pool.submit([&, self] {
                        if (std::this_thread::get_id() == self)
                            ranOnSubmitter = true;
                        ++ran;
                    });
                }
            });
        }
        for (auto& submitter : submitters)
            submitter.join();
        EXPECT_LE(pool.threadCount(), 4u);
    }
    EXPECT_EQ(ran, kThreads * kItemsPerThread);
    EXPECT_FALSE(ranOnSubmitter);
}

TEST(WorkerPool, DestructorRunsQueuedWork)
{
    std::atomic<int> ran = 0;
    {
        WorkerPool pool(1);
        for (int i = 0; i < 100; ++i)
            pool.submit([&] { ++ran; });
    }
    EXPECT_EQ(ran, 100);
}

TEST(WorkerPool, BlockedItemsDoNotStarveLaterOnes)
{
    // Each item waits until all of them have started: a pool that ran them one at a
    // time (or on fewer threads than items) would never release them.
    constexpr int kItems = 8;
    WorkerPool pool(kItems);
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int released = 0;
    for (int i = 0; i < kItems; ++i) {
        pool.submit([&] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            if (changed.wait_for(lock, kHangGuard, [&] { return started == kItems; }))
                ++released;
            changed.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kHangGuard, [&] { return released == kItems; }));
}

TEST(WorkerPool, UsesDistinctThreadsUpToItsMaximum)
{
    constexpr std::size_t kMaximum = 3;
    WorkerPool pool(kMaximum);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::future<void>> done;
    for (int i = 0; i < 50; ++i) {
        auto finished = std::make_shared<std::promise<void>>();
        done.push_back(finished->get_future());
        pool.submit([&, finished] {
            {
                const std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            finished->set_value();
        });
    }
    for (auto& future : done)
        ASSERT_EQ(future.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_LE(threads.size(), kMaximum);
    EXPECT_LE(pool.threadCount(), kMaximum);
}

TEST(WorkerPool, GlobalPoolIsOneObject)
{
    EXPECT_EQ(&WorkerPool::global(), &WorkerPool::global());
    std::promise<std::thread::id> ranOn;
    WorkerPool::global().submit([&] { ranOn.set_value(std::this_thread::get_id()); });
    auto future = ranOn.get_future();
    ASSERT_EQ(future.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

} // namespace
} // namespace tessra

namespace tessra {
namespace {

TEST(WorkerPool, ShutdownLetsRunningWorkFinishStartsNoQueuedWorkAndTakesNoMore)
{
    WorkerPool pool(1);
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished = false;
    std::atomic<int> laterRuns = 0;
    pool.submit([&] {
        started.set_value();
        released.wait();
        finished = true;
    });
    started.get_future().wait();
    pool.submit([&] { ++laterRuns; }); // queued behind the running work

    std::thread stopper([&] { pool.shutdown(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pool.submit([&] { ++laterRuns; }); // refused once shut down
    release.set_value();
    stopper.join();
    EXPECT_TRUE(finished) << "the running work ran to its end";
    EXPECT_EQ(pool.threadCount(), 0U) << "every thread has ended";
    pool.submit([&] { ++laterRuns; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(laterRuns, 0) << "no work starts after the shutdown";
}

} // namespace
} // namespace tessra
