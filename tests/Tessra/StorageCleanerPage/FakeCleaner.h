#pragma once

// The storage cleaner's calls for page tests: size measurements, cleans and searches that
// can be held until the test lets them go, the others recorded; anything not faked goes
// to the real service. Thread-safe: the page makes the slow calls on the worker pool.

#include "Tessra/Pages/StorageCleaner/StorageCleanerCalls.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessra::test {

class FakeCleaner final : public std::enable_shared_from_this<FakeCleaner> {
    template <class Body>
    auto locked(Body body) const
    {
        const std::lock_guard held(m_lock);
        return body();
    }

public:
    // Set before the page starts.
    std::map<CleanerTarget::Kind, std::vector<CleanerTarget>> targetsOf;
    std::map<std::string, std::int64_t> sizeOf;
    /// When set, `clean` returns this instead of cleaning for real.
    std::optional<RemovalCount> cleanResult;
    /// When set, emptying the Trash runs this instead of the real call.
    std::function<void()> emptyTrash;
    std::vector<LargeFile> largeFiles;

    void holdSizes(bool hold) { set(m_holdSizes, hold); }
    void holdWork(bool hold) { set(m_holdWork, hold); }
    void releaseSize(const std::string& key)
    {
        const std::lock_guard held(m_lock);
        m_released.insert(key);
        m_changed.notify_all();
    }
    void releaseAll()
    {
        const std::lock_guard held(m_lock);
        m_holdSizes = false;
        m_holdWork = false;
        m_changed.notify_all();
    }

    [[nodiscard]] std::vector<std::string> sizesStarted() const { return locked([&] { return m_started; }); }
    [[nodiscard]] int sizesInFlight() const { return locked([&] { return m_inFlight; }); }
    [[nodiscard]] int mostSizesAtOnce() const { return locked([&] { return m_most; }); }
    [[nodiscard]] std::vector<std::vector<std::string>> cleans() const { return locked([&] { return m_cleans; }); }
    [[nodiscard]] int emptyings() const { return locked([&] { return m_emptyings; }); }
    [[nodiscard]] std::vector<std::string> revealed() const { return locked([&] { return m_revealed; }); }
    [[nodiscard]] int storageSettingsOpened() const { return locked([&] { return m_settings; }); }

    [[nodiscard]] StorageCleanerCalls calls()
    {
        const std::shared_ptr<FakeCleaner> self = shared_from_this();
        StorageCleanerCalls real = StorageCleanerCalls::standard();
        return {
            .targets = [this, self](CleanerTarget::Kind kind) { return targetsOf[kind]; },
            .size = [this, self](const CleanerTarget& target) { return measure(target.key); },
            .clean = [this, self, real](const std::vector<CleanerTarget>& targets) {
                std::vector<std::string> keys;
                for (const CleanerTarget& target : targets)
                    keys.push_back(target.key);
                locked([&] { m_cleans.push_back(keys); return 0; });
                waitForWork();
                return cleanResult ? *cleanResult : real.clean(targets);
            },
            .emptyTrash = [this, self, real] {
                locked([&] { return ++m_emptyings; });
                waitForWork();
                (emptyTrash ? emptyTrash : real.emptyTrash)();
            },
            .largeFiles = [this, self, real](std::int64_t threshold, int limit) {
                waitForWork();
                return largeFiles.empty() ? real.largeFiles(threshold, limit) : largeFiles;
            },
            .trash = [this, self, real](const LargeFile& file) {
                waitForWork();
                real.trash(file);
            },
            .reveal = [this, self](const LargeFile& file) { locked([&] { m_revealed.push_back(file.path); return 0; }); },
            .openStorageSettings = [this, self] { locked([&] { return ++m_settings; }); },
        };
    }

private:
    void set(bool& flag, bool value)
    {
        const std::lock_guard held(m_lock);
        flag = value;
        m_changed.notify_all();
    }

    std::int64_t measure(const std::string& key)
    {
        std::unique_lock held(m_lock);
        m_started.push_back(key);
        m_most = std::max(m_most, ++m_inFlight);
        m_changed.wait(held, [&] { return !m_holdSizes || m_released.contains(key); });
        if (const auto released = m_released.find(key); released != m_released.end())
            m_released.erase(released);
        --m_inFlight;
        const auto size = sizeOf.find(key);
        return size == sizeOf.end() ? 0 : size->second;
    }

    void waitForWork()
    {
        std::unique_lock held(m_lock);
        m_changed.wait(held, [&] { return !m_holdWork; });
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holdSizes = false;
    bool m_holdWork = false;
    std::multiset<std::string> m_released;
    std::vector<std::string> m_started;
    int m_inFlight = 0;
    int m_most = 0;
    std::vector<std::vector<std::string>> m_cleans;
    int m_emptyings = 0;
    std::vector<std::string> m_revealed;
    int m_settings = 0;
};

} // namespace tessra::test
