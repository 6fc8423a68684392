#pragma once

#include "Platform/ToolPaths.h"
#include "TessraBuiltins/MultiApp/Records/FileUrl.h"
#include "TessraBuiltins/MultiApp/Records/MultiAppInstance.h"
#include "TessraCore/Foundation/Uuid.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessra {

/// The small applets in `~/Applications` that start one instance each, so the launcher
/// and Launchpad show instances beside applications. An applet is known by its marker,
/// `Contents/Resources/tessra-instance.json` ({"createdAt", "instanceID", "instanceName"}),
/// together with a bundle identifier under `kBundleIdentifierPrefix`; nothing without
/// both is ever deleted. Stateless; runs tools (up to 20 s each), so keep it off the main thread.
struct InstanceApplet final {
    InstanceApplet() = delete;

    static constexpr std::string_view kBundleIdentifierPrefix = "cn.tessra.plugin.multiapp.launcher.";

    /// `~/Applications` of `UserFolders::homeDirectory()`.
    [[nodiscard]] static std::filesystem::path applicationsFolder();

    /// The applet's file name for an instance name: "/", ":" and control characters
    /// become "-", blanks are trimmed and leading dots dropped; nothing left gives
    /// "Tessra 实例". ".app" is appended.
    [[nodiscard]] static std::string fileName(std::string_view instanceName);

    /// The three-line script that runs `command` (program first, then its arguments),
    /// each element a literal under `quoted form of`, so none is read by the shell.
    [[nodiscard]] static std::string script(const std::vector<std::string>& command);

    /// Replaces the instance's applet with a new one that runs `launchCommand` (its
    /// program resolved through `paths`), under a free name; returns it as a folder URL.
    /// Throws `MultiAppError` (operationFailed, signingFailed) and removes a partly built applet.
    static FileUrl add(const MultiAppInstance& instance, const std::vector<std::string>& launchCommand,
                       const ToolPaths& paths = ToolPaths());

    /// Deletes every applet of `instanceID` in `applicationsFolder()`; none, no change.
    /// Throws `std::filesystem::filesystem_error` when one cannot be deleted.
    static void remove(const Uuid& instanceID);
};

} // namespace tessra
