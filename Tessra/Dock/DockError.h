#pragma once

#include <stdexcept>
#include <string>

namespace tessra {

/// A failure of the Dock helper applet or the Launchpad tile; `message()` is the user's
/// localised text and also `what()`.
class DockError final : public std::runtime_error {
public:
    explicit DockError(const std::string& message)
        : std::runtime_error(message)
    {
    }

    [[nodiscard]] std::string message() const { return what(); }
};

} // namespace tessra
