#pragma once

#include <stdexcept>
#include <string>

namespace tessra {

/// A failure of the security fix; `what()` is the message shown to the user.
class SecurityFixError final : public std::runtime_error {
public:
    explicit SecurityFixError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace tessra
