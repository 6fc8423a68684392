#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessra {

/// One installed application of this machine as its freedesktop desktop entry describes
/// it, in plain values: what `DesktopEntryIndex` reads through GIO.
struct DesktopEntry final {
    /// The desktop-file ID: the path below its applications folder with "/" turned into
    /// "-" ("kde/x.desktop" gives "kde-x.desktop").
    std::string id;
    /// The entry file.
    std::filesystem::path file;
    /// Name, GenericName, Comment and Keywords in the language the index was asked for.
    std::string name;
    std::string genericName;
    std::string comment;
    std::vector<std::string> keywords;
    /// Categories as listed, in their order.
    std::vector<std::string> categories;
    /// An absolute icon file, or an icon-theme name; empty when the entry names none.
    std::string icon;
    /// The program Exec starts, found the way GIO finds it (an absolute path), looking past
    /// an `env` that only sets variables; empty when it cannot be found.
    std::filesystem::path executable;
    /// The entry runs in a terminal.
    bool terminal = false;
    /// The Flatpak application of an entry Flatpak exported (X-Flatpak); else empty.
    std::string flatpakID;
    /// The entry lies in the user's own applications folder (`$XDG_DATA_HOME/applications`).
    bool isUserEntry = false;

    /// `icon` names a file rather than a theme icon.
    [[nodiscard]] bool hasIconFile() const noexcept { return !icon.empty() && icon.front() == '/'; }
    /// `id` without its ".desktop".
    [[nodiscard]] std::string identifier() const;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace tessra
