#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace tessra {

/// The one object of a kind a program installs for the whole process (a workspace, a
/// startup notifier), read and replaced from any thread. Callers use the object outside
/// the lock, so it may itself install another.
template <class T>
class InstalledSlot final {
public:
    /// Makes `object` the installed one (null: none) and returns the one it replaces.
    std::shared_ptr<T> install(std::shared_ptr<T> object)
    {
        const std::lock_guard guard(m_lock);
        return std::exchange(m_object, std::move(object));
    }

    [[nodiscard]] std::shared_ptr<T> current() const
    {
        const std::lock_guard guard(m_lock);
        return m_object;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<T> m_object;
};

} // namespace tessra
