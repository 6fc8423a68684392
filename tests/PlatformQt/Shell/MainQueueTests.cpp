#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Qt/RunAsync.h"
#include "tests/Support/CoreApplication.h"

#include <gtest/gtest.h>

#include <atomic>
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
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(ran.empty()) << "work runs only from the event loop";
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return ran.size() == kThreads * kItemsEach; }));

    for (int index = 0; index < static_cast<int>(ran.size()); ++index)
        ASSERT_EQ(ran[index], index);
    EXPECT_FALSE(offMainThread);
    EXPECT_FALSE(workerSawMainThread);
    EXPECT_TRUE(queue->isMainThread());
}

TEST_F(QtMainQueueTest, RunOnMainThreadRunsAtOnceOnlyOnTheGuiThread)
{
    bool ranInside = false;
    MainQueue::runOnMainThread([&] { ranInside = true; });
    EXPECT_TRUE(ranInside);

    std::atomic<bool> ranFromWorker = false;
    std::thread([&] { MainQueue::runOnMainThread([&] { ranFromWorker = queue->isMainThread(); }); }).join();
    EXPECT_FALSE(ranFromWorker);
    EXPECT_TRUE(test::eventuallyHandlingEvents([&] { return ranFromWorker.load(); }));
}

TEST_F(QtMainQueueTest, RunAsyncHandsTheValueToTheContinuationOnTheGuiThread)
{
    QObject context;
    std::optional<int> received;
    bool onMainThread = false;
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
    auto sentinel = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = sentinel;
    runAsync(
        context.get(),
        [&release] {
            release.wait();
            return 1;
        },
        [&continued, sentinel = std::move(sentinel)](AsyncResult<int>) { continued = true; });
    context.reset();
    release.count_down();
    // The continuation and what it holds go once its turn on the main queue has come.
    ASSERT_TRUE(test::eventuallyHandlingEvents([&] { return watch.expired(); }));
    EXPECT_FALSE(continued);
}

} // namespace
} // namespace tessra
