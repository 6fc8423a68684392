#pragma once

#include "Tessra/Dock/DockTile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tessra {

/// The Dock's preferences file, "com.apple.dock" in the user's Library/Preferences, XML or
/// binary. Only "persistent-apps" is read and written; each write starts from the file as it
/// is then, so every other key and the file's format stay. No state between calls.
class DockPreferences final {
public:
    explicit DockPreferences(std::filesystem::path file);

    /// "~/Library/Preferences/com.apple.dock.plist" of the home folder at this call.
    [[nodiscard]] static std::filesystem::path standardFile();

    /// The tiles of "persistent-apps"; none for a missing or unreadable file, a file that
    /// is no property list dictionary, or a value that is no array.
    [[nodiscard]] std::vector<DockTile> persistentApps() const;

    /// Replaces "persistent-apps" with `tiles` through the replacing write. Throws
    /// `std::runtime_error` when the file no longer holds a property list dictionary, and
    /// what reading, serialising or writing throws; the file is unchanged then.
    void writePersistentApps(const std::vector<DockTile>& tiles) const;

    [[nodiscard]] const std::filesystem::path& file() const noexcept { return m_file; }

private:
    std::filesystem::path m_file;
};

/// The saved Launchpad tile: an XML property list {"index": position, "entry": tile}.
namespace DockTileBackup {

[[nodiscard]] std::string encode(std::int64_t index, const DockTile& entry);
/// The saved tile; nothing for bytes that are no dictionary or whose "entry" is none.
[[nodiscard]] std::optional<DockTile> decodeEntry(std::string_view bytes);

} // namespace DockTileBackup
} // namespace tessra
