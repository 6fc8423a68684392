#pragma once

#include <stdexcept>
#include <string>

namespace osascript {

/// A script outside the language; `what()` is the detail after "syntax error: ".
class ScriptSyntaxError final : public std::runtime_error {
public:
    explicit ScriptSyntaxError(const std::string& detail)
        : std::runtime_error(detail)
    {
    }
};

} // namespace osascript
