#pragma once

#include <stdexcept>
#include <string>

namespace osascript {

/// An error a running script raises; `try` catches it, and uncaught its text is the
/// line written to standard error.
class ScriptError final : public std::runtime_error {
public:
    explicit ScriptError(const std::string& text)
        : std::runtime_error(text)
    {
    }

    /// "execution error: <message> (<code>)", as the system's tool words it.
    [[nodiscard]] static ScriptError execution(const std::string& message, int code)
    {
        return ScriptError("execution error: " + message + " (" + std::to_string(code) + ")");
    }
};

} // namespace osascript
