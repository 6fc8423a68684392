#pragma once

// A workspace that writes down what it was asked to show or open, installed for the
// object's life.

#include "Platform/Workspace.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessra::test {

class RecordingWorkspace final : public Workspace::Implementation {
public:
    void reveal(const std::filesystem::path& path) override
    {
        const std::lock_guard guard(m_lock);
        m_revealed.push_back(path);
    }

    void openURL(const std::string& text) override
    {
        const std::lock_guard guard(m_lock);
        m_opened.push_back(text);
    }

    [[nodiscard]] std::vector<std::filesystem::path> revealed() const
    {
        const std::lock_guard guard(m_lock);
        return m_revealed;
    }

    [[nodiscard]] std::vector<std::string> opened() const
    {
        const std::lock_guard guard(m_lock);
        return m_opened;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::filesystem::path> m_revealed;
    std::vector<std::string> m_opened;
};

/// Installs a `RecordingWorkspace` and puts the previous workspace back at the end.
struct ScopedRecordingWorkspace {
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    std::shared_ptr<Workspace::Implementation> previous = Workspace::install(workspace);

    ~ScopedRecordingWorkspace() { Workspace::install(previous); }
    ScopedRecordingWorkspace() = default;
    ScopedRecordingWorkspace(const ScopedRecordingWorkspace&) = delete;
    ScopedRecordingWorkspace& operator=(const ScopedRecordingWorkspace&) = delete;
};

} // namespace tessra::test
