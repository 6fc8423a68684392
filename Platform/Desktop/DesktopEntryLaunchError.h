#pragma once

#include <stdexcept>
#include <string>

namespace tessra {

/// A desktop entry that could not be started; `what()` is GIO's own account of why.
class DesktopEntryLaunchError final : public std::runtime_error {
public:
    explicit DesktopEntryLaunchError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace tessra
