#pragma once

#include "Platform/ToolRunner.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tessra {

/// Opens URLs as the desktop does. Our two schemes go to our own programs: "tessra" to
/// the main program's bundle, "tessra-launcher" to the launcher inside it
/// ("Contents/Helpers/TessraLauncher.app"). The raw text is handed to the running
/// program's socket, or, when none listens, the program is started with the text as its
/// only argument. Any other URL goes to the system's `/usr/bin/xdg-open`.
/// Holds no shared state: safe on any thread; a call blocks while it delivers or starts.
class UrlOpener final {
public:
    enum class Outcome {
        delivered, ///< the running program took the URL
        started, ///< the program was started with the URL
        handedToSystem, ///< xdg-open took it
    };

    /// For the running code: the main bundle that holds it (see `tessraBundleHolding`).
    UrlOpener();
    /// With the main program's bundle given; for tests and the stand-in tools.
    explicit UrlOpener(std::filesystem::path tessraBundle, ToolRunner runner = ToolRunner());

    /// For a stand-in tool in `toolsFolder`: the bundle whose "Contents/Resources/tools" it
    /// is, or, for the build tree's tools folder, the "Tessra.app" beside it.
    [[nodiscard]] static UrlOpener forToolsFolder(const std::filesystem::path& toolsFolder);

    /// The main program's bundle for code running in `bundle`: the bundle itself, or the one
    /// that holds it when `bundle` is the launcher inside "Contents/Helpers/".
    [[nodiscard]] static std::filesystem::path tessraBundleHolding(const std::filesystem::path& bundle);

    /// The bundle that handles `url`'s scheme (compared without case), or nothing when it is
    /// not one of ours.
    [[nodiscard]] std::optional<std::filesystem::path> bundleForURL(std::string_view url) const;

    /// Opens `url`. Throws `std::filesystem::filesystem_error`: EINVAL for text that is not
    /// a URL on one line, ENOENT when our program cannot be found, and what a start or
    /// xdg-open reports.
    Outcome open(std::string_view url) const;

    [[nodiscard]] const std::filesystem::path& tessraBundle() const noexcept { return m_tessraBundle; }

    /// The scheme of `url` in lower case: a letter, then letters, digits, "+", "-" and ".",
    /// up to the first ":". Nothing for text without one (an option such as "-x" has none).
    [[nodiscard]] static std::optional<std::string> scheme(std::string_view url);

    /// The launcher's place inside the main bundle.
    [[nodiscard]] static std::filesystem::path launcherBundle(const std::filesystem::path& tessraBundle);

private:
    std::filesystem::path m_tessraBundle;
    ToolRunner m_runner;
};

} // namespace tessra
