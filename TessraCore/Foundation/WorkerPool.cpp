#include "TessraCore/Foundation/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace tessra {

WorkerPool::WorkerPool(std::size_t maximumThreadCount) : m_maximumThreadCount(std::max<std::size_t>(1, maximumThreadCount)) {}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

WorkerPool& WorkerPool::global()
{
    static WorkerPool pool;
    return pool;
}

void WorkerPool::submit(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed)
            return; // `work` and what it holds go once the lock is released
        m_work.push_back(std::move(work));
        // Idle threads that were already woken take earlier work; start a thread when
        // there is more queued work than idle threads.
        // A stopping pool starts no thread: its destructor is joining them.
        if (!m_stopping && m_work.size() > m_idleCount && m_threads.size() < m_maximumThreadCount)
            m_threads.emplace_back([this] { runWorker(); });
    }
    m_workAvailable.notify_one();
}

void WorkerPool::shutdown()
{
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_stopping = true;
        dropped.swap(m_work);
        threads.swap(m_threads);
    }
    m_workAvailable.notify_all();
    // What the dropped work holds is released outside the lock: it may submit.
    dropped.clear();
    for (auto& thread : threads)
        thread.join();
}

std::size_t WorkerPool::threadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void WorkerPool::runWorker()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleCount;
        m_workAvailable.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        --m_idleCount;
        if (m_work.empty())
            return; // stopping, and nothing left to run
        auto work = std::move(m_work.front());
        m_work.pop_front();
        lock.unlock();
        work();
        work = nullptr; // release what the work captured before waiting again
        lock.lock();
    }
}

} // namespace tessra
