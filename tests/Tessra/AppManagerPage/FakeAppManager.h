#pragma once

// The application manager's calls for page tests: a scan and size measurements that can be
// held until the test lets them go, and the other calls recorded. Thread-safe: the page
// calls the slow ones on the worker pool.

#include "Tessra/Pages/AppManager/AppManagerCalls.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tessra::test {

/// A record as the scan gives it; a path under "/System/" makes a system application.
inline ManagedApplication application(const std::string& name, const std::string& identifier,
                                      const std::string& version = "1.0", std::optional<std::string> path = {})
{
    ManagedApplication app;
    app.name = name;
    app.bundleIdentifier = identifier;
    app.version = version;
    app.path = path.value_or("/Applications/" + name + ".app");
    app.isSystem = app.path.starts_with("/System/");
    return app;
}

class FakeAppManager final : public std::enable_shared_from_this<FakeAppManager> {
public:
    // Set before the page starts.
    std::vector<ManagedApplication> apps;
    std::map<std::string, std::int64_t> sizeOf;
    std::vector<std::filesystem::path> directories;
    RemovalCount cleanResult{1, 0};
    std::optional<std::string> trashFailure;

    /// Holds every scan (and, with `holdSizes`, every size) until released.
    void holdScans(bool hold) { setFlag(m_holdScans, hold); }
    void holdSizes(bool hold) { setFlag(m_holdSizes, hold); }
    /// Lets one held size measurement of `path` end.
    void releaseSize(const std::string& path)
    {
        const std::lock_guard held(m_lock);
        m_releasedSizes.insert(path);
        m_changed.notify_all();
    }

    /// The calls hold the fake, so work still on the pool never outlives it.
    [[nodiscard]] AppManagerCalls calls()
    {
        const std::shared_ptr<FakeAppManager> self = shared_from_this();
        return {
            .scan = [this, self](bool includeSystem) {
                std::unique_lock held(m_lock);
                m_scans.push_back(includeSystem);
                m_changed.notify_all();
                m_changed.wait(held, [&] { return !m_holdScans; });
                std::vector<ManagedApplication> found;
                for (const ManagedApplication& app : apps) {
                    if (includeSystem || !app.isSystem)
                        found.push_back(app);
                }
                return found;
            },
            .size = [this, self](const ManagedApplication& app) {
                std::unique_lock held(m_lock);
                m_sizesStarted.push_back(app.path);
                ++m_sizesRunning;
                m_mostSizesAtOnce = std::max(m_mostSizesAtOnce, m_sizesRunning);
                m_changed.notify_all();
                m_changed.wait(held, [&] { return !m_holdSizes || m_releasedSizes.contains(app.path); });
                m_releasedSizes.erase(app.path);
                --m_sizesRunning;
                const auto found = sizeOf.find(app.path);
                return found == sizeOf.end() ? std::int64_t{1000} : found->second;
            },
            .dataDirectories = [this, self](const ManagedApplication&) {
                const std::lock_guard held(m_lock);
                m_events.push_back("read");
                return directories;
            },
            .cleanData = [this, self](const ManagedApplication& app) {
                const std::lock_guard held(m_lock);
                m_events.push_back("clean " + app.name);
                return cleanResult;
            },
            .trash = [this, self](const ManagedApplication& app) {
                const std::lock_guard held(m_lock);
                m_events.push_back("trash " + app.name);
                if (trashFailure)
                    throw std::filesystem::filesystem_error(*trashFailure, app.path, std::make_error_code(std::errc::permission_denied));
            },
            .open = [this, self](const ManagedApplication& app, AppManagerCalls::OpenCompletion completion) {
                {
                    const std::lock_guard held(m_lock);
                    m_events.push_back("open " + app.name);
                }
                if (completion)
                    completion(openMessage);
            },
            .reveal = [this, self](const ManagedApplication& app) {
                const std::lock_guard held(m_lock);
                m_events.push_back("reveal " + app.name);
            },
        };
    }

    std::optional<std::string> openMessage;

    [[nodiscard]] std::vector<bool> scans() const { return locked(m_scans); }
    [[nodiscard]] std::vector<std::string> sizesStarted() const { return locked(m_sizesStarted); }
    [[nodiscard]] int mostSizesAtOnce() const { return locked(m_mostSizesAtOnce); }
    [[nodiscard]] std::vector<std::string> events() const { return locked(m_events); }
    /// Adds an event from the test's side, in order with the calls'.
    void note(const std::string& event)
    {
        const std::lock_guard held(m_lock);
        m_events.push_back(event);
    }

    /// Lets everything held end, so that no pool thread is left waiting.
    void releaseAll()
    {
        const std::lock_guard held(m_lock);
        m_holdScans = false;
        m_holdSizes = false;
        m_changed.notify_all();
    }

private:
    template <class Value>
    Value locked(const Value& value) const
    {
        const std::lock_guard held(m_lock);
        return value;
    }
    void setFlag(bool& flag, bool value)
    {
        const std::lock_guard held(m_lock);
        flag = value;
        m_changed.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holdScans = false;
    bool m_holdSizes = false;
    std::set<std::string> m_releasedSizes;
    std::vector<bool> m_scans;
    std::vector<std::string> m_sizesStarted;
    int m_sizesRunning = 0;
    int m_mostSizesAtOnce = 0;
    std::vector<std::string> m_events;
};

} // namespace tessra::test
