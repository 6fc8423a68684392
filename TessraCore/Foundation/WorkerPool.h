#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessra {

/// A pool of worker threads that runs submitted work concurrently, oldest first:
/// "the global queue". Threads are started on demand, one whenever work waits and
/// no thread is idle, up to a maximum, so a few long tasks do not starve the rest.
class WorkerPool final {
public:
    static constexpr std::size_t kDefaultMaximumThreadCount = 64;

    explicit WorkerPool(std::size_t maximumThreadCount = kDefaultMaximumThreadCount);
    /// Runs the work still queued, then joins every thread.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The process-wide pool on which commands and other background work run.
    [[nodiscard]] static WorkerPool& global();

    /// Queues `work`; it runs on one of the pool's threads. Any thread. An exception
    /// escaping `work` ends the program, as on any thread: work reports its own errors.
    void submit(std::function<void()> work);

    /// Stops taking work, as the program does before it ends: work queued but not
    /// started is dropped, work submitted from now on is dropped, and the call returns
    /// once the work already running has finished and every thread has ended. Not from
    /// one of the pool's threads.
    void shutdown();

    /// Number of threads started so far. Any thread.
    [[nodiscard]] std::size_t threadCount() const;

private:
    void runWorker();

    const std::size_t m_maximumThreadCount;
    mutable std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::deque<std::function<void()>> m_work;
    std::vector<std::thread> m_threads;
    std::size_t m_idleCount = 0;
    bool m_stopping = false;
    bool m_closed = false; // shut down: nothing more is taken
};

} // namespace tessra
