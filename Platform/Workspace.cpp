#include "Platform/Workspace.h"

#include "Platform/InstalledSlot.h"

namespace tessra {
namespace {

InstalledSlot<Workspace::Implementation>& installed()
{
    static InstalledSlot<Workspace::Implementation> slot;
    return slot;
}

std::shared_ptr<Workspace::Implementation> current()
{
    return installed().current();
}

} // namespace

Workspace::Implementation::~Implementation() = default;

std::shared_ptr<Workspace::Implementation> Workspace::install(std::shared_ptr<Implementation> implementation)
{
    return installed().install(std::move(implementation));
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
