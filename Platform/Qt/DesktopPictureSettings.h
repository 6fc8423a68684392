#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessra {

/// How the desktops write down their picture, read without touching anything: GNOME's
/// setting as `gsettings get` prints it, KDE's applets file, and the location either
/// holds. Any thread.
struct DesktopPictureSettings final {
    DesktopPictureSettings() = delete;

    /// The string `gsettings get` printed for a string key (`'text'` or `"text"` with
    /// backslash escapes, a trailing line break allowed); none for anything else.
    [[nodiscard]] static std::optional<std::string> gsettingsString(std::string_view output);

    /// The wallpaper `Image` of `plasma-org.kde.plasma.desktop-appletsrc`: that of the
    /// containment on the first screen (`lastScreen=0`), else the first one the file
    /// holds; none when no containment has one.
    [[nodiscard]] static std::optional<std::string> kdeImage(std::string_view appletsrc);

    /// The local file a location names: a `file:` URI without a host (or with
    /// "localhost"), percent-decoded, or an absolute path. Anything else (another scheme,
    /// a remote host, a relative path, a bad escape, a NUL) gives none: nothing is fetched.
    [[nodiscard]] static std::optional<std::filesystem::path> localFile(std::string_view location);
};

} // namespace tessra
