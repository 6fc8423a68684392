#include "Platform/Workspace.h"

#include <mutex>
#include <utility>

namespace tessra {
namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<Workspace::Implementation> implementation;
};

Installed& installed()
{
    static Installed value;
    return value;
}

std::shared_ptr<Workspace::Implementation> current()
{
    Installed& state = installed();
    const std::lock_guard guard(state.lock);
    return state.implementation;
}

} // namespace

Workspace::Implementation::~Implementation() = default;

std::shared_ptr<Workspace::Implementation> Workspace::install(std::shared_ptr<Implementation> implementation)
{
    Installed& state = installed();
    const std::lock_guard guard(state.lock);
    return std::exchange(state.implementation, std::move(implementation));
}

void Workspace::reveal(const std::filesystem::path& path) noexcept
{
    // The call runs outside the lock, so an implementation may install another.
    if (const auto implementation = current()) {
        try {
            implementation->reveal(path);
        } catch (...) {
        }
    }
}

void Workspace::openURL(const std::string& text) noexcept
{
    if (const auto implementation = current()) {
        try {
            implementation->openURL(text);
        } catch (...) {
        }
    }
}

} // namespace tessra
