#pragma once

#include "Platform/ToolRunner.h"

#include <string>

namespace tessra {

/// The security fix's work: the system's assessment of where applications come from
/// (on: only known sources; off: any source), and the quarantine mark downloads carry.
/// Changes need administrator rights, asked for by the system's own prompt; Tessra
/// never handles a password. Every call blocks until the tools and the prompt end, so
/// callers keep them off the main thread. `tools` runs the system tools (tests give
/// their own).
struct SecurityFixService final {
    SecurityFixService() = delete;

    /// True when the assessment is off ("spctl --status" says "disabled"); false
    /// otherwise, also when the tool cannot run.
    [[nodiscard]] static bool isAnySourceEnabled(const ToolRunner& tools = ToolRunner()) noexcept;

    /// Turns the assessment off (true) or on (false) with administrator rights.
    /// Throws `SecurityFixError` with the tools' message for every failure, a cancelled
    /// prompt included, and when the system asks for the change to be confirmed in its
    /// settings (see `needsSystemConfirmation`).
    static void setAnySourceEnabled(bool enabled, const ToolRunner& tools = ToolRunner());

    /// Whether `message` says the change waits for a confirmation in System Settings.
    [[nodiscard]] static bool needsSystemConfirmation(const std::string& message) noexcept;

    /// Opens the system's security settings.
    static void openSecuritySettings() noexcept;

    /// Removes the quarantine mark from `path` and everything below it, asking for
    /// administrator rights when the plain removal is refused. The path reaches the
    /// tools only as one argument, so no character in it can change a command. Throws
    /// `SecurityFixError`: nothing at the path ("应用不存在：<path>"), or the tools' message.
    static void removeQuarantine(const std::string& path, const ToolRunner& tools = ToolRunner());
};

} // namespace tessra
