#pragma once

#include "Platform/Desktop/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

/// This machine's applications: the desktop entries a desktop's menu would show. GIO reads
/// each entry and applies the freedesktop desktop-entry rules (Type, TryExec, a missing
/// program, Hidden, NoDisplay, OnlyShowIn and NotShowIn against `XDG_CURRENT_DESKTOP`);
/// the index adds the folders' precedence, an ID claimed by the first folder that has a
/// file for it (a Hidden entry of the user's thus hides the system's one).
/// Every call reads the folders afresh (a file written a moment ago is seen), blocks while
/// it reads, and may run on any thread.
struct DesktopEntryIndex final {
    DesktopEntryIndex() = delete;

    /// The applications folders, highest precedence first: `$XDG_DATA_HOME/applications`,
    /// then "applications" in each folder of `$XDG_DATA_DIRS` (default "/usr/local/share"
    /// and "/usr/share"; relative ones ignored), each once. Read at each call.
    [[nodiscard]] static std::vector<std::filesystem::path> applicationFolders();

    /// The user's own applications folder, `$XDG_DATA_HOME/applications`.
    [[nodiscard]] static std::filesystem::path userApplicationFolder();

    /// Every entry to show, localised for `language` (a language tag such as "zh-Hans" or
    /// "en": the program's own, not the process locale), in folder order, then by ID.
    /// An entry GIO cannot read is left out. Slow.
    [[nodiscard]] static std::vector<DesktopEntry> entries(std::string_view language);

    /// The entry in `file` as `entries` would give it (its ID from its place in the
    /// applications folders, else its file name); none when GIO cannot read it or it is
    /// not to be shown. Precedence is not checked.
    [[nodiscard]] static std::optional<DesktopEntry> entry(const std::filesystem::path& file, std::string_view language);
};

} // namespace tessra
