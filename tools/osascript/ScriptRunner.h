#pragma once

#include "tools/osascript/Script.h"

#include <optional>
#include <string>
#include <vector>

namespace osascript {

/// Runs a parsed script with its arguments (argv).
///
/// A shell command runs as `/bin/sh -c <text>`. With administrator privileges and a
/// caller that is not root it runs as `pkexec /bin/sh -c <text>`, so the system asks
/// for the password; a dismissed prompt is "User canceled." (-128). The environment
/// variable TESSRA_STANDIN_ADMIN set to "direct" skips pkexec, and "cancel" acts as
/// a dismissed prompt (tests). A command that fails raises its standard error.
class ScriptRunner final {
public:
    explicit ScriptRunner(std::vector<std::string> arguments)
        : m_arguments(std::move(arguments))
    {
    }

    /// Runs `script`; returns the result of the last statement that gave one (the
    /// standard output of a shell command). Throws `ScriptError`.
    std::optional<std::string> run(const Script& script);

private:
    void runStatements(const std::vector<Script::Statement>& statements);
    void runStatement(const Script::Statement& statement);
    [[nodiscard]] std::string commandText(const std::vector<Script::Part>& parts) const;
    void runShellScript(const Script::Statement& statement);

    std::vector<std::string> m_arguments;
    std::optional<std::string> m_result;
};

} // namespace osascript
