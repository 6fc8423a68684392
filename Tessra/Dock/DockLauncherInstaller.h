#pragma once

#include "Platform/ToolRunner.h"
#include "Tessra/Dock/DockTile.h"
#include "Tessra/Shell/DockIntegration.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace tessra {

/// The Dock helper applet, "Tessra 启动台.app" in the user's Applications folder, whose only
/// job is to open the launcher's toggle URL, and the swap of the Dock's Launchpad tile for a
/// tile of it and back (with a backup of the replaced tile). Keeps no state besides the files
/// it writes; the Dock preferences, the applet and the backup are found at each call.
/// Failures throw `DockError` with the user's text, or the file system's and the tool
/// runner's errors unchanged. One thread at a time (the program calls it from one serial
/// queue, SerialDockIntegration); the tools are waited for without a time-out.
class DockLauncherInstaller final : public DockIntegration {
public:
    /// The version the applet's property list carries; an applet with another is rebuilt.
    static constexpr int kHelperVersion = 5;
    static constexpr std::string_view kHelperFileName = "Tessra 启动台.app";
    /// The applet's name as a file URL writes it.
    static constexpr std::string_view kHelperURLName = "Tessra%20%E5%90%AF%E5%8A%A8%E5%8F%B0.app";

    struct Configuration {
        /// The launcher program the applet opens when its URL cannot be opened.
        std::filesystem::path launcherPath;
        /// Where the stand-ins of the system tools come from.
        ToolPaths tools = ToolPaths();
        /// The system's own launcher applications, the first existing one used.
        std::vector<std::filesystem::path> systemLauncherApplications = {
            "/System/Applications/Apps.app", "/System/Applications/Launchpad.app"};
    };

    explicit DockLauncherInstaller(Configuration configuration);

    /// Rebuilds the applet when it is missing, its version, launcher path or label is not the
    /// current one, or its property list cannot be read. Never throws; the outcome is logged,
    /// and a failed build leaves the previous applet in place.
    void refreshHelperIfNeeded() override;
    /// Some tile of the Dock is a helper tile.
    [[nodiscard]] bool isReplaced() const override;
    /// Rebuilds the applet, then makes the first Launchpad tile (else the first helper tile)
    /// a tile of it; the first replacement of a Launchpad tile saves it in the backup.
    void replaceLaunchpadTile() override;
    /// Puts the saved tile back whole where the first helper tile is, or, without a usable
    /// backup, a tile of the system's launcher application; no helper tile, no change.
    void restoreLaunchpadTile() override;

    /// Builds the applet beside the current one and swaps it in once it is complete and
    /// signed, so a failure keeps the current applet. Returns its path.
    std::filesystem::path buildHelperApp() const;
    /// Writes the applet's icon file.
    void writeHelperIcon(const std::filesystem::path& target) const;

    [[nodiscard]] DockTileData helperTileData(const std::filesystem::path& applet) const;
    /// The tile of the first system launcher application on disk; none when there is none.
    [[nodiscard]] std::optional<DockTileData> systemLaunchpadTile() const;
    [[nodiscard]] bool isHelperTile(const DockTile& tile) const;
    [[nodiscard]] bool isSystemLaunchpadTile(const DockTile& tile) const;

    /// "~/Applications/Tessra 启动台.app" of the home folder at this call.
    [[nodiscard]] static std::filesystem::path helperAppURL();
    /// The tile backup in the user's Application Support folder, whatever data root the
    /// plug-in platform uses.
    [[nodiscard]] static std::filesystem::path backupURL();
    /// The applet's script: open the toggle URL, else the launcher at `launcherPath`.
    [[nodiscard]] static std::string helperScript(const std::filesystem::path& launcherPath);
    /// The applet's icon when no system launcher icon can be had: 1024 × 1024 pixels.
    [[nodiscard]] static QImage fallbackHelperIcon();
    /// The file URL of `path`, percent-encoded, with a trailing "/".
    [[nodiscard]] static std::string fileURLString(const std::filesystem::path& path);

private:
    void writePersistentApps(const std::vector<DockTile>& tiles) const;
    static void writeBackup(std::int64_t index, const DockTile& entry);
    [[nodiscard]] bool isHelperCurrent() const;
    [[nodiscard]] int runTool(std::string_view tool, const std::vector<std::string>& arguments) const;
    void runIgnoringFailure(std::string_view tool, const std::vector<std::string>& arguments) const noexcept;
    void writeIconSet(const std::filesystem::path& workFolder, const std::filesystem::path& target) const;
    void compileApplet(const std::filesystem::path& applet) const;
    void completeApplet(const std::filesystem::path& applet) const;

    const Configuration m_configuration;
    const ToolRunner m_runner;
};

} // namespace tessra
